/*
 * Feeds a pointer tracker made-up sources, positions and times, and a frame clock made-up
 * readings, so neither needs a window or a device. Changes gather in the tracker until TakeFrame
 * hands over the state and events since the last call and clears the one-frame flags. Each
 * TakeFrame therefore ends a simulated frame, and where it stands among the other calls decides
 * what a check sees.
 */
#include "engine/platform/sdl/pointer_tracker.h"

#include <gtest/gtest.h>

#include <iterator>

#include "engine/platform/sdl/frame_clock.h"

namespace eng {
namespace {

constexpr PointerTracker::Source kFinger = 7, kOtherFinger = 8;

TEST(PointerTracker, PressHoldRelease) {
  PointerTracker t;
  t.Down(PointerTracker::kMouse, {10, 20}, 0.0);
  PointerFrame f = t.TakeFrame();
  EXPECT_TRUE(f.pressed && f.held && !f.released);
  EXPECT_EQ(f.pos, (Vec2{10, 20}));
  t.Move(PointerTracker::kMouse, {15, 25}, 0.0);
  f = t.TakeFrame();
  EXPECT_TRUE(!f.pressed && f.held && !f.released);
  EXPECT_EQ(f.pos, (Vec2{15, 25}));
  t.Up(PointerTracker::kMouse, {16, 26}, 0.0);
  f = t.TakeFrame();
  EXPECT_TRUE(!f.pressed && !f.held && f.released);
  EXPECT_EQ(f.pos, (Vec2{16, 26}));
  f = t.TakeFrame();
  EXPECT_FALSE(f.pressed || f.held || f.released);
}

TEST(PointerTracker, PressAndReleaseBetweenTwoFramesAreBothSeen) {
  PointerTracker t;
  t.Down(kFinger, {1, 1}, 0.0);
  t.Up(kFinger, {2, 2}, 0.0);
  PointerFrame f = t.TakeFrame();
  // Held stays true for this one frame although the finger is already up, so a tap shorter than a
  // frame is not lost on code that looks only at held.
  EXPECT_TRUE(f.pressed && f.released && f.held);
  f = t.TakeFrame();
  EXPECT_FALSE(f.pressed || f.held || f.released);
}

TEST(PointerTracker, TheFirstSourceOwnsThePointerUntilItLetsGo) {
  PointerTracker t;
  t.Down(kFinger, {1, 1}, 0.0);
  t.Down(PointerTracker::kMouse, {50, 50}, 0.0);  // the same touch reported as a click
  t.Down(kOtherFinger, {60, 60}, 0.0);
  t.Move(kOtherFinger, {70, 70}, 0.0);
  t.Move(PointerTracker::kMouse, {80, 80}, 0.0);
  PointerFrame f = t.TakeFrame();
  EXPECT_EQ(f.pos, (Vec2{1, 1}));
  // Releases from sources that don't own the pointer must not end the finger's hold.
  t.Up(PointerTracker::kMouse, {50, 50}, 0.0);
  t.Up(kOtherFinger, {60, 60}, 0.0);
  EXPECT_TRUE(t.TakeFrame().held);
  t.Up(kFinger, {3, 3}, 0.0);
  f = t.TakeFrame();
  EXPECT_TRUE(f.released && !f.held);
  EXPECT_EQ(f.pos, (Vec2{3, 3}));
}

TEST(PointerTracker, HoverMovesOnlyWithTheMouseAndCancelReleases) {
  PointerTracker t;
  // A finger that isn't down cannot hover, so the position keeps its initial (0, 0).
  t.Move(kFinger, {5, 5}, 0.0);
  EXPECT_EQ(t.TakeFrame().pos, (Vec2{0, 0}));
  t.Move(PointerTracker::kMouse, {5, 5}, 0.0);
  EXPECT_EQ(t.TakeFrame().pos, (Vec2{5, 5}));
  t.Down(PointerTracker::kMouse, {5, 5}, 0.0);
  // Takes the press away first; otherwise press and cancel would share a frame and held would
  // still read true.
  t.TakeFrame();
  t.Cancel(0.0);
  PointerFrame f = t.TakeFrame();
  EXPECT_TRUE(f.released && !f.held);
}

// A whole fling between two frames reaches the game move by move, each with
// the device's time; the pointer's state is its end.
TEST(PointerTracker, EveryChangeSinceTheLastFrameKeepsItsOwnTime) {
  using K = PointerEvent::Kind;
  PointerTracker t;
  t.Move(PointerTracker::kMouse, {1, 1}, 0.5);  // hovering: no event
  t.Down(kFinger, {10, 10}, 1.00);
  t.Move(kOtherFinger, {99, 99}, 1.01);  // not the owner
  t.Move(kFinger, {20, 10}, 1.02);
  t.Move(kFinger, {30, 10}, 1.01);  // a clock that steps back is held at its latest time
  t.Up(kFinger, {40, 10}, 1.05);
  t.Down(kFinger, {5, 5}, 1.08);
  PointerFrame f = t.TakeFrame();
  EXPECT_TRUE(f.pressed && f.released && f.held);
  EXPECT_EQ(f.pos, (Vec2{5, 5}));
  struct Want {
    K kind;
    Vec2 pos;
    double time;
  };
  const Want want[] = {{K::kDown, {10, 10}, 1.00},
                       {K::kMove, {20, 10}, 1.02},
                       {K::kMove, {30, 10}, 1.02},
                       {K::kUp, {40, 10}, 1.05},
                       {K::kDown, {5, 5}, 1.08}};
  // Fatal on a mismatch, because the loop below indexes want by the number of events received.
  ASSERT_EQ(f.events.size(), std::size(want));
  for (std::size_t i = 0; i < f.events.size(); ++i) {
    EXPECT_EQ(f.events[i].kind, want[i].kind) << i;
    EXPECT_EQ(f.events[i].pos, want[i].pos) << i;
    EXPECT_DOUBLE_EQ(f.events[i].time, want[i].time) << i;
  }
  EXPECT_TRUE(t.TakeFrame().events.empty()) << "each change is handed over once";
  // Cancel carries no position, so the Up it produces repeats the last known one, (5, 5).
  t.Cancel(2.0);
  f = t.TakeFrame();
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].kind, K::kUp);
  EXPECT_EQ(f.events[0].pos, (Vec2{5, 5}));
}

TEST(FrameClock, CapsStallsAndSkipsPausedTime) {
  FrameClock clock(1.0 / 60);
  // With no earlier reading to subtract, the first tick returns the step given to the constructor.
  EXPECT_DOUBLE_EQ(clock.Tick(100.0), 1.0 / 60);
  // The subtraction is spelt out because in doubles it differs from 0.02 by more than
  // EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(clock.Tick(100.02), 100.02 - 100.0);
  EXPECT_DOUBLE_EQ(clock.Tick(105.0), FrameClock::kMaxFrame);
  // Resume forgets the last reading, so the next tick gives the starting step again instead of a
  // capped ten-second gap.
  clock.Resume();  // after a pause of ten seconds
  EXPECT_DOUBLE_EQ(clock.Tick(115.0), 1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.Tick(114.0), 0.0) << "a clock going back gives no negative frame";
}

}  // namespace
}  // namespace eng
