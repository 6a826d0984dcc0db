#include "engine/render/frame_renderer.h"

#include <algorithm>
#include <iterator>

#include "engine/render/lens.h"

namespace eng {

PostSettings& PostEffect() {
  static PostSettings settings;
  return settings;
}

void FrameRenderer::Render(const World& world, int width, int height) {
  cameras_.clear();
  world.ForEachActive([&](Node& n) {
    if (auto* c = n.Get<Camera>()) cameras_.push_back(c);
  });
  std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  frame_.width = width;
  frame_.height = height;
  frame_.post = PostEffect();
  frame_.post.time = float(world.Time());
  frame_.post.overscan = LensOverscan(frame_.post.k);
  frame_.world.quads.clear();
  frame_.overlay.quads.clear();
  frame_.world.clear = true;
  frame_.overlay.clear = false;
  Camera* worldCam = nullptr;
  for (Camera* c : cameras_)
    if (c->renderToTarget) {
      worldCam = c;
      break;
    }
  if (worldCam) {
    builder_.Build(world, *worldCam, frame_.post.overscan, textures_, frame_.world);
  } else {
    frame_.post.k = 0;
    frame_.post.overscan = {1, 1};
  }
  // Every other camera draws into the overlay list, later cameras on top.
  DrawList scratch;
  bool firstOverlay = true;
  for (Camera* c : cameras_) {
    if (c == worldCam) continue;
    builder_.Build(world, *c, {1, 1}, textures_, scratch);
    if (firstOverlay) {
      frame_.overlay.viewProj = scratch.viewProj;
      frame_.overlay.clear = !worldCam && scratch.clear;
      frame_.overlay.clearColor = scratch.clearColor;
      firstOverlay = false;
    }
    // Quads are in world space; one view-projection per list, so cameras that
    // differ are pre-transformed into the first overlay camera's clip space.
    if (!std::equal(std::begin(scratch.viewProj.m), std::end(scratch.viewProj.m), std::begin(frame_.overlay.viewProj.m))) {
      Mat4 to = frame_.overlay.viewProj.Inverse() * scratch.viewProj;
      for (auto& q : scratch.quads)
        for (auto& v : q.corner) v = to.TransformPoint(v);
    }
    frame_.overlay.quads.insert(frame_.overlay.quads.end(), scratch.quads.begin(), scratch.quads.end());
  }
  renderer_.Render(frame_);
  textures_.Collect();
}

}  // namespace eng
