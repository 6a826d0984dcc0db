// The fill figure of a frame: quads' areas in the world target and on the
// screen, clipped at the edges, plus the target's clear and the post pass.
#include "engine/render/frame_fill.h"

#include <gtest/gtest.h>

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
  EXPECT_NEAR(fill.Total(), 2.25 * target + 1.25, 1e-9);
}

}  // namespace
}  // namespace eng
