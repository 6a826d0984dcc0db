/*
 * Draws a frame in stages: the world's quads go into an offscreen target, the post pass samples
 * that target onto the screen, and the overlay's quads go on top. One quad batcher and one texture
 * table serve both lists. If the target cannot be made, the world is drawn straight to the screen.
 * The renderer is built either in one step, or through a start object whose Finish must succeed
 * before frames are drawn.
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/frame_trim.h"
#include "engine/render/gl/gl_post_pass.h"
#include "engine/render/gl/gl_quad_batcher.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_texture_table.h"

namespace eng {
namespace {

// Phones with OpenGL ES 2 are not trusted with larger targets.
constexpr int kMaxTargetSide = 2048;

class GlRenderer final : public Renderer {
 public:
  GlRenderer(const GlRendererOptions& options, bool defer)
      : options_(options), batcher_(defer), post_(defer) {
    GLint maxTexture = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The screen may be as large as both textures and viewports allow, while the world target is
    // capped further: with limits of 4096, maxSide_ is 4096 and targetCap_ 2048.
    maxSide_ = std::min({int(maxTexture), int(maxViewport[0]), int(maxViewport[1])});
    targetCap_ = std::min(kMaxTargetSide, maxSide_);
  }

  bool ShadersDone() const { return batcher_.Done() && post_.Done(); }
  void FinishShaders() {
    batcher_.Finish();
    post_.Finish();
  }

  // Logs both failures before answering, so one does not hide the other. With deferred shaders it
  // is false until FinishShaders has run, as the batcher has no programs before that.
  bool Ok() const {
    if (!batcher_.Ok()) Logf("gl renderer: quad shader: %s", batcher_.Error().c_str());
    if (!post_.Ok()) Logf("gl renderer: post shader: %s", post_.Error().c_str());
    return batcher_.Ok() && post_.Ok();
  }

  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool smooth) override {
    return textures_.Create(width, height, rgba, smooth);
  }
  TextureId CreateClearTexture(int width, int height, bool smooth) override {
    return textures_.CreateClear(width, height, smooth);
  }
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) override {
    return textures_.Update(id, x, y, w, h, rgba);
  }
  void DestroyTexture(TextureId id) override { textures_.Destroy(id); }

  void Render(const FrameDraw& frame) override {
    // Reset ahead of the early returns, so a skipped frame reports no draws.
    stats_ = {};
    int width = std::min(frame.width, maxSide_), height = std::min(frame.height, maxSide_);
    if (width <= 0 || height <= 0) return;
    if (options_.ownScreen && !screen_.EnsureSize(width, height)) return;
    width_ = width;
    height_ = height;
    // Quads cover one another in list order, so depth and culling stay out of it. A scissor would
    // also cut glClear.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    Vec2 overscan = frame.post.overscan;
    // The target is larger than the screen by the overscan, within 1 to targetCap_ a side. A 1080
    // x 1920 frame with overscan (1.1, 1.21) asks for 1188 x 2323 and gets 1188 x 2048.
    int targetWidth = std::clamp(int(std::lround(width * std::max(overscan.x, 1e-3f))), 1, targetCap_);
    int targetHeight = std::clamp(int(std::lround(height * std::max(overscan.y, 1e-3f))), 1, targetCap_);
    if (target_.EnsureSize(targetWidth, targetHeight)) {
      target_.Bind();
      DrawQuads(frame.world);
      BindScreen();
      post_.Draw(target_.Texture(), target_.Width(), target_.Height(), Layer(frame), frame.post, width,
                 height);
      ++stats_.drawCalls;
    } else {
      // Without a target the world still shows, only without the post look.
      BindScreen();
      // The layer where it was, in place of its parts.
      if (frame.layered) {
        const std::vector<DrawQuad>& quads = frame.world.quads;
        const std::size_t at = std::min(frame.layerAt, quads.size());
        // The quads from at up to rest are the layer's parts. With 10 quads, layerAt 3 and
        // layerParts 4, the list becomes quads 0 to 2, the layer, then 7 to 9. Both ends are
        // clamped to the list's size.
        const std::size_t rest = std::min(at + frame.layerParts, quads.size());
        part_.viewProj = frame.world.viewProj;
        part_.clear = frame.world.clear;
        part_.clearColor = frame.world.clearColor;
        part_.quads.assign(quads.begin(), quads.begin() + std::ptrdiff_t(at));
        part_.quads.push_back(frame.layer);
        part_.quads.insert(part_.quads.end(), quads.begin() + std::ptrdiff_t(rest), quads.end());
        DrawQuads(part_);
      } else {
        DrawQuads(frame.world);
      }
    }
    // Drawn after the post pass, so the lens leaves it alone. A clear asked for by this list would
    // wipe the world beneath it.
    DrawQuads(frame.overlay);
  }

  // Uses the size of the last drawn frame, and returns false when there has been none.
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
    width = width_;
    height = height_;
    if (width <= 0 || height <= 0) return false;
    BindScreen();
    std::size_t row = std::size_t(width) * 4;
    rgba.resize(row * std::size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL reads from the bottom up.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
      std::uint8_t* top = &rgba[std::size_t(y) * row];
      std::uint8_t* bottom = &rgba[std::size_t(height - 1 - y) * row];
      std::memcpy(swap.data(), top, row);
      std::memcpy(top, bottom, row);
      std::memcpy(bottom, swap.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
  }

  // Texture bytes are counted when asked, so they include textures made or destroyed since the
  // last frame.
  RenderStats LastStats() const override {
    RenderStats s = stats_;
    s.textureBytes = textures_.Bytes();
    return s;
  }

 private:
  // Also restores the screen's viewport, which binding the world target has changed.
  void BindScreen() {
    if (options_.ownScreen) {
      screen_.Bind();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, width_, height_);
    }
  }

  // The frame's layer for the post pass, its colour rounded to bytes and
  // premultiplied as the quad batcher's vertices have it.
  gl::PostPass::Layer Layer(const FrameDraw& frame) const {
    gl::PostPass::Layer layer;
    // Id 0 looks up the white texel, so there is a texture to bind even without a layer.
    layer.texture = textures_.Lookup(frame.layered ? frame.layer.texture : 0).name;
    if (!frame.layered || !LayerMap(frame.layer, frame.world.viewProj, layer.map)) return layer;
    // Matches the batcher's rounding: 0.5 becomes 128 / 255, about 0.502. Without it the layer's
    // colour could differ slightly from the same quad drawn by the batcher.
    auto byte = [](float v) { return std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) / 255.0f; };
    const Color& c = frame.layer.color;
    const float a = byte(c.a);
    layer.color[0] = byte(c.r) * a;
    layer.color[1] = byte(c.g) * a;
    layer.color[2] = byte(c.b) * a;
    layer.color[3] = a;
    layer.boxCount = std::min(frame.layerBoxCount, FrameDraw::kMaxLayerBoxes);
    for (int b = 0; b < layer.boxCount; ++b)
      for (int k = 0; k < 4; ++k) layer.boxes[b * 4 + k] = frame.layerBoxes[b][k];
    return layer;
  }

  // Draws into whatever framebuffer is bound. The clear happens here because the batcher returns
  // at once on an empty list, which may still ask for one.
  void DrawQuads(const DrawList& list) {
    if (list.clear) {
      glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    batcher_.Draw(list, textures_, stats_);
  }

  GlRendererOptions options_;
  gl::TextureTable textures_;
  gl::QuadBatcher batcher_;
  gl::PostPass post_;
  gl::RenderTarget target_, screen_;
  DrawList part_;  // a part of the world list
  RenderStats stats_;
  int maxSide_ = 0, targetCap_ = 0;
  int width_ = 0, height_ = 0;  // of the last frame
};

}  // namespace

std::unique_ptr<Renderer> MakeGlRenderer(const GlRendererOptions& options) {
  auto renderer = std::make_unique<GlRenderer>(options, false);
  if (!renderer->Ok()) return nullptr;
  return renderer;
}

namespace {
// Owns the renderer throughout, so the reference from Get is valid only while this object lives.
class Start final : public GlRendererStart {
 public:
  explicit Start(const GlRendererOptions& options) : renderer_(std::make_unique<GlRenderer>(options, true)) {}
  Renderer& Get() override { return *renderer_; }
  bool Done() override { return renderer_->ShadersDone(); }
  bool Finish() override {
    renderer_->FinishShaders();
    return renderer_->Ok();
  }

 private:
  std::unique_ptr<GlRenderer> renderer_;
};
}  // namespace

std::unique_ptr<GlRendererStart> StartGlRenderer(const GlRendererOptions& options) {
  return std::make_unique<Start>(options);
}

}  // namespace eng
