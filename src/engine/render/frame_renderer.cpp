#include "engine/render/frame_renderer.h"

#include <algorithm>
#include <iterator>

#include "engine/render/frame_trim.h"
#include "engine/render/lens.h"
#include "engine/scene/particles.h"

namespace eng {

PostSettings& PostEffect() {
  static PostSettings settings;
  return settings;
}

namespace {

FrameRenderer* latest = nullptr;  // takes UploadAhead's pictures

// Quads are in world space with one view-projection per list, so the quads
// of a camera that differs from the list's are pre-transformed into the
// list's clip space: exact for cameras that share their near and far planes
// (then only the views and the field of view's scale differ).
void Append(const DrawList& from, DrawList& to) {
  std::size_t first = to.quads.size();
  to.quads.insert(to.quads.end(), from.quads.begin(), from.quads.end());
  if (std::equal(std::begin(from.viewProj.m), std::end(from.viewProj.m), std::begin(to.viewProj.m))) return;
  Mat4 m = to.viewProj.Inverse() * from.viewProj;
  for (std::size_t i = first; i < to.quads.size(); ++i)
    for (auto& v : to.quads[i].corner) v = m.TransformPoint(v);
}

}  // namespace

FrameRenderer::FrameRenderer(Renderer& r, const AtlasOptions& options) : renderer_(r), textures_(r, options) {
  latest = this;
}

FrameRenderer::~FrameRenderer() {
  if (latest == this) latest = nullptr;
}

void UploadAhead(const std::shared_ptr<const Image>& picture) {
  if (latest && picture) latest->ahead_.push_back(picture);
}

void UploadAheadTree(const Node& node) {
  for (const auto& c : node.Components()) {
    if (const auto* sprite = As<Sprite>(c.get()))
      UploadAhead(sprite->picture);
    else if (const auto* effect = As<Particles>(c.get()))
      UploadAhead(effect->picture);
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) UploadAheadTree(*node.Child(i));
}

void FrameRenderer::Render(const World& world, int width, int height) {
  // Pictures loaded ahead come over a few frames; those bound for atlas
  // pages are placed together once a frame brings none (or with the first
  // new pictures a frame draws), so one scene's share a page.
  if (!ahead_.empty()) {
    textures_.Defer(ahead_);
    ahead_.clear();
  } else {
    textures_.Prepare({});
  }
  cameras_.clear();
  world.ForEachActive([&](Node& n) {
    if (auto* c = n.Get<Camera>(); c && c->enabled) cameras_.push_back(c);
  });
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  frame_.width = width;
  frame_.height = height;
  frame_.post = PostEffect();
  frame_.post.time = float(world.Time());
  frame_.post.overscan = LensOverscan(frame_.post.k);
  frame_.world.quads.clear();
  frame_.overlay.quads.clear();
  frame_.layered = false;
  frame_.layerBoxCount = 0;
  frame_.world.clear = true;
  frame_.overlay.clear = false;
  // The cameras that draw into the post effect's target, in depth order: a
  // later one draws on top, and one that clears its colour starts the
  // picture afresh (what the earlier ones drew is covered).
  bool anyWorld = false;
  for (Camera* c : cameras_) {
    if (!c->renderToTarget) continue;
    if (!anyWorld) {
      builder_.Build(world, *c, frame_.post.overscan, textures_, frame_.world);
      anyWorld = true;
      continue;
    }
    builder_.Build(world, *c, frame_.post.overscan, textures_, scratch_);
    if (scratch_.clear)
      std::swap(frame_.world, scratch_);
    else
      Append(scratch_, frame_.world);
  }
  if (!anyWorld) {
    frame_.post.k = 0;
    frame_.post.overscan = {1, 1};
  }
  // Every other camera draws into the overlay list, later cameras on top.
  bool firstOverlay = true;
  for (Camera* c : cameras_) {
    if (c->renderToTarget) continue;
    builder_.Build(world, *c, {1, 1}, textures_, scratch_);
    if (firstOverlay) {
      frame_.overlay.viewProj = scratch_.viewProj;
      frame_.overlay.clear = !anyWorld && scratch_.clear;
      frame_.overlay.clearColor = scratch_.clearColor;
      firstOverlay = false;
    }
    Append(scratch_, frame_.overlay);
  }
  // Quads that draw from one texture come together where nothing between
  // them on the screen is passed; three pixels keep quads apart (of the
  // target as asked for: the renderer may make it a little smaller).
  const Vec2 overscan = frame_.post.overscan;
  if (anyWorld)
    batches_.Apply(frame_.world, {6 / (float(width) * overscan.x), 6 / (float(height) * overscan.y)});
  batches_.Apply(frame_.overlay, {6 / float(width), 6 / float(height)});
  // After the reordering, in which nothing passes a quad over the whole
  // target: what is drawn over the layer stays over it.
  TrimFrame(frame_, [this](TextureId t) { return textures_.Opaque(t); });
  renderer_.Render(frame_);
  textures_.Collect();
}

}  // namespace eng
