// The desktop platform on SDL's offscreen video driver: it must open, run
// frames through the GL renderer and stop when the frame function says so.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/platform.h"

namespace eng {
namespace {

TEST(DesktopPlatform, RunsFramesUntilTheFrameFunctionStops) {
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
    return ++frames < 3;
  });
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(platform->GetRenderer().LastStats().quads, 3);
}

}  // namespace
}  // namespace eng
