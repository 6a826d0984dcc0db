// The shipped locations with the phone lowered, as a player holds the screen
// on 4:3, 16:9 and 21:9: every garbage piece, hidden digit, hatch, appliance
// and door a player taps or reads shows whole beside the phone, and a tap aimed at its
// centre (through the room's lens, as the headless driver and the browser
// test aim) picks the node itself, not the phone in the overlay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_points.h"
#include "engine/core/input.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/components.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {
namespace {

// The names of what a player must reach in a location: the garbage that
// hides a digit, the digit itself, the hatch, the ten appliances and the
// doors. (A light switch is a pair in one place, one of them shown.)
bool MustBeReached(const std::string& n) {
  if (n == "fbox_open" || n.rfind("chart_", 0) == 0) return false;
  for (const char* part : {"musor", "label_num", "luk", "trubka", "light_shum", "musicbox", "igrushki",
                           "fbox", "budilnik", "holodilnik", "bachok", "chaynik", "kosilka", "door"})
    if (n.find(part) != std::string::npos) return true;
  return false;
}

// The screen point that shows scene point s through the lens k (the inverse
// of the post pass's mapping), or none when the screen shows no point there.
std::optional<eng::Vec2> Unlens(eng::Vec2 s, float k) {
  float su = s.x - 0.5f, u = su;
  for (int i = 0; i < 30; ++i) {
    float f = u + k * u * u * u - su, d = 1 + 3 * k * u * u;
    if (std::fabs(d) < 1e-6f) break;
    u -= f / d;
  }
  if (std::fabs(u + k * u * u * u - su) > 1e-5f) return std::nullopt;
  float a = 1 + k * u * u;
  return eng::Vec2{u + 0.5f, (s.y - 0.5f) / (a * a) + 0.5f};
}

class RoomReachTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Positions and hit boxes are all this needs: the pictures stay out.
    UseShippedAssetsWithoutPictures("room_reach");
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
    InitNightScenes();
    Global::Cell->GetNode()->SetActive(true);
    Frame();
  }

  void SetScreen(int w, int h) {
    eng::Input().width = w;
    eng::Input().height = h;
    for (auto* cam : world->FindAllActive<eng::Camera>()) cam->aspect = float(w) / float(h);
  }

  eng::Camera* WorldCamera() {
    for (auto* c : world->FindAllActive<eng::Camera>())
      if (c->DrawsLayer(eng::LayerName(eng::Layer::Default)) && c->renderToTarget) return c;
    return nullptr;
  }
};

TEST_F(RoomReachTest, WhatAPlayerTapsOrReadsInARoomIsClearOfTheLoweredPhone) {
  struct Screen {
    int w, h;
  };
  const std::vector<Screen> screens = {{1440, 1080}, {1920, 1080}, {2520, 1080}};
  int checked = 0;
  for (const Screen& screen : screens) {
    SetScreen(screen.w, screen.h);
    for (SceneController* scene : Global::Scenes) {
      const std::string& sn = scene->GetNode()->Name();
      if (sn == "motel_day" || sn == "scene_mail" || sn.rfind("screen_", 0) == 0) continue;
      for (bool back : {false, true}) {
        SceneController::HideAll();
        scene->Show(back);
        Frames(90);
        ASSERT_FALSE(Global::Cell->top) << "the phone stays down";
        eng::Node* side = Utils::FindChild(scene->GetNode(), back ? "back" : "front");
        if (!side) continue;
        std::vector<ObjectController*> targets;
        for (ObjectController* oc : scene->Objects())
          if (oc->GetBackParent() == side && MustBeReached(oc->GetNode()->Name())) targets.push_back(oc);
        // Garbage and its digit are hidden until an alarm calls for them.
        for (ObjectController* oc : targets) oc->Show();
        eng::Camera* cam = WorldCamera();
        ASSERT_NE(cam, nullptr);
        const float k = eng::PostEffect().k;
        for (ObjectController* oc : targets) {
          eng::Node* n = oc->GetNode();
          auto* box = n->Get<eng::HitBox>();
          const std::string where = sn + (back ? " back " : " front ") + n->Name() + " on " +
                                    std::to_string(screen.w) + "x" + std::to_string(screen.h);
          ASSERT_NE(box, nullptr) << where;
          // The centre and the corners of its box: on the screen and not under
          // the overlay.
          for (eng::Vec2 c : {eng::Vec2{0, 0}, eng::Vec2{-0.5f, -0.5f}, eng::Vec2{0.5f, -0.5f},
                              eng::Vec2{-0.5f, 0.5f}, eng::Vec2{0.5f, 0.5f}}) {
            eng::Vec3 p = n->WorldMatrix().TransformPoint(
                {box->offset.x + c.x * box->size.x, box->offset.y + c.y * box->size.y, 0});
            eng::Vec3 v = cam->WorldToViewport(p);
            std::optional<eng::Vec2> vp = Unlens({v.x, v.y}, k);
            ASSERT_TRUE(vp.has_value()) << where << " is beyond what the lens shows";
            EXPECT_TRUE(vp->x >= 0 && vp->x <= 1 && vp->y >= 0 && vp->y <= 1)
                << where << " reaches off the screen at " << vp->x << ", " << vp->y;
            eng::Node* hit = app::PickAt(*world, *vp);
            EXPECT_FALSE(hit && hit->GetLayer() == eng::Layer::UI)
                << where << " lies under " << hit->Name() << " at " << vp->x << ", " << vp->y;
          }
          ++checked;
          if (box->trigger) continue;  // a digit is read, not tapped
          eng::Vec2 vp;
          eng::Node* found = nullptr;
          ASSERT_EQ(app::PointOf(*world, n->Name(), vp, found), "") << where;
          ASSERT_EQ(found, n) << where;
          eng::Node* hit = app::PickAt(*world, vp);
          EXPECT_EQ(hit, n) << where << ": a tap there picks " << (hit ? hit->Name() : "nothing");
        }
      }
    }
  }
  EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace game::testing
