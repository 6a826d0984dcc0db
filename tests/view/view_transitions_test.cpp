/*
 * Drives the camera controller's view changes against the small test level and checks what a
 * player would see: turns of outdoor scenes, slides of rooms, fades, camera placement for
 * different aspect ratios, and lightning. The turn, slide and fade tests start a change, then step
 * 1/60 s frames until the controller's inflip or inblack flag clears, sampling nodes on the way. A
 * started routine takes its first step before any frame runs, so the frame counts begin at 1 and a
 * half-second change comes to about 31. The camera tests run no routine and read positions
 * straight after Align.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/random.h"
#include "engine/render/frame_renderer.h"
#include "view/view_fixture.h"

namespace game {
namespace {

using ViewTransitionsTest = testing::ViewTest;

eng::Node* Side(SceneController* sc, const char* name) { return Utils::FindChild(sc->GetNode(), name); }

TEST_F(ViewTransitionsTest, TheDayMenuTurnsOnlyOnceANightHasBeenWon) {
  SceneController* menu = ShowOnly("motel_day");
  Global::currentProgress = 1;
  cc->Flip(1);
  // An accepted Flip raises inflip before it returns, so the flag can be read here without running
  // a frame.
  EXPECT_FALSE(cc->inflip);
  Global::currentProgress = 2;
  cc->Flip(1);
  EXPECT_TRUE(cc->inflip);
  cc->Flip(1);  // refused while one runs
  EXPECT_EQ(Running("FlipC"), 1u);
  Idle();
  EXPECT_TRUE(menu->back);
}

struct TurnSample {
  bool front, back;
  float angle;  // the scene's rotation about the vertical axis, degrees in (-180, 180]
};

class FlipCTest : public ViewTransitionsTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlipCTest, TheSideSwitchesExactlyOnceAtNinetyDegrees) {
  const float dir = GetParam();
  SceneController* sc = ShowOnly("motel_center");
  eng::HitBox* crate = In("motel_center", "crate")->Get<eng::HitBox>();
  eng::HitBox* barrel = In("motel_center", "barrel")->Get<eng::HitBox>();
  // Copies taken before the turn, because Flip enlarges the live boxes by a factor of 1.0001 and
  // the end of the test needs the untouched sizes to compare with.
  const eng::Vec2 crateSize = crate->size, barrelSize = barrel->size;

  auto sample = [&] {
    float y = sc->GetNode()->LocalEuler().y;
    // Folds the upper half circle to negative angles, so a turn to either side is symmetric about
    // 0: 270 reads as -90, the switching angle for dir 1.
    return TurnSample{Side(sc, "front")->ActiveSelf(), Side(sc, "back")->ActiveSelf(), y > 180 ? y - 360 : y};
  };
  std::vector<TurnSample> frames;
  cc->Flip(dir);
  frames.push_back(sample());
  EXPECT_NEAR(crate->size.x, crateSize.x * 1.0001f, 1e-6f);
  EXPECT_NEAR(barrel->size.y, barrelSize.y * 1.0001f, 1e-6f) << "the hidden side's boxes too";
  // The sample follows the frame, so the last one is taken after inflip has cleared and shows the
  // finished state.
  while (cc->inflip) {
    Frame();
    frames.push_back(sample());
  }
  int switches = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i].back == frames[i - 1].back) continue;
    ++switches;
    // The frame of the switch is the first to reach 90 degrees, away from dir.
    EXPECT_NEAR(frames[i].angle, -90 * dir, 1e-3f) << "frame " << i;
    // No earlier frame may have reached 90 degrees, otherwise the old side would have been seen
    // edge-on or from behind before the switch.
    for (std::size_t j = 0; j < i; ++j) EXPECT_LT(std::fabs(frames[j].angle), 90.0f);
    // Before: turning away (0 to -90 dir); after: coming back from +90 dir.
    EXPECT_LE(frames[i - 1].angle * dir, 0.0f);
    EXPECT_GT(frames[i + 1].angle * dir, 0.0f);
  }
  EXPECT_EQ(switches, 1);
  for (const TurnSample& f : frames) EXPECT_NE(f.front, f.back) << "one side at a time";
  EXPECT_TRUE(sc->back);
  // The rotation must return to exactly the identity, as any remainder would carry over into the
  // next turn.
  EXPECT_EQ(sc->GetNode()->localRotation, eng::Quat{});
  EXPECT_EQ(crate->size, crateSize);
  EXPECT_EQ(barrel->size, barrelSize);
  // 0.5 s of frame time.
  EXPECT_NEAR(double(frames.size()), 31, 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, FlipCTest, ::testing::Values(1.0f, -1.0f));

TEST_F(ViewTransitionsTest, ARoomSlidesToItsOtherSide) {
  SceneController* room = ShowOnly("room_1");
  ASSERT_TRUE(room->inside);
  cc->Flip(-1);
  EXPECT_TRUE(cc->inflip);
  EXPECT_EQ(Running("FlipInsideC"), 1u);
  EXPECT_TRUE(Side(room, "front")->ActiveSelf());
  EXPECT_TRUE(Side(room, "back")->ActiveSelf());
  // For dir -1 the hidden side waits at +width. The room itself slides to -width, which brings
  // that side to 0, the middle of the view.
  EXPECT_EQ(Side(room, "back")->localPosition.x, Global::width) << "one view width beside";
  float last = 0;
  while (cc->inflip) {
    // Read before the frame runs, so last keeps the final sliding position. The frame that ends
    // the slide puts the room and its back side at 0 together, which leaves the picture unchanged.
    float x = room->GetNode()->localPosition.x;
    EXPECT_LE(x, last + 1e-6f) << "sliding left all the way";
    last = x;
    Frame();
  }
  EXPECT_NEAR(last, -Global::width, 1e-3f);
  EXPECT_TRUE(room->back);
  EXPECT_FALSE(Side(room, "front")->ActiveSelf());
  EXPECT_EQ(room->GetNode()->localPosition, (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(Side(room, "back")->localPosition, (eng::Vec3{0, 0, 0}));
}

TEST_F(ViewTransitionsTest, AFadeInEndsHiddenAndTheFadeOutStartsFromItsColour) {
  eng::Node* screen = Node("BlackScreen");
  auto colour = [&] { return screen->Get<eng::Sprite>()->material->color; };
  Global::CP->Run(cc->BlackC(1, eng::Color{0.5f, 0, 0, 1}).Kind("BlackC"));
  EXPECT_TRUE(cc->inblack);
  EXPECT_TRUE(screen->ActiveSelf());
  int frames = 1;
  float alpha = colour().a;
  while (cc->inblack) {
    Frame();
    ++frames;
    EXPECT_GE(colour().a, alpha);
    alpha = colour().a;
  }
  EXPECT_NEAR(frames, 31, 1);
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_TRUE(colour().Near({0.5f, 0, 0, 1}));

  Global::CP->Run(cc->BlackC(-1).Kind("BlackC"));
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_NEAR(colour().r, 0.5f, 1e-6f) << "the fade out keeps the colour it starts from";
  // One step has already run: 1/60 s of a 0.5 s fade takes 2/60 off the full alpha.
  EXPECT_NEAR(colour().a, 1 - 2.0f / 60, 1e-4f);
  Idle();
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_EQ(colour().a, 0.0f);
}

// Work handed to a fade to colour runs from its first frame, and the fade
// holds at full colour until the work says it is done: what shows next is
// never shown half loaded.
TEST_F(ViewTransitionsTest, AFadeToColourHoldsAtFullColourUntilItsWorkIsDone) {
  eng::Node* screen = Node("BlackScreen");
  int calls = 0;
  const int kDone = 45;  // past the 30 frames of the fade itself
  Global::CP->Run(cc->BlackC(1, std::nullopt, [&] { return ++calls >= kDone; }).Kind("BlackC"));
  EXPECT_EQ(calls, 1) << "from the first frame";
  // With one call a frame, these 40 frames bring the count to 41: past the fade's own 30 frames
  // but short of kDone, so only the unfinished work keeps the screen up.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(cc->inblack);
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_EQ(screen->Get<eng::Sprite>()->material->color.a, 1.0f);
  Idle();
  // Idle gives up after 600 frames, so this tells a finished fade from one that never ended.
  EXPECT_FALSE(cc->inblack);
  EXPECT_EQ(calls, kDone) << "not called once it is done";

  // Work done at once leaves the fade as long as ever.
  int frames = 1;
  Global::CP->Run(cc->BlackC(1, std::nullopt, [] { return true; }).Kind("BlackC"));
  for (; cc->inblack; ++frames) Frame();
  EXPECT_NEAR(frames, 31, 1);
}

struct AlignCase {
  const char* what;
  float aspect;
  bool inside;
  float height;  // shown at the scenes' plane
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.what; }

class AlignTest : public ViewTransitionsTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, ShowsTheCoreOfASideOnEveryScreen) {
  const AlignCase& c = GetParam();
  SetAspect(c.aspect);
  cc->Align(c.inside);
  // A camera at distance d shows a height of 2 * d * tan(fov / 2) at the scenes' plane, so the
  // checks below turn a camera's z back into the height it shows.
  float k = std::tan(Global::Camera->fov * eng::kDeg2Rad * 0.5f);
  eng::Vec3 cam = Global::Camera->GetNode()->localPosition;
  eng::Vec3 ui = Global::UICamera->GetNode()->localPosition;
  EXPECT_NEAR(-cam.z * 2 * k, c.height, 1e-4f);
  EXPECT_LT(cam.z, 0) << "the camera keeps its side of the scenes";
  EXPECT_NEAR(-ui.z * 2 * k, Global::height, 1e-4f) << "the overlay always shows 7.2 high";
  eng::Node* borders = Node("Borders");
  ASSERT_NE(borders, nullptr);
  EXPECT_EQ(borders->ActiveSelf(), c.inside);
  if (c.inside) {
    EXPECT_NEAR(borders->localScale.x, 7.2f * c.aspect, 1e-4f) << "the frame spans the width";
  }
}

// The core is 12.8 x 7.2. At 4:3 the width decides, 12.8 / (4/3) = 9.6 high; from 16:9 upwards the
// height stays 7.2. A room shows 1.1 times as much, 10.56 or 7.92.
INSTANTIATE_TEST_SUITE_P(Table, AlignTest,
                         ::testing::Values(AlignCase{"four_three", 4.0f / 3, false, 9.6f},
                                           AlignCase{"sixteen_nine", 16.0f / 9, false, 7.2f},
                                           AlignCase{"two_one", 2.0f, false, 7.2f},
                                           AlignCase{"four_three_room", 4.0f / 3, true, 9.6f * 1.1f},
                                           AlignCase{"two_one_room", 2.0f, true, 7.2f * 1.1f}),
                         [](const ::testing::TestParamInfo<AlignCase>& p) {
                           return std::string(p.param.what);
                         });

TEST_F(ViewTransitionsTest, AlignKeepsACameraBehindTheScenesThere) {
  // Only the main camera is moved across, yet the overlay camera must end up on the positive side
  // too: it follows the main camera's side.
  Global::Camera->GetNode()->localPosition = {1, 2, 3};
  cc->Align(false);
  EXPECT_EQ(Global::Camera->GetNode()->localPosition.x, 0);
  EXPECT_GT(Global::Camera->GetNode()->localPosition.z, 0);
  EXPECT_GT(Global::UICamera->GetNode()->localPosition.z, 0);
}

class StormTest : public ViewTransitionsTest {
 protected:
  // Frames in which the flash was on, over the given time.
  int FlashFrames(double seconds) {
    int on = 0;
    for (int i = 0; i < int(seconds * 60); ++i) {
      Frame();
      on += eng::PostEffect().flash;
    }
    return on;
  }
};

TEST_F(StormTest, LightningFlashesBrieflyOnlyWhileItRainsAndTheViewIsIdle) {
  // A fixed seed makes the random draws repeat from run to run, so the flash count below does not
  // vary by chance.
  eng::GlobalRandom().Seed(7);
  Global::CP->Run(cc->Storm().Kind("Storm"));
  EXPECT_EQ(FlashFrames(30), 0) << "no rain, no lightning";

  Node("Rain")->SetActive(true);
  // The flags are set by hand with no fade or turn running, so the storm is held back by the flag
  // alone.
  cc->inblack = true;
  EXPECT_EQ(FlashFrames(60), 0) << "never while a fade runs";
  cc->inblack = false;
  cc->inflip = true;
  EXPECT_EQ(FlashFrames(60), 0) << "never while a turn runs";
  cc->inflip = false;

  int before = Plays("lt1");
  int on = FlashFrames(120);
  int flashes = Plays("lt1") - before;
  // A 5% chance every 0.6 s: about 10 flashes in 2 minutes, each 0.1 s.
  EXPECT_GT(flashes, 2);
  EXPECT_LT(flashes, 30);
  // A flash of 0.1 s covers 6 frames, give or take one for where it falls between frames: 10
  // flashes allow 50 to 70 lit frames.
  EXPECT_NEAR(on, flashes * 6, flashes);
}

}  // namespace
}  // namespace game
