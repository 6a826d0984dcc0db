// A test suite on one offscreen OpenGL ES 2 context; its tests are skipped
// where no context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/platform.h"
#include "render/render_test_scene.h"

namespace eng::test {

class OffscreenTest : public ::testing::Test {
 protected:
  // One context for the suite: making one costs far more than the tests.
  static void SetUpTestSuite() { renderer_ = MakeOffscreenRenderer(160, 90).release(); }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL ES 2 context";
  }
  void TearDown() override {
    if (!renderer_) return;
    for (TextureId id : made_) renderer_->DestroyTexture(id);
  }

  TextureId Texture(int w, int h, const std::vector<std::uint8_t>& rgba, bool smooth = false) {
    TextureId id = renderer_->CreateTexture(w, h, rgba.data(), smooth);
    made_.push_back(id);
    return id;
  }
  TextureId Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Texture(1, 1, {r, g, b, a});
  }

  static FrameDraw Frame(int w, int h, PostSettings post = NeutralPost()) {
    FrameDraw f;
    f.width = w;
    f.height = h;
    f.post = post;
    f.world.viewProj = ViewportProjection(post.overscan);
    f.world.clearColor = {0, 0, 0, 1};
    f.overlay.viewProj = ViewportProjection();
    f.overlay.clear = false;
    return f;
  }
  Image Draw(const FrameDraw& f) {
    renderer_->Render(f);
    Image image;
    EXPECT_TRUE(image.Read(*renderer_));
    EXPECT_EQ(image.width, f.width);
    EXPECT_EQ(image.height, f.height);
    return image;
  }

  static inline Renderer* renderer_ = nullptr;
  std::vector<TextureId> made_;
};

}  // namespace eng::test
