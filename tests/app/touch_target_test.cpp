// Every control a player taps is at least 44 x 44 CSS px on the smallest
// landscape phone (360 CSS px tall), on 4:3, 16:9 and 21:9 screens.
//
// The controls come from the data: every node of the shipped level whose hit
// box takes part in picking after the scenes' set-up and is not a surface
// (HitBox "surface": the phone's body and panels, furniture), inactive ones
// included, so a control added later is held too. The game is shown in every
// view a player meets (the menu and its settings, the letter, the result screens, the
// bestiary, both sides of every location with its garbage and noise out, a
// honey jar put out, the phone down and up with its code pad and its
// confirmation, the map and the camera viewer), and each control on the
// screen is measured through the pick the game and the headless driver share
// (app::TapSpans over eng::PickScreen): the span around its centre, across
// and up, over which a press still picks it. Every control must be measured
// in some view, at least 44 x 44 in each view it shows in, and never hidden
// at its centre by another control. The table goes to the test's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/screen_points.h"
#include "engine/core/input.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/picking.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/game_test_support.h"
#include "game/locations/honey.h"
#include "game/locations/scene_controller.h"
#include "game/locations/settings_panel.h"
#include "game/view/camera_controller.h"

namespace game::testing {
namespace {

constexpr double kMinCssPx = 44;
constexpr double kCssHeight = 360;

// Two nodes that are one control: a press on either does the same.
bool PartOf(const eng::Node& node, const eng::Node& picked) {
  auto pair = [&](const char* a, const char* b) {
    return (node.Name() == a && picked.Name() == b) || (node.Name() == b && picked.Name() == a);
  };
  // The telephone's handset and its base silence the same ringing; the music
  // box's lid is part of the box.
  return (pair("trubka", "phone") || pair("musicbox", "mboxtop")) && node.Parent() &&
         (picked.Parent() == node.Parent() || picked.Parent() == &node || node.Parent() == &picked);
}

struct Size {
  double w = 1e9, h = 1e9;
  std::string where;  // the view of the smallest span
};

struct Shape {
  const char* name;
  int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class TouchTarget : public GameTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Positions and hit boxes are all this needs: the pictures stay out.
    UseShippedAssetsWithoutPictures("touch_target");
    // Survival open, so its door shows on the menu; jars in hand to put out.
    eng::GlobalPrefs().SetInt(pref::kSurvival, 1);
    eng::GlobalPrefs().SetInt(pref::kLevel, 2);
    eng::GlobalPrefs().SetInt(pref::kState, 99);
    LoadScenesAsTheGameDoes();
    const Shape& shape = GetParam();
    eng::Input().width = shape.w;
    eng::Input().height = shape.h;
    ASSERT_TRUE(world->LoadNow("Level"));
    for (auto* cam : world->FindAllActive<eng::Camera>()) cam->aspect = float(shape.w) / float(shape.h);
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
  }

  // Every node below n (inactive ones too) whose hit box is a control's.
  void CollectControls(eng::Node& n) {
    if (auto* box = n.Get<eng::HitBox>(); box && !box->trigger && !box->surface) controls_.insert(n.Name());
    for (std::size_t i = 0; i < n.ChildCount(); ++i) CollectControls(*n.Child(i));
  }

  // The controls on the screen now (those `only` keeps), measured with and
  // without tap areas. A control hidden at its centre by a surface drawn
  // over it (a panel of the phone) is not on the screen; one whose centre
  // another control takes is a fault.
  void Measure(const std::string& view, const std::function<bool(const eng::Node&)>& only = {}) {
    CollectControls(*world->SceneRoot());
    for (const app::TapSpan& t : app::TapSpans(*world, PartOf)) {
      const eng::HitBox* box = t.node->Get<eng::HitBox>();
      if (box->surface || (only && !only(*t.node))) continue;
      const std::string& name = t.node->Name();
      double w = (t.left + t.right) * GetParam().w, h = (t.down + t.up) * kCssHeight;
      if (t.covered) {
        // A shade over the whole screen, under a panel, takes the taps beside
        // it: it is as large as the screen.
        bool corners = true;
        for (eng::Vec2 c : {eng::Vec2{0.01f, 0.01f}, {0.99f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}})
          corners = corners && app::PickAt(*world, c) == t.node;
        eng::Node* over = app::PickAt(*world, t.centre);
        const eng::HitBox* overBox = over ? over->Get<eng::HitBox>() : nullptr;
        if (!corners && !(overBox && overBox->surface))
          covered_.insert(name + " in " + view + " (by " + (over ? over->Name() : "nothing") + ")");
        if (!corners) continue;
        w = GetParam().w;
        h = kCssHeight;
      }
      Size& s = spans_[name];
      if (std::min(w, h) < std::min(s.w, s.h)) s.where = view;
      s.w = std::min(s.w, w);
      s.h = std::min(s.h, h);
    }
  }

  // The overlay's controls only: the world under the phone, the map or the
  // camera viewer takes no taps there.
  static bool Overlay(const eng::Node& n) { return n.GetLayer() == eng::Layer::UI; }
  static bool Below(const eng::Node& n, const std::string& name) {
    for (const eng::Node* p = n.Parent(); p; p = p->Parent())
      if (p->Name() == name) return true;
    return false;
  }

  SceneController* Scene(const std::string& name) {
    for (SceneController* s : Global::Scenes)
      if (s->GetNode()->Name() == name) return s;
    return nullptr;
  }

  void ShowScene(SceneController* scene, bool back) {
    SceneController::HideAll();
    scene->Show(back);
    Frames(90);
  }

  // Every view a player meets, each measured.
  void Tour() {
    for (const char* name : {"motel_day", "scene_mail", "screen_win", "screen_failed", "screen_bestiary"})
      for (bool back : {false, true}) {
        SceneController* scene = Scene(name);
        ASSERT_NE(scene, nullptr) << name;
        ShowScene(scene, back);
        Measure(std::string(name) + (back ? " back" : " front"));
      }
    // The menu's settings.
    ShowScene(Scene("motel_day"), false);
    ASSERT_TRUE(settings_panel::Tap("settings_open"));
    Frame();
    Measure("the settings", [](const eng::Node& n) { return Below(n, "settings"); });
    settings_panel::Tap("settings_close");

    // A night: every location set up, the phone out.
    InitNightScenes();
    Global::Cell->GetNode()->SetActive(true);
    Frame();
    for (SceneController* scene : Global::Scenes) {
      const std::string& sn = scene->GetNode()->Name();
      if (sn == "motel_day" || sn == "scene_mail" || sn.rfind("screen_", 0) == 0) continue;
      for (bool back : {false, true}) {
        eng::Node* side = Utils::FindChild(scene->GetNode(), back ? "back" : "front");
        if (!side) continue;
        Global::CC->CurrentScene = scene;
        ShowScene(scene, back);
        ASSERT_FALSE(Global::Cell->top) << "the phone stays down";
        // Garbage and a television's noise show when the night calls for them.
        auto showCalled = [&](bool on) {
          for (ObjectController* oc : scene->Objects()) {
            const std::string& n = oc->GetNode()->Name();
            if (oc->GetBackParent() == side &&
                (n.find("musor") != std::string::npos || n.find("shum") != std::string::npos))
              on ? oc->Show() : oc->Hide();
          }
        };
        showCalled(true);
        // The hut stands halfway along the forest's way.
        eng::Node* hut = sn == "room_prohod" ? Utils::FindChild(side, "hizhina") : nullptr;
        if (auto* oc = hut ? hut->Get<ObjectController>() : nullptr) oc->ShowAll();
        Frame();
        const std::string view = sn + (back ? " back" : " front");
        Measure(view);
        if (auto* oc = hut ? hut->Get<ObjectController>() : nullptr) oc->HideAll();
        // With the lights switched off, the other switch of each pair shows.
        std::vector<eng::Node*> switches;
        for (ObjectController* oc : scene->Objects())
          if (oc->GetBackParent() == side && oc->GetNode()->Name().find("switch_lamp") != std::string::npos &&
              oc->GetNode()->Get<eng::HitBox>()->enabled)
            switches.push_back(oc->GetNode());
        for (eng::Node* sw : switches) scene->Switcher(sw);
        Frame();
        Measure(view + " with the lights off",
                [](const eng::Node& n) { return n.Name().find("switch_off") != std::string::npos; });
        for (eng::Node* sw : switches)
          scene->Switcher(Utils::FindChild(side, "switch_off" + sw->Name().substr(6)));
        // A honey jar put out on this side, measured on its own, with the
        // garbage cleared (a jar may stand over garbage until taken back).
        showCalled(false);
        scene->SetHoney();
        Frame();
        eng::Node* jar = Utils::FindChild(side, back ? "back_honey" : "honey");
        ASSERT_NE(jar, nullptr) << view;
        Measure(view + " with a jar", [&](const eng::Node& n) { return &n == jar; });
        honey::TakeBack(jar);
        Frame();
      }
    }

    // The phone up in the yard, then its code pad and its confirmation.
    SceneController* yard = Scene("motel_center");
    ASSERT_NE(yard, nullptr);
    Global::CC->CurrentScene = yard;
    ShowScene(yard, false);
    Global::CP->Run(Global::Cell->Move(1).Kind("Move"));
    Frames(60);
    ASSERT_TRUE(Global::Cell->top);
    Measure("the phone up", Overlay);
    for (const char* panel : {"codes", "confirm"}) {
      eng::Node* p = Utils::FindChild(Global::Cell->GetNode(), panel);
      ASSERT_NE(p, nullptr) << panel;
      p->SetActive(true);
      Frame();
      Measure(std::string("the phone's ") + panel, [&](const eng::Node& n) { return Below(n, panel); });
      p->SetActive(false);
    }

    // The map, then a camera watched through the viewer.
    MapController::Open();
    Frames(30);
    ASSERT_TRUE(MapController::IsOpen());
    Measure("the map", Overlay);
    eng::Node* camera = Utils::FindChild(Global::Map->GetNode(), "camera_motel_left");
    ASSERT_NE(camera, nullptr);
    Global::CP->Run(Global::Map->Process(camera).Kind("Process"));
    Frames(30);
    ASSERT_TRUE(DVRController::IsOpen());
    Measure("the camera viewer", Overlay);
  }
  std::set<std::string> controls_;
  std::map<std::string, Size> spans_;
  std::set<std::string> covered_;
};

TEST_P(TouchTarget, EveryControlIsAtLeast44CssPx) {
  Tour();
  if (HasFatalFailure()) return;
  std::string table = std::string("control              w x h    [") + GetParam().name +
                      " screen, CSS px at 360 high; the smallest over the views]\n";
  for (const std::string& name : controls_) {
    auto a = spans_.find(name);
    if (a == spans_.end()) {
      ADD_FAILURE() << name << " is a control that no view shows on the screen";
      continue;
    }
    char line[300];
    std::snprintf(line, sizeof line, "%-20s %4.0f x %-4.0f %s\n", name.c_str(), a->second.w, a->second.h,
                  a->second.where.c_str());
    table += line;
    EXPECT_GE(a->second.w, kMinCssPx) << name << " is too narrow to tap in " << a->second.where;
    EXPECT_GE(a->second.h, kMinCssPx) << name << " is too low to tap in " << a->second.where;
  }
  for (const std::string& c : covered_) ADD_FAILURE() << "another control takes the centre of " << c;
  std::printf("%s", table.c_str());
}

INSTANTIATE_TEST_SUITE_P(touch_target, TouchTarget,
                         ::testing::Values(Shape{"four_three", 480, 360}, Shape{"sixteen_nine", 640, 360},
                                           Shape{"twenty_one_nine", 840, 360}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game::testing
