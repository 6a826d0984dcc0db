/*
 * Drives the pie chart, the flashlight and the post effect in the game fixture's world and checks
 * what they leave in sprites, node placement and shared settings. Pie chart and post effect are
 * called directly, while the flashlight mostly moves by frames that read the pointer. Cameras,
 * input and post settings are shared globals, so each test sets the ones it depends on before the
 * object under test first runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/input.h"
#include "engine/render/frame_renderer.h"
#include "game/core/container.h"
#include "game/core/flashlight.h"
#include "game/core/pie_chart.h"
#include "game/core/post_process.h"
#include "game/core/utils.h"
#include "game_test_support.h"

namespace game {
namespace {

using ScreenEffectsTest = testing::GameTest;

TEST_F(ScreenEffectsTest, PieChartSectorsVanishOneByOne) {
  const eng::Node* prefab = Container::GetPrefab("chart");
  ASSERT_NE(prefab, nullptr);
  eng::Node* chart = world->Instantiate(*prefab);
  auto* pie = chart->Get<PieChart>();
  ASSERT_NE(pie, nullptr);
  // Collects the numbers of the sectors still enabled, in rising order, so front() is the first
  // sector left.
  auto drawn = [&] {
    std::vector<int> on;
    for (int n = 1; n <= 16; ++n)
      if (Utils::FindChild(chart, "pie" + std::to_string(n))->Get<eng::Sprite>()->enabled) on.push_back(n);
    return on;
  };
  pie->SetTime(0);
  EXPECT_EQ(drawn().size(), 16u);
  EXPECT_TRUE(pie->TSR->enabled);
  // Half the time hides 8 of the 16 sectors, lowest numbers first. One sixteenth hides pie1 alone.
  pie->SetTime(0.5f);
  EXPECT_EQ(drawn(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
  pie->SetTime(1.0f / 16);
  EXPECT_EQ(drawn().front(), 2);
  pie->SetTime(-0.5f);  // elapsed time counts by its size
  EXPECT_EQ(drawn().front(), 9);
  pie->SetTime(1);
  EXPECT_TRUE(drawn().empty());
  EXPECT_FALSE(pie->TSR->enabled);
  // Going back below the full time shows TSR again, so its state follows the latest call and is
  // not latched off.
  pie->SetTime(0.9f);
  EXPECT_TRUE(pie->TSR->enabled);
}

class FlashlightTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::Node* cam = world->CreateNode("Main Camera");
    Global::Camera = cam->Add<eng::Camera>();
    Global::Camera->aspect = 16.0f / 9.0f;
    eng::Node* ui = world->CreateNode("UICamera");
    // At this distance a 60-degree view is exactly 7.2 units high.
    ui->localPosition = {0, 0, -3.6f / std::tan(30 * eng::kDeg2Rad)};
    Global::UICamera = ui->Add<eng::Camera>();
    Global::UICamera->aspect = 16.0f / 9.0f;
    eng::Node* effects = world->CreateNode("Effects");
    effects->localPosition = {0, 0, 1};  // world placement must not depend on the parents
    eng::Node* node = world->CreateNode("Flashlight", effects);
    // The parts must exist under these names, and the cameras and input must be set, before the
    // Frame below lets the light start and look for them.
    for (const char* name : {"flashpos", "flblackleft", "flblackright", "flblacktop", "flblackbottom"})
      world->CreateNode(name, node);
    light = node->Add<Flashlight>();
    eng::Input().width = 1920;
    eng::Input().height = 1080;
    eng::Input().pointer.pos = {960, 540};
    Frame();
  }
  Flashlight* light = nullptr;
};

TEST_F(FlashlightTest, StartFindsItsPartsAndTheVisibleArea) {
  EXPECT_EQ(light->f->Name(), "flashpos");
  EXPECT_EQ(light->bbottom->Name(), "flblackbottom");
  EXPECT_FLOAT_EQ(light->sh, 7.2f);
  EXPECT_NEAR(light->sw, 12.8f, 1e-4f);
}

// The light reaches 5.12 units each way from its centre. The view's half width is 6.4, leaving
// bands of 6.4 - 5.12 = 1.28 at the sides. Its half height is 3.6, less than 5.12, so the top and
// bottom bands shrink to zero instead of going negative. Scales are 50 per unit.
TEST_F(FlashlightTest, PointerAtTheCentreLeavesSideBandsOnly) {
  EXPECT_NEAR(light->f->WorldPosition().x, 0, 1e-4f);
  EXPECT_NEAR(light->f->WorldPosition().y, 0, 1e-4f);
  EXPECT_NEAR(light->bleft->localScale.x, 50 * 1.28f, 1e-3f);
  EXPECT_NEAR(light->bright->localScale.x, 50 * 1.28f, 1e-3f);
  EXPECT_NEAR(light->bleft->localScale.y, 50 * 7.2f, 1e-3f);
  EXPECT_NEAR(light->btop->localScale.y, 0, 1e-5f);
  EXPECT_NEAR(light->bbottom->localScale.y, 0, 1e-5f);
  EXPECT_NEAR(light->btop->localScale.x, 50 * 10.24f, 1e-3f);
  EXPECT_NEAR(light->bleft->WorldPosition().x, -5.12f - 0.64f, 1e-4f);
  EXPECT_NEAR(light->bright->WorldPosition().x, 5.12f + 0.64f, 1e-4f);
}

TEST_F(FlashlightTest, BandsFollowThePointer) {
  eng::Input().pointer.pos = {0, 540};  // the left edge
  Frame();
  EXPECT_NEAR(light->f->WorldPosition().x, -6.4f, 1e-3f);
  EXPECT_NEAR(light->bleft->localScale.x, 0, 1e-5f);
  // The light's right edge is at -6.4 + 5.12 = -1.28, so the band up to 6.4 is 7.68 wide.
  EXPECT_NEAR(light->bright->localScale.x, 50 * (12.8f - 5.12f), 1e-3f);

  light->Place(0, -3);  // low on the screen: a band above the light only
  // The light's top is at -3 + 5.12 = 2.12, which leaves 1.48 below the view's top at 3.6.
  EXPECT_NEAR(light->btop->localScale.y, 50 * 1.48f, 1e-3f);
  EXPECT_NEAR(light->btop->WorldPosition().y, -3 + 5.12f + 0.74f, 1e-4f);
  EXPECT_NEAR(light->bbottom->localScale.y, 0, 1e-5f);

  light->GetNode()->SetActive(false);  // off: nothing moves
  eng::Input().pointer.pos = {1920, 540};
  Frame();
  EXPECT_NEAR(light->f->WorldPosition().x, 0, 1e-3f);
}

TEST_F(ScreenEffectsTest, PostProcessWakeUpWritesThePostSettings) {
  // A value other than the expected 1.1 shows that waking up really overwrites it. Lens is set
  // beforehand because waking up copies it into k.
  eng::PostEffect().contrast = 5;
  Global::Lens = -1;
  auto* pp = NodeWith<PostProcess>("Main Camera");
  EXPECT_EQ(Global::PP, pp);
  // A reference, so the checks further down see later changes without fetching the settings again.
  const eng::PostSettings& s = eng::PostEffect();
  EXPECT_FLOAT_EQ(s.luminance, 0.3f);
  EXPECT_FLOAT_EQ(s.lensRadius, 0.6f);
  EXPECT_FLOAT_EQ(s.shift, 0.75f);
  EXPECT_FLOAT_EQ(s.brightness, 0);
  EXPECT_FLOAT_EQ(s.contrast, 1.1f);
  EXPECT_FLOAT_EQ(s.saturation, 0.9f);
  EXPECT_FLOAT_EQ(s.k, -1);

  PostProcess::SetLens(0.5f);
  EXPECT_FLOAT_EQ(Global::Lens, 0.5f);
  EXPECT_FLOAT_EQ(s.k, 0.5f);
  EXPECT_NEAR(Utils::Unproject({1, 0.5f}).x, 1.0625f, 1e-6f);

  pp->SetKeyword("NIGHT", true);
  pp->SetKeyword("FLASH", true);
  EXPECT_TRUE(s.night && s.flash);
  EXPECT_TRUE(pp->Keyword("NIGHT"));
  pp->SetKeyword("FLASH", false);
  EXPECT_FALSE(s.flash);
  EXPECT_TRUE(s.night);

  world->Destroy(pp->GetNode());
  // The global pointer is checked after a frame has completed the destruction, so no stale
  // PostProcess stays reachable.
  Frame();
  EXPECT_EQ(Global::PP, nullptr);
}

}  // namespace
}  // namespace game
