// The gesture sampler judges a gesture by the device's times of its
// movements, not by the frames that happen to carry them: the same finger
// movement is a fling, a tap or nothing whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view/view_fixture.h"

namespace game {
namespace {

using testing::ViewTest;
using K = eng::PointerEvent::Kind;

constexpr eng::Vec2 kCentre{0.5f, 0.5f};
// The overlay button at (5, -3) of a 12.8 x 7.2 view.
constexpr eng::Vec2 kButton{0.5f + 5 / 12.8f, 0.5f - 3 / 7.2f};

class GestureTiming : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    scene = ShowOnly("motel_center");
    Global::CP->StopAllContains("Process");
  }

  eng::PointerEvent At(K kind, eng::Vec2 vp, double time) const {
    return {kind, {vp.x * float(eng::Input().width), vp.y * float(eng::Input().height)}, time};
  }

  // A finger moving evenly by d from `from`, reporting 120 times a second
  // from `start` for `seconds`, then lifting; run at `fps` frames a second.
  // Each frame gets the events that happened before it began, as the
  // platforms hand them over.
  void Finger(eng::Vec2 from, eng::Vec2 d, double seconds, double fps, double start = 100.0) {
    std::vector<eng::PointerEvent> events;
    int moves = std::max(1, int(std::lround(seconds * 120)));
    events.push_back(At(K::kDown, from, start));
    for (int i = 1; i < moves; ++i)
      events.push_back(At(K::kMove, from + d * (float(i) / float(moves)), start + seconds * i / moves));
    events.push_back(At(K::kUp, from + d, start + seconds));
    RunFrames(events, start, fps);
  }

  void RunFrames(const std::vector<eng::PointerEvent>& events, double start, double fps) {
    double frameStart = start;
    std::size_t next = 0;
    while (next < events.size()) {
      eng::PointerFrame f;
      for (; next < events.size() && events[next].time <= frameStart + 1e-9; ++next) {
        const eng::PointerEvent& e = events[next];
        f.events.push_back(e);
        f.pos = e.pos;
        down = e.kind != K::kUp;
        f.pressed |= e.kind == K::kDown;
        f.released |= e.kind == K::kUp;
      }
      f.held = down || f.pressed;
      eng::Input().pointer = f;
      Frame(1.0 / fps);
      eng::Input().pointer = {false, false, down, f.pos, {}};
      frameStart += 1.0 / fps;
    }
  }

  SceneController* scene = nullptr;
  bool down = false;
};

struct RateCase {
  const char* what;
  eng::Vec2 move;
  double seconds;
  bool turns;
  bool taps;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.what; }

class GestureAtAnyRate : public GestureTiming,
                         public ::testing::WithParamInterface<std::tuple<RateCase, double>> {};

TEST_P(GestureAtAnyRate, TheSameMovementMeansTheSameAtEveryFrameRate) {
  const auto& [c, fps] = GetParam();
  Finger(kCentre, c.move, c.seconds, fps);
  EXPECT_EQ(cc->inflip, c.turns) << "at " << fps << " fps";
  EXPECT_EQ(Running("Process"), c.taps ? 1u : 0u) << "at " << fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GestureAtAnyRate,
    ::testing::Combine(::testing::Values(
                           // A quick fling of a finger: 0.15 s, a frame and a half at 10 fps.
                           RateCase{"fling", {-0.5f, 0}, 0.15, true, false},
                           RateCase{"short_fling", {0.1f, 0}, 0.1, true, false},
                           // Thresholds as they were: over 0.4 s is no fling, more than 0.02 no tap.
                           RateCase{"slow_drag", {-0.5f, 0}, 0.5, false, false},
                           RateCase{"still_press", {0.01f, 0}, 0.3, false, true}),
                       ::testing::Values(10.0, 30.0, 60.0, 144.0)),
    [](const ::testing::TestParamInfo<std::tuple<RateCase, double>>& p) {
      return std::string(std::get<0>(p.param).what) + "_" + std::to_string(int(std::get<1>(p.param))) + "fps";
    });

TEST_F(GestureTiming, AFlingWhollyBetweenTwoFramesIsAFlingNotATap) {
  // Down, movements and up all reach one frame: a frame that took 0.3 s.
  std::vector<eng::PointerEvent> events;
  for (int i = 0; i <= 18; ++i)
    events.push_back(At(i == 0    ? K::kDown
                        : i == 18 ? K::kUp
                                  : K::kMove,
                        kCentre + eng::Vec2{-0.5f, 0} * (float(i) / 18), 50.0 + i / 120.0));
  eng::Input().pointer = {true, true, true, kCentre, events};
  Frame(0.3);
  EXPECT_TRUE(cc->inflip);
  EXPECT_EQ(Running("Process"), 0u);
  EXPECT_NEAR(Global::Gesture->dragtime, 0.15f, 1e-4f);
}

TEST_F(GestureTiming, ThePressIsPickedWhereTheFingerCameDown) {
  // Down on the overlay button, then off it before the frame runs: the swipe
  // started on the overlay, so it never turns the scene.
  Finger(kButton, {-0.5f, 0}, 0.15, 5);
  EXPECT_EQ(cc->oclickui, Node("ui_button"));
  EXPECT_FALSE(cc->inflip);
}

TEST_F(GestureTiming, AReleaseAndTheNextPressInOneFrameAreTwoGestures) {
  // A quick double tap inside one slow frame: the first tap is handled, the
  // second press waits a frame and is a tap of its own.
  std::vector<eng::PointerEvent> events = {At(K::kDown, kCentre, 10.00), At(K::kUp, kCentre, 10.03),
                                           At(K::kDown, kCentre, 10.06), At(K::kUp, kCentre, 10.09)};
  eng::Input().pointer = {true, true, true, kCentre, events};
  Frame(0.1);
  EXPECT_EQ(Running("Process"), 1u);
  EXPECT_TRUE(Global::Gesture->released);
  eng::Input().pointer = {false, false, false, kCentre, {}};
  Global::CP->StopAllContains("Process");
  Frame(0.1);
  EXPECT_TRUE(Global::Gesture->pressed && Global::Gesture->released);
  EXPECT_EQ(Running("Process"), 1u) << "the second tap";
  Global::CP->StopAllContains("Process");
  Frame(0.1);
  EXPECT_FALSE(Global::Gesture->pressed || Global::Gesture->released);
  EXPECT_EQ(Running("Process"), 0u);
}

TEST_F(GestureTiming, EventsWaitingWhileInputIsOffAreDropped) {
  std::vector<eng::PointerEvent> events = {At(K::kDown, kCentre, 10.00), At(K::kUp, kCentre, 10.03),
                                           At(K::kDown, kCentre, 10.06), At(K::kUp, kCentre, 10.09)};
  eng::Input().pointer = {true, true, true, kCentre, events};
  Frame(0.1);
  Global::CP->StopAllContains("Process");
  cc->nocontrol = true;
  eng::Input().pointer = {false, false, false, kCentre, {}};
  Frame(0.1);
  cc->nocontrol = false;
  Frame(0.1);
  EXPECT_EQ(Running("Process"), 0u) << "the tap made while input was off is not replayed";
}

}  // namespace
}  // namespace game
