#include "engine/platform/sdl/pointer_tracker.h"

#include <gtest/gtest.h>

#include "engine/platform/sdl/frame_clock.h"

namespace eng {
namespace {

constexpr PointerTracker::Source kFinger = 7, kOtherFinger = 8;

TEST(PointerTracker, PressHoldRelease) {
  PointerTracker t;
  t.Down(PointerTracker::kMouse, {10, 20});
  PointerFrame f = t.TakeFrame();
  EXPECT_TRUE(f.pressed && f.held && !f.released);
  EXPECT_EQ(f.pos, (Vec2{10, 20}));
  t.Move(PointerTracker::kMouse, {15, 25});
  f = t.TakeFrame();
  EXPECT_TRUE(!f.pressed && f.held && !f.released);
  EXPECT_EQ(f.pos, (Vec2{15, 25}));
  t.Up(PointerTracker::kMouse, {16, 26});
  f = t.TakeFrame();
  EXPECT_TRUE(!f.pressed && !f.held && f.released);
  EXPECT_EQ(f.pos, (Vec2{16, 26}));
  f = t.TakeFrame();
  EXPECT_FALSE(f.pressed || f.held || f.released);
}

TEST(PointerTracker, PressAndReleaseBetweenTwoFramesAreBothSeen) {
  PointerTracker t;
  t.Down(kFinger, {1, 1});
  t.Up(kFinger, {2, 2});
  PointerFrame f = t.TakeFrame();
  EXPECT_TRUE(f.pressed && f.released && f.held);
  f = t.TakeFrame();
  EXPECT_FALSE(f.pressed || f.held || f.released);
}

TEST(PointerTracker, TheFirstSourceOwnsThePointerUntilItLetsGo) {
  PointerTracker t;
  t.Down(kFinger, {1, 1});
  t.Down(PointerTracker::kMouse, {50, 50});  // the same touch reported as a click
  t.Down(kOtherFinger, {60, 60});
  t.Move(kOtherFinger, {70, 70});
  t.Move(PointerTracker::kMouse, {80, 80});
  PointerFrame f = t.TakeFrame();
  EXPECT_EQ(f.pos, (Vec2{1, 1}));
  t.Up(PointerTracker::kMouse, {50, 50});
  t.Up(kOtherFinger, {60, 60});
  EXPECT_TRUE(t.TakeFrame().held);
  t.Up(kFinger, {3, 3});
  f = t.TakeFrame();
  EXPECT_TRUE(f.released && !f.held);
  EXPECT_EQ(f.pos, (Vec2{3, 3}));
}

TEST(PointerTracker, HoverMovesOnlyWithTheMouseAndCancelReleases) {
  PointerTracker t;
  t.Move(kFinger, {5, 5});
  EXPECT_EQ(t.TakeFrame().pos, (Vec2{0, 0}));
  t.Move(PointerTracker::kMouse, {5, 5});
  EXPECT_EQ(t.TakeFrame().pos, (Vec2{5, 5}));
  t.Down(PointerTracker::kMouse, {5, 5});
  t.TakeFrame();
  t.Cancel();
  PointerFrame f = t.TakeFrame();
  EXPECT_TRUE(f.released && !f.held);
}

TEST(FrameClock, CapsStallsAndSkipsPausedTime) {
  FrameClock clock(1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.Tick(100.0), 1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.Tick(100.02), 100.02 - 100.0);
  EXPECT_DOUBLE_EQ(clock.Tick(105.0), FrameClock::kMaxFrame);
  clock.Resume();  // after a pause of ten seconds
  EXPECT_DOUBLE_EQ(clock.Tick(115.0), 1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.Tick(114.0), 0.0) << "a clock going back gives no negative frame";
}

}  // namespace
}  // namespace eng
