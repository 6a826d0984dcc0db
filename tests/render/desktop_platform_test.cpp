// The desktop platform on SDL's offscreen video driver: it must open, run
// frames through the GL renderer and stop when the frame function says so.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/platform.h"

namespace eng {
namespace {

TEST(DesktopPlatform, RunsFramesUntilTheFrameFunctionStops) {
  // Override priority beats an SDL_VIDEODRIVER set in the environment. The hint must be in place
  // before the platform starts SDL video, and is reset afterwards so it doesn't carry over to
  // later tests.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  std::unique_ptr<Platform> platform = MakeDesktopPlatform({});
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!platform) GTEST_SKIP() << "no window with an OpenGL ES 2 context";
  EXPECT_EQ(platform->Width(), 1280);
  EXPECT_EQ(platform->Height(), 720);
  EXPECT_FALSE(platform->Language().empty());

  int frames = 0;
  platform->Run([&](const FrameInput& input, double dt) {
    EXPECT_EQ(input.width, 1280);
    EXPECT_EQ(input.height, 720);
    EXPECT_FALSE(input.resized);
    EXPECT_FALSE(input.pointer.pressed || input.pointer.held);
    EXPECT_GE(dt, 0.0);
    EXPECT_LE(dt, 1.0 / 3.0);
    FrameDraw frame;
    frame.width = input.width;
    frame.height = input.height;
    frame.world.quads.resize(3);
    platform->GetRenderer().Render(frame);
    // Calls 1 and 2 return true and call 3 returns false, so the count ends at exactly 3.
    return ++frames < 3;
  });
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(platform->GetRenderer().LastStats().quads, 3);
}

// Only queues the event, which SDL copies; a press made inside a frame shows its effect in a later
// one.
void PressKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Escape in full screen goes back to the window; in a window it closes the game.
TEST(DesktopPlatform, EscapeLeavesFullScreenBeforeItQuits) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  std::unique_ptr<Platform> platform = MakeDesktopPlatform({});
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!platform) GTEST_SKIP() << "no window with an OpenGL ES 2 context";
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this is true for
  // either kind of full screen.
  auto full = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };

  int frames = 0;
  // fullAfterEscape starts true so that a run ending before frame 3 fails the check below.
  bool fullAfterF11 = false, fullAfterEscape = true;
  platform->Run([&](const FrameInput&, double) {
    ++frames;
    if (frames == 1) PressKey(SDLK_F11);
    if (frames == 2) {
      fullAfterF11 = full();
      PressKey(SDLK_ESCAPE);
    }
    if (frames == 3) {
      fullAfterEscape = full();
      PressKey(SDLK_ESCAPE);
    }
    // The limit of 10 ends the run if Escape doesn't, and the frame count then fails instead of
    // the test hanging.
    return frames < 10;
  });
  if (!fullAfterF11) GTEST_SKIP() << "this video driver has no full screen";
  EXPECT_FALSE(fullAfterEscape) << "the first Escape leaves full screen";
  EXPECT_EQ(frames, 3) << "the second Escape closes the game before another frame";
}

}  // namespace
}  // namespace eng
