// Draws a world each frame: the cameras that render into the post target
// (the world view) go through the post effect, in the order of their depth;
// every other camera draws on top in the order of its depth (the overlay).
// Disabled cameras draw nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/batch_order.h"
#include "engine/render/draw_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace eng {

// The post effect's settings for the next frames (the game's post component writes them).
PostSettings& PostEffect();

// A picture loaded ahead of its first drawing (the pictures of a scene about
// to show): the frame renderer made last gives it its texture at
// its next frame, or, for a picture bound for an atlas page, at the first
// frame that brings no more such pictures, with all that came before it, so
// the pictures loaded for one scene share pages. The scene's first frame then
// mostly uploads nothing, and a backdrop's pixels go as early as they can.
// Nothing is kept while no frame renderer exists.
void UploadAhead(const std::shared_ptr<const Image>& picture);
// UploadAhead for the pictures of every sprite and particle effect under
// node, shown or hidden (an overlay's panels that show one at a time).
void UploadAheadTree(const Node& node);

class FrameRenderer {
 public:
  explicit FrameRenderer(Renderer& r, const AtlasOptions& options = {});
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;
  void Render(const World& world, int width, int height);
  TextureCache& Textures() { return textures_; }
  const FrameDraw& LastFrame() const { return frame_; }

 private:
  Renderer& renderer_;
  TextureCache textures_;
  DrawBuilder builder_;
  BatchOrder batches_;
  FrameDraw frame_;
  DrawList scratch_;
  std::vector<Camera*> cameras_;
  std::vector<std::shared_ptr<const Image>> ahead_;  // UploadAhead's, until the next frame
  friend void UploadAhead(const std::shared_ptr<const Image>& picture);
};

}  // namespace eng
