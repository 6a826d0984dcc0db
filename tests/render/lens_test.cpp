/*
 * Evaluates the lens mapping directly, with no renderer: points that must stay put, then values
 * worked by hand, then a grid sweep whose farthest samples are compared with the overscan for the
 * same k.
 */
#include "engine/render/lens.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Lens, CentreAndZeroStrengthLeavePointsInPlace) {
  for (float k : {-1.0f, 0.0f, 0.5f, 2.0f}) {
    Vec2 c = LensSample({0.5f, 0.5f}, k);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
  }
  for (Vec2 p : {Vec2{0, 0}, Vec2{0.2f, 0.9f}, Vec2{1, 0.3f}}) {
    Vec2 s = LensSample(p, 0);
    EXPECT_FLOAT_EQ(s.x, p.x);
    EXPECT_FLOAT_EQ(s.y, p.y);
  }
}

TEST(Lens, BendsByTheHorizontalDistanceOnly) {
  // u = -0.3, a = 1 + 0.5 * 0.09 = 1.045.
  Vec2 s = LensSample({0.2f, 0.9f}, 0.5f);
  EXPECT_NEAR(s.x, -0.3f * 1.045f + 0.5f, 1e-6f);
  EXPECT_NEAR(s.y, 0.4f * 1.045f * 1.045f + 0.5f, 1e-6f);
  // A room's negative k draws the edges in.
  Vec2 r = LensSample({1, 1}, -1);
  EXPECT_NEAR(r.x, 0.5f + 0.5f * 0.75f, 1e-6f);
  EXPECT_NEAR(r.y, 0.5f + 0.5f * 0.75f * 0.75f, 1e-6f);
}

TEST(Lens, OverscanCoversEverySampleAndNoMore) {
  for (float k : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(k);
    // Reach is in half-screens from the centre, the unit overscan scales. At k = 1 a corner has a
    // = 1.25, so it reaches 1.25 across and 1.25 * 1.25 = 1.5625 up.
    Vec2 o = LensOverscan(k);
    Vec2 reach{0, 0};
    for (int i = 0; i <= 40; ++i)
      for (int j = 0; j <= 40; ++j) {
        Vec2 s = LensSample({i / 40.0f, j / 40.0f}, k);
        reach.x = std::max(reach.x, std::abs(s.x - 0.5f) * 2);
        reach.y = std::max(reach.y, std::abs(s.y - 0.5f) * 2);
      }
    EXPECT_LE(reach.x, o.x + 1e-6f);
    EXPECT_LE(reach.y, o.y + 1e-6f);
    // A zero or negative k pushes no sample past the screen, so overscan must stay exactly 1.
    if (k > 0) {
      EXPECT_NEAR(reach.x, o.x, 1e-5f) << "the corners reach the target's edge";
      EXPECT_NEAR(reach.y, o.y, 1e-5f);
    } else {
      EXPECT_EQ(o.x, 1.0f);
      EXPECT_EQ(o.y, 1.0f);
    }
  }
}

}  // namespace
}  // namespace eng
