/*
 * Runs ambient routines (a blinking lamp, a flickering title, lightning, yard sounds) in the small
 * test level and checks when they may act. Each test starts its routine on a node through
 * Global::CP, steps frames of 1/60 s and watches the node's visibility, colour or material, or the
 * recorded sounds. Where a scene starts hidden, the same routine is kept running until the scene
 * is shown, so it has to wait rather than quit.
 */
#include <gtest/gtest.h>

#include "locations/locations_fixture.h"

namespace game {
namespace {

using AmbientTest = testing::LocationsTest;

TEST_F(AmbientTest, ACountedBlinkHidesOneTimeMoreAndEndsShown) {
  ShowOnly("motel_center");
  eng::Node* lamp = In("motel_center", "light_extra2");
  ObjectController* oc = lamp->Get<ObjectController>();
  const double start = world->Time();
  Global::CP->Run(SceneController::Flash(lamp, 2).Kind("Flash"), lamp);
  int hides = 0;
  bool was = oc->IsVisible();
  // Stays negative until the routine is gone, so a blink that outlasts 180 frames (3 s) fails the
  // lower time bound below.
  double end = -1;
  for (int i = 0; i < 180 && end < 0; ++i) {
    Frame();
    if (was && !oc->IsVisible()) ++hides;
    was = oc->IsVisible();
    if (Running("Flash", lamp) == 0) end = world->Time();
  }
  EXPECT_EQ(hides, 3);
  EXPECT_TRUE(oc->IsVisible());
  // 1.5 s after a random start of at most 0.5 s.
  EXPECT_GE(end - start, 1.5 - 1e-6);
  EXPECT_LE(end - start, 2.0 + 2.0 / 60);
}

TEST_F(AmbientTest, AFlickerWaitsForItsSceneToBeShown) {
  ShowOnly("motel_day");
  eng::Node* title = In("motel_left", "light_title");
  eng::Sprite* sprite = title->Get<eng::Sprite>();
  // A grey that neither tint of the flicker has, so a write of either one shows.
  sprite->color = {0.3f, 0.3f, 0.3f, 1};
  Global::CP->Run(SceneController::Doormotel(title, 0.25f, 1, 4).Kind("Doormotel"), title);
  Seconds(5);
  EXPECT_TRUE(sprite->color.Near({0.3f, 0.3f, 0.3f, 1})) << "hidden: untouched";

  ShowOnly("motel_left");
  float lowest = 1;
  int tinted = 0;
  for (int i = 0; i < 300; ++i) {
    Frame();
    if (sprite->color.Near({0.3f, 0.3f, 0.3f, 1})) continue;  // until its wait is over
    ++tinted;
    lowest = std::min(lowest, sprite->color.a);
    EXPECT_TRUE(sprite->color.Near({1, 1, 1, 1}) || sprite->color.Near({1, 1, 1, 0.5f}));
  }
  EXPECT_GT(tinted, 250);
  EXPECT_FLOAT_EQ(lowest, 0.5f) << "brightness 1 dips to half";
}

TEST_F(AmbientTest, LightningOnlyInALitRoomWhileTheViewIsIdle) {
  SceneController* room = ShowOnly("room_1");
  Idle();
  eng::Node* sky = In("room_1", "sky");
  eng::Sprite* sprite = sky->Get<eng::Sprite>();
  const auto own = sprite->material;
  Global::CP->Run(room->Windowstorm(sky).Kind("Windowstorm"), sky);

  // Over 1,000 rounds of 0.6 s, each flash is undone within 0.1 s.
  int flashes = 0, flashFrames = 0;
  bool flashing = false;
  for (int i = 0; i < 36000; ++i) {
    Frame();
    bool now = sprite->material != own;
    if (now && !flashing) ++flashes;
    flashFrames += now;
    flashing = now;
  }
  EXPECT_GT(flashes, 20);
  EXPECT_LT(flashes, 100);
  // 0.1 s is 6 frames; the seventh allows for a flash that straddles a frame boundary.
  EXPECT_LE(flashFrames, flashes * 7);

  // Dark: the lamp off and no flashlight.
  while (sprite->material != own) Frame();
  room->Switcher(In("room_1", "switch_lamp"));
  ASSERT_TRUE(room->CheckDark());
  for (int i = 0; i < 6000; ++i) {
    Frame();
    ASSERT_EQ(sprite->material, own) << "frame " << i;
  }
  room->Switcher(In("room_1", "switch_off_lamp"));
  ASSERT_FALSE(room->CheckDark());
  // A fade through black that never ends.
  while (sprite->material != own) Frame();
  Cc()->inblack = true;
  for (int i = 0; i < 6000; ++i) {
    Frame();
    // Set again in case the frame cleared it, so the next frame also starts in a fade.
    Cc()->inblack = true;
    ASSERT_EQ(sprite->material, own) << "frame " << i;
  }
}

TEST_F(AmbientTest, OwlsAndCreaksOnlyOnStage) {
  ShowOnly("motel_day");
  eng::Node* yard = In("motel_left", "ambience");
  Global::CP->Run(SceneController::Hoot(yard).Kind("Hoot"), yard);
  Global::CP->Run(SceneController::Fsnow(yard).Kind("Fsnow"), yard);
  Seconds(200);
  EXPECT_EQ(Plays("hoot") + Plays("crows") + Plays("fsnow"), 0) << "its scene is hidden";

  ShowOnly("motel_left");
  Seconds(200);
  // Plays counts from the start of the test, so the zeros above place these sounds in the second
  // 200 s.
  EXPECT_GT(Plays("hoot") + Plays("crows"), 0);
  EXPECT_GT(Plays("fsnow"), 0);
}

}  // namespace
}  // namespace game
