// Every label a player reads is at least 8 CSS pixels high on the smallest
// common phone held sideways (844 x 390 CSS pixels): the height of its
// capitals on the screen, through the cameras and the world view's lens, in
// each scene side of the shipped game and on the phone, lowered and raised.
// The labels are taken from the data (every text shown there), so labels added
// later are held too, in both languages, with every night's letter, the
// survival calendar and every bear's page of the bestiary shown in turn.
// NW_LABEL_TABLE=1 prints every label with its height.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/game_test_support.h"
#include "game/locations/labels.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {
namespace {

constexpr int kCssWidth = 844, kCssHeight = 390;
constexpr float kMinCssPixels = 8;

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

struct Label {
  std::string where, name, text;
  float css = 0;  // capitals' height in CSS pixels
};

class LabelSizeTest : public GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Sizes come from the data and the font; the pictures stay out.
    UseShippedAssetsWithoutPictures("label_size");
    // The shipped texts of the language, whatever table an earlier test in
    // this process left in place (the table is read once, from the first root).
    savedLocale_ = Locale::Instance();
    std::optional<std::string> texts = eng::GlobalAssets().ReadText("Text/" + GetParam());
    ASSERT_TRUE(texts.has_value());
    Locale::Instance() = Locale::FromText(*texts);
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    eng::Input().width = kCssWidth;
    eng::Input().height = kCssHeight;
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
    for (auto* cam : world->FindAllActive<eng::Camera>()) cam->aspect = float(kCssWidth) / kCssHeight;
    // Capitals' ink in line heights: an H's box less its border.
    eng::TextStyle one{1, eng::TextAlignment::Center, eng::TextAnchor::MiddleCenter, 1};
    eng::TextLayout h = eng::GlobalFont().Layout(std::string_view("H"), one);
    ASSERT_EQ(h.quads.size(), 1u);
    capitals_ = h.quads[0].max.y - h.quads[0].min.y - 2.0f / 128.0f;
    ASSERT_GT(capitals_, 0.4f);
    ASSERT_LT(capitals_, 0.9f);
  }
  void TearDown() override {
    GameTest::TearDown();
    Locale::Instance() = savedLocale_;
  }

  // Frames until no fade or turn runs (and a few more for what they start).
  void Settle() {
    for (int i = 0; i < 600 && (Global::CC->inflip || Global::CC->inblack); ++i) Frame();
    Frames(5);
  }
  // Frames until the phone has slid up or down.
  void Slide(bool up) {
    for (int i = 0; i < 240 && Global::Cell->top != up; ++i) Frame();
    Frames(2);
  }

  eng::Camera* CameraFor(eng::Layer layer) {
    for (auto* c : world->FindAllActive<eng::Camera>())
      if (c->DrawsLayer(eng::LayerName(layer)) && (layer == eng::Layer::UI || c->renderToTarget)) return c;
    return nullptr;
  }

  // The shown texts below root, with their capitals' height on the screen.
  void Measure(eng::Node& root, const std::string& where, std::vector<Label>& out) {
    if (!root.ActiveInHierarchy()) return;
    if (auto* t = root.Get<eng::TextMesh>();
        t && t->enabled && !t->text.empty() && t->text.find_first_not_of(" \n") != std::string::npos) {
      if (auto height = ScreenHeight(root, *t)) out.push_back({where, root.Name(), t->text, *height});
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) Measure(*root.Child(i), where, out);
  }

  // None when the text is off the screen or hidden by a colour of no alpha.
  std::optional<float> ScreenHeight(eng::Node& n, eng::TextMesh& t) {
    if (t.color.a <= 0.01f) return std::nullopt;
    eng::Camera* cam = CameraFor(n.GetLayer());
    if (!cam) return std::nullopt;
    eng::TextBounds b = t.LocalBounds();
    float half = 0.5f * capitals_ * t.style.characterSize;
    const eng::Mat4& m = n.WorldMatrix();
    auto screen = [&](float dy) -> std::optional<eng::Vec2> {
      eng::Vec3 v = cam->WorldToViewport(m.TransformPoint({b.center.x, b.center.y + dy, 0}));
      if (n.GetLayer() == eng::Layer::UI) return eng::Vec2{v.x, v.y};
      return Unlens({v.x, v.y}, eng::PostEffect().k);
    };
    auto top = screen(half), bottom = screen(-half);
    if (!top || !bottom) return std::nullopt;
    auto on = [](eng::Vec2 p) { return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1; };
    if (!on(*top) && !on(*bottom)) return std::nullopt;
    float dx = (top->x - bottom->x) * kCssWidth, dy = (top->y - bottom->y) * kCssHeight;
    return std::sqrt(dx * dx + dy * dy);
  }
  Locale savedLocale_;
  float capitals_ = 0;
};

TEST_P(LabelSizeTest, EveryShownLabelIsAtLeastEightCssPixelsHighOnAPhone) {
  std::vector<Label> labels;
  auto measureAll = [&](const std::string& where) {
    for (eng::Node* root : {world->SceneRoot(), world->KeepRoot()})
      if (root) Measure(*root, where, labels);
  };
  // As in a night: the scenes set up, the phone out.
  InitNightScenes();
  for (SceneController* scene : Global::Scenes) {
    const std::string& sn = scene->GetNode()->Name();
    for (bool back : {false, true}) {
      if (!Utils::FindChild(scene->GetNode(), back ? "back" : "front")) continue;
      SceneController::HideAll();
      Global::Cell->GetNode()->SetActive(sn != "motel_day" &&
                                         (sn.rfind("motel_", 0) == 0 || sn.rfind("room_", 0) == 0));
      scene->Show(back);
      Settle();
      // Hidden digits are read once their garbage is cleared.
      for (ObjectController* oc : scene->Objects())
        if (oc->GetNode()->Name().rfind("label_num", 0) == 0) oc->Show();
      for (bool up : {false, true}) {
        if (up && !Global::Cell->GetNode()->ActiveSelf()) continue;
        if (up != Global::Cell->top) {
          if (up)
            Global::Cell->Show(false);
          else
            Global::Cell->Hide();
          Slide(up);
        }
        std::string where = sn + (back ? " back" : " front") + (Global::Cell->top ? ", phone up" : "");
        measureAll(where);
      }
    }
  }
  // The phone's code pad, the map and a security camera, over the yard.
  SceneController::HideAll();
  SceneController::Find("motel_center")->Show(false);
  Global::Cell->GetNode()->SetActive(true);
  Settle();
  Global::Cell->Show(true);
  Slide(true);
  measureAll("motel_center, code pad");
  Global::Cell->Hide();
  Slide(false);
  // The map with a forest path laid, its second half partly hidden.
  Global::Cell->fmap = "fbbf";
  ASSERT_NE(Global::Map, nullptr);
  Global::Map->UpdateFm(1);
  MapController::Open();
  Settle();
  measureAll("map");
  // A camera opened from the map as a tap opens it: the viewer with its caption.
  if (Global::DVR) {
    eng::Node* camera = Utils::FindChild(Global::Map->GetNode(), "camera_room_1");
    ASSERT_NE(camera, nullptr);
    world->Routines().Start(Global::Map->Process(camera));
    Settle();
    ASSERT_TRUE(DVRController::IsOpen());
    measureAll("camera");
    Global::DVR->Close();
    Settle();
  }
  // Every message the phone can hold, on the raised phone over the yard, and
  // every hint of the info panel.
  SceneController::HideAll();
  SceneController::Find("motel_center")->Show(false);
  Global::Cell->GetNode()->SetActive(true);
  Settle();
  Global::Cell->Show(false);
  Slide(true);
  ASSERT_NE(Global::Cell->msg, nullptr);
  for (const auto& [key, text] : Locale::Instance().items)
    if (key.rfind("cell_msg", 0) == 0) {
      Global::Cell->msg->Change(key, true);
      measureAll("phone, " + key);
    }
  for (const char* hint : {"hinthoney", "unsurv", "nottoday", "templocked", "locked"}) {
    labels::ShowInfo(hint);
    measureAll(std::string("info, ") + hint);
  }
  if (Global::Info) Global::Info->SetActive(false);
  Global::Cell->Hide();
  Slide(false);
  // The failure screen with each reason.
  for (int reason = 1; reason <= 4; ++reason) {
    Global::currentFail = reason;
    GameController::ShowFailed();
    Settle();
    measureAll("failed, reason " + std::to_string(reason));
  }

  // Every night's letter as it stands once typed, then a survival calendar.
  SceneController* mail = SceneController::Find("scene_mail");
  ASSERT_NE(mail, nullptr);
  SceneController::HideAll();
  Global::Cell->GetNode()->SetActive(false);
  mail->Show(false);
  mail->Init();
  Settle();
  eng::Node* letter = Utils::FindChild(mail->GetNode(), "label_textmail");
  ASSERT_NE(letter, nullptr);
  for (int night = 1; night <= 7; ++night) {
    letter->Get<TextController>()->Change("mail" + std::to_string(night), true);
    measureAll("letter " + std::to_string(night));
  }
  for (int day : {1, 31}) {
    mail->UpdateSurv(day);
    measureAll("calendar, day " + std::to_string(day));
  }
  // Every bear's page of the bestiary, all met.
  pref::StoreInt(pref::kLevel, 6);
  SceneController* bestiary = SceneController::Find("screen_bestiary");
  ASSERT_NE(bestiary, nullptr);
  SceneController::HideAll();
  bestiary->Show(false);
  bestiary->Init();
  Settle();
  for (int i = 0; i < 8; ++i) {
    bestiary->BestSel(-1);
    measureAll("bestiary, page " + std::to_string(SceneController::selbest));
  }
  ASSERT_GT(labels.size(), 20u);
  for (const Label& l : labels) {
    if (std::getenv("NW_LABEL_TABLE"))
      std::printf("%5.1f  %-28s %-22s %s\n", l.css, l.where.c_str(), l.name.c_str(),
                  l.text.substr(0, 40).c_str());
    EXPECT_GE(l.css, kMinCssPixels) << l.where << ": " << l.name << " \"" << l.text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelSizeTest, ::testing::Values("en", "ru"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace game::testing
