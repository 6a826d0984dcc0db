// The fill figure of a frame: quads' areas in the world target and on the
// screen, clipped at the edges, plus the target's clear and the post pass.
#include "engine/render/frame_fill.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/draw_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// A quad from (x0, y0) to (x1, y1) in clip space through the identity.
DrawQuad Rect(float x0, float y0, float x1, float y1) {
  DrawQuad q;
  q.corner[0] = {x0, y0, 0};
  q.corner[1] = {x1, y0, 0};
  q.corner[2] = {x1, y1, 0};
  q.corner[3] = {x0, y1, 0};
  return q;
}

TEST(FrameFill, QuadsCountTheirAreaInsideTheTargetAndTheScreen) {
  const Mat4 identity;
  struct Case {
    DrawQuad quad;
    double fraction;
  } cases[] = {
      {Rect(-1, -1, 1, 1), 1.0},  // the whole square
      {Rect(-3, -3, 3, 3), 1.0},  // larger: clipped to it
      {Rect(0, -1, 5, 1), 0.5},   // half of it off the right edge
      {Rect(-0.5f, -0.5f, 0.5f, 0.5f), 0.25},
      {Rect(2, 2, 3, 3), 0.0},  // outside
  };
  for (const Case& c : cases) EXPECT_NEAR(CoveredFraction(c.quad, identity), c.fraction, 1e-9);

  FrameDraw frame;
  frame.width = 1920;
  frame.height = 1080;
  frame.post.overscan = {1.2f, 1.1f};
  frame.world.quads = {Rect(-1, -1, 1, 1), Rect(0, 0, 1, 1)};
  frame.overlay.quads = {Rect(-1, -1, 0, 0)};
  FrameFill fill = MeasureFill(frame);
  const double target = double(1.2f) * double(1.1f);
  EXPECT_NEAR(fill.target, target, 1e-9) << "the clear of a target larger than the screen";
  EXPECT_NEAR(fill.world, 1.25 * target, 1e-9);
  EXPECT_EQ(fill.post, 1);
  EXPECT_NEAR(fill.overlay, 0.25, 1e-9);
  EXPECT_NEAR(fill.Total(), 1.25 * target + 1.25, 1e-9) << "the clear, which runs no shader, kept apart";
}

// A hollow sprite, a frame whose middle is see-through, draws its four bands
// alone: the same texels where it draws, flipped or not, and only the bands'
// share of the fill.
TEST(FrameFill, AHollowSpriteDrawsItsBandsOnly) {
  for (bool flip : {false, true}) {
    World world;
    Node* eye = world.CreateNode("eye");
    eye->localPosition = {0, 0, -10};
    auto* cam = eye->Add<Camera>();
    cam->aspect = 1;
    Node* frame = world.CreateNode("frame");
    auto* s = frame->Add<Sprite>();
    auto picture = std::make_shared<Image>();
    picture->width = 40;
    picture->height = 20;
    picture->rgba.assign(40 * 20 * 4, 255);
    s->picture = picture;
    s->hasSize = true;
    s->size = {4, 2};
    s->flipX = s->flipY = flip;
    std::unique_ptr<Renderer> r = MakeNullRenderer();
    TextureCache textures(*r);
    DrawBuilder builder;
    DrawList whole, bands;
    builder.Build(world, *cam, {1, 1}, textures, whole);
    s->hollow = {0.25f, 0.1f};
    builder.Build(world, *cam, {1, 1}, textures, bands);
    ASSERT_EQ(whole.quads.size(), 1u);
    ASSERT_EQ(bands.quads.size(), 4u);
    double all = CoveredFraction(whole.quads[0], whole.viewProj), drawn = 0;
    for (const DrawQuad& q : bands.quads) drawn += CoveredFraction(q, bands.viewProj);
    EXPECT_NEAR(drawn / all, 1 - 0.5 * 0.8, 1e-4) << "the middle half across, 0.8 up, is left out";
    // Every band's corners show the texel the whole quad shows at that point.
    const DrawQuad& w = whole.quads[0];
    auto uvAt = [&](Vec3 p) {
      float fx = (p.x - w.corner[0].x) / (w.corner[1].x - w.corner[0].x);
      float fy = (p.y - w.corner[0].y) / (w.corner[3].y - w.corner[0].y);
      return Vec2{w.uv[0].x + fx * (w.uv[1].x - w.uv[0].x), w.uv[0].y + fy * (w.uv[3].y - w.uv[0].y)};
    };
    for (const DrawQuad& q : bands.quads)
      for (int k = 0; k < 4; ++k) {
        Vec2 want = uvAt(q.corner[k]);
        EXPECT_NEAR(q.uv[k].x, want.x, 1e-5) << "flip " << flip;
        EXPECT_NEAR(q.uv[k].y, want.y, 1e-5) << "flip " << flip;
      }
  }
}

}  // namespace
}  // namespace eng
