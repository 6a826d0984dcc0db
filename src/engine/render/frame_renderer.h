// Draws a world each frame: the cameras that render into the post target
// (the world view) go through the post effect, in the order of their depth;
// every other camera draws on top in the order of its depth (the overlay).
// Disabled cameras draw nothing.
#pragma once

#include "engine/render/draw_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace eng {

// The post effect's settings for the next frames (the game's post component writes them).
PostSettings& PostEffect();

class FrameRenderer {
 public:
  explicit FrameRenderer(Renderer& r) : renderer_(r), textures_(r) {}
  void Render(const World& world, int width, int height);
  TextureCache& Textures() { return textures_; }
  const FrameDraw& LastFrame() const { return frame_; }

 private:
  Renderer& renderer_;
  TextureCache textures_;
  DrawBuilder builder_;
  FrameDraw frame_;
  DrawList scratch_;
  std::vector<Camera*> cameras_;
};

}  // namespace eng
