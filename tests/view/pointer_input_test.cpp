#include <gtest/gtest.h>

#include "game/devices/cell_controller.h"
#include "view/view_fixture.h"

namespace game {
namespace {

using testing::ViewTest;

constexpr eng::Vec2 kCentre{0.5f, 0.5f};
// The overlay button at (5, -3) of a 12.8 x 7.2 view.
constexpr eng::Vec2 kButton{0.5f + 5 / 12.8f, 0.5f - 3 / 7.2f};

// ---- The sampler on its own ------------------------------------------------

struct AverageCase {
  const char* what;
  std::vector<GestureController::Sample> samples;
  eng::Vec2 expected;
};

void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.what; }

class GestureAverage : public ::testing::TestWithParam<AverageCase> {};

TEST_P(GestureAverage, AveragesTheRecentSamplesOverTheirTimeSpan) {
  GestureController g;
  g.samples = GetParam().samples;
  eng::Vec2 a = g.CalcAverage();
  EXPECT_NEAR(a.x, GetParam().expected.x, 1e-2f);
  EXPECT_NEAR(a.y, GetParam().expected.y, 1e-2f);
}

std::vector<GestureController::Sample> Steady(int n, eng::Vec2 v, float dt) {
  std::vector<GestureController::Sample> s;
  for (int i = 0; i < n; ++i) s.push_back({v, float(i) * dt});
  return s;
}

std::vector<GestureController::Sample> FastStartThenSteady() {
  // Two big early movements fall out of the window of the last ten.
  auto s = Steady(12, {0.01f, 0}, 0.1f);
  s[0].v = s[1].v = {5, 5};
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GestureAverage,
    ::testing::Values(AverageCase{"none", {}, {0, 0}}, AverageCase{"one_sample", {{{0.3f, 0}, 0}}, {0, 0}},
                      // 3 x 0.01 over 0.2 s
                      AverageCase{"three", Steady(3, {0.01f, -0.02f}, 0.1f), {150, -300}},
                      // the last ten: 10 x 0.01 over t[11] - t[2] = 0.9 s
                      AverageCase{"window_of_ten", FastStartThenSteady(), {111.11f, 0}}),
    [](const ::testing::TestParamInfo<AverageCase>& p) { return std::string(p.param.what); });

// ---- Through the camera controller ----------------------------------------

class PointerTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    scene = ShowOnly("motel_center");
    Global::CP->StopAllContains("Process");
  }
  SceneController* scene = nullptr;
};

TEST_F(PointerTest, SamplerGivesAFlingOnlyInTheFrameAShortGestureEnds) {
  cc->nocontrol = true;  // the sampler is driven by hand here, at the frame time of 1/60 s
  auto& g = *Global::Gesture;
  double t = 0;
  auto at = [&](bool pressed, bool held, bool released, eng::Vec2 vp) {
    eng::Input().pointer = PointerAt(pressed, held, released, vp, t);
    t += kDt;
    return g.Fling();
  };
  const eng::Vec2 none{0, 0};
  // Pressed and released at one instant: the press's sample and the
  // release's span no time, so no fling.
  EXPECT_EQ(at(true, true, true, kCentre), none);
  EXPECT_EQ(g.samples.size(), 2u);
  EXPECT_TRUE(g.pressed && g.released && g.held);

  // Half the screen in 0.2 s: about 2500 thousandths per second, leftwards.
  EXPECT_EQ(at(true, true, false, {0.75f, 0.5f}), none);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(at(false, true, false, {0.75f - 0.5f * float(i) / 12, 0.5f}), none);
  eng::Vec2 v = at(false, false, true, {0.25f, 0.5f});
  EXPECT_LT(v.x, -2000);
  EXPECT_GT(v.x, -3000);
  EXPECT_NEAR(v.y, 0, 1e-3f);
  EXPECT_NEAR(g.dragdistance.x, -0.5f, 1e-5f);
  EXPECT_NEAR(g.dragtime, 0.2f, 1e-4f);
  EXPECT_EQ(at(false, false, false, {0.25f, 0.5f}), none) << "only in the frame of the release";

  // The same movement taking 0.5 s: too long for a fling.
  at(true, true, false, {0.75f, 0.5f});
  for (int i = 1; i < 30; ++i) at(false, true, false, {0.75f - 0.5f * float(i) / 30, 0.5f});
  EXPECT_EQ(at(false, false, true, {0.25f, 0.5f}), none);
  EXPECT_NEAR(g.dragdistance.x, -0.5f, 1e-5f);
}

struct GestureCase {
  const char* what;
  eng::Vec2 move;  // viewport units
  double seconds;
  bool turns;
  bool taps;
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.what; }

class Gestures : public PointerTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, AReleaseIsATapAFlingOrNothing) {
  const GestureCase& c = GetParam();
  Drag(kCentre, c.move, c.seconds);
  EXPECT_EQ(cc->inflip, c.turns);
  EXPECT_EQ(Running("Process"), c.taps ? 1u : 0u);
  Idle();
  EXPECT_EQ(scene->back, c.turns) << "a turn ends on the other side";
}

INSTANTIATE_TEST_SUITE_P(Table, Gestures,
                         ::testing::Values(
                             // Two frames without movement.
                             GestureCase{"tap", {0, 0}, 1.0 / 60, false, true},
                             // A long press that hardly moves is still a tap: no fling after 0.4 s.
                             GestureCase{"long_still_press", {0.01f, 0}, 1.0, false, true},
                             GestureCase{"fling_left", {-0.5f, 0}, 0.2, true, false},
                             GestureCase{"fling_right", {0.5f, 0}, 0.2, true, false},
                             // Over 0.4 s: no fling; moved more than 0.02: no tap either.
                             GestureCase{"slow_drag", {-0.5f, 0}, 0.5, false, false},
                             // Short but fast: a fling, and a fling is never also a tap.
                             GestureCase{"quick_flick", {-0.015f, 0}, 2.0 / 60, true, false},
                             // Vertical on a world node: neither a turn nor a tap.
                             GestureCase{"vertical_fling", {0, 0.5f}, 0.2, false, false}),
                         [](const ::testing::TestParamInfo<GestureCase>& p) {
                           return std::string(p.param.what);
                         });

TEST_F(PointerTest, ASwipeStartingOnTheOverlayNeverTurns) {
  Drag(kButton, {-0.5f, 0}, 0.2);
  EXPECT_FALSE(cc->inflip);
  EXPECT_EQ(cc->oclickui, Node("ui_button"));
  EXPECT_EQ(cc->oclick, nullptr) << "the world is not picked under an overlay node";
  Frames(40);
  EXPECT_FALSE(scene->back);
  // The same swipe from the world turns.
  Drag(kCentre, {-0.5f, 0}, 0.2);
  EXPECT_TRUE(cc->inflip);
}

TEST_F(PointerTest, TheInfoPanelEatsTheFirstTap) {
  Global::Info->SetActive(true);
  Tap(kCentre);
  EXPECT_FALSE(Global::Info->ActiveSelf());
  EXPECT_EQ(Plays("paper"), 1);
  EXPECT_EQ(Running("Process"), 0u) << "the closing tap reaches no scene";
  Tap(kCentre);
  EXPECT_EQ(Running("Process"), 1u);
  EXPECT_EQ(Plays("paper"), 1);
}

TEST_F(PointerTest, FadesAndTurnsBlockTaps) {
  Global::CP->Run(cc->BlackC(1).Kind("BlackC"));
  Tap(kCentre);
  EXPECT_EQ(Running("Process"), 0u);
  Idle();
  Tap(kCentre);
  EXPECT_EQ(Running("Process"), 1u);

  Global::CP->StopAllContains("Process");
  Drag(kCentre, {0.5f, 0}, 0.2);
  ASSERT_TRUE(cc->inflip);
  Tap(kCentre);
  EXPECT_EQ(Running("Process"), 0u);
}

// A finger held through a turn, a fade or a slide of the phone lifts off
// something it never pressed: that release is no tap. A hold through none
// of them still is one.
TEST_F(PointerTest, AReleaseAfterTheViewMovedUnderTheFingerIsNoTap) {
  struct Case {
    const char* what;
    bool turn, fade, slide;
  };
  // The phone of this fixture is a bare controller: only its sliding flag
  // is read here.
  CellController phone;
  CellController* kept = Global::Cell;
  Global::Cell = &phone;
  for (Case c : {Case{"still", false, false, false}, Case{"turned", true, false, false},
                 Case{"faded", false, true, false}, Case{"the phone slid", false, false, true}}) {
    SCOPED_TRACE(c.what);
    Global::CP->StopAllContains("Process");
    Pointer(true, true, false, kCentre);
    if (c.turn) cc->Flip(1);
    if (c.fade) Global::CP->Run(cc->BlackC(1).Kind("BlackC"));
    phone.inmove = c.slide;
    for (int i = 0; i < 600 && (cc->inflip || cc->inblack); ++i) Pointer(false, true, false, kCentre);
    Pointer(false, true, false, kCentre);
    phone.inmove = false;
    Pointer(false, true, false, kCentre);
    Pointer(false, false, true, kCentre);
    EXPECT_EQ(Running("Process"), (c.turn || c.fade || c.slide) ? 0u : 1u);
    // The next tap counts again.
    Global::CP->StopAllContains("Process");
    Tap(kCentre);
    EXPECT_EQ(Running("Process"), 1u);
  }
  Global::Cell = kept;
}

TEST_F(PointerTest, TheMapTakesOverlayTapsAndShutsOutTheWorld) {
  Node("Map")->SetActive(true);
  Tap(kCentre);
  EXPECT_TRUE(cc->inmap);
  EXPECT_EQ(Running("Process"), 0u) << "a world tap reaches nobody";
  Drag(kCentre, {-0.5f, 0}, 0.2);
  EXPECT_FALSE(cc->inflip) << "no turns under the map";
  Tap(kButton);
  // The map's and the camera viewer's routines; the fixture has no phone.
  EXPECT_EQ(Running("Process"), 2u);
  Node("Map")->SetActive(false);
  Frame();
  EXPECT_FALSE(cc->inmap);
}

TEST_F(PointerTest, TheTapIsPickedWhereThePointerLeaves) {
  // Pressed beside the crate (x -1), released on it (x -0.8; it spans -1..1
  // but moved right by 0.1), within the tap distance.
  OC("motel_center", "crate")->GetNode()->localPosition = {0.1f, 0, 0};
  Drag({0.5f - 1.0f / 12.8f, 0.5f}, {0.015f, 0}, 1.0);
  EXPECT_EQ(cc->oclick, nullptr);
  EXPECT_EQ(Running("Process"), 1u);
}

TEST_F(PointerTest, HoldingAWorldNodeMarksItDragged) {
  ObjectController* crate = OC("motel_center", "crate");
  Pointer(true, true, false, kCentre);
  Pointer(false, true, false, kCentre);
  EXPECT_EQ(cc->oclick, crate->GetNode());
  EXPECT_TRUE(crate->drag);
  Pointer(false, false, true, kCentre);
  Frame();
  EXPECT_FALSE(crate->drag) << "it clears itself once the pointer is up";
}

TEST_F(PointerTest, NoControlMeansNoSampling) {
  cc->nocontrol = true;
  auto before = Global::Gesture->samples.size();
  Tap(kCentre);
  Drag(kCentre, {-0.5f, 0}, 0.2);
  EXPECT_EQ(Global::Gesture->samples.size(), before);
  EXPECT_EQ(Running("Process"), 0u);
  EXPECT_FALSE(cc->inflip);
}

}  // namespace
}  // namespace game
