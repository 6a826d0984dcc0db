/*
 * Checks how the glyph atlas hands out rectangles and how it grows. One test fills an atlas with
 * random sizes until a request fails, then compares the rectangles pairwise; the other writes a
 * pattern, forces a growth and reads the pattern back at the same texel position.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/text/glyph_atlas.h"

namespace eng {
namespace {

// Edges that merely touch do not count: a rectangle ending at x = 10 and one starting at 10 are
// neighbours.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(TextAtlas, PacksWithoutOverlapAndGrowsToItsLimit) {
  GlyphAtlas atlas(64, 512);
  // The fixed seed repeats the same sizes on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(4, 60);
  std::vector<AtlasRect> rects;
  for (;;) {
    AtlasRect r;
    if (!atlas.Allocate(side(rng), side(rng), r)) break;
    rects.push_back(r);
  }
  EXPECT_EQ(atlas.Width(), 512);
  EXPECT_EQ(atlas.Height(), 512);
  EXPECT_GT(rects.size(), 100u);  // the full atlas is well used, not abandoned early
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const AtlasRect& r = rects[i];
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 512 && r.y + r.height <= 512) << i;
    for (std::size_t j = 0; j < i; ++j) ASSERT_FALSE(Overlap(r, rects[j])) << i << " and " << j;
  }
  AtlasRect r;
  EXPECT_FALSE(atlas.Allocate(513, 1, r));
  EXPECT_FALSE(atlas.Allocate(0, 5, r));
}

TEST(TextAtlas, GrowingKeepsPixelsWhereTheyWere) {
  GlyphAtlas atlas(16, 64);
  const std::uint32_t generation = atlas.Generation();
  AtlasRect first;
  ASSERT_TRUE(atlas.Allocate(10, 10, first));
  std::vector<std::uint8_t> coverage(100);
  // Gives the odd values 1 to 199: all different, so a shifted row or column shows, and none zero,
  // the value of unwritten coverage.
  for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<std::uint8_t>(i * 2 + 1);
  const std::uint32_t version = atlas.Version();
  atlas.Write(first, coverage.data(), 10);
  EXPECT_GT(atlas.Version(), version);

  AtlasRect second;
  ASSERT_TRUE(atlas.Allocate(30, 30, second));
  EXPECT_GT(atlas.Generation(), generation);
  EXPECT_GE(atlas.Width(), 32);
  EXPECT_FALSE(Overlap(first, second));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const std::uint8_t* texel =
          &atlas.Pixels()[(static_cast<std::size_t>(first.y + y) * atlas.Width() + first.x + x) * 4];
      ASSERT_EQ(texel[3], coverage[static_cast<std::size_t>(y) * 10 + x]);
      ASSERT_EQ(texel[0], 255);  // colour stays white under the coverage
    }
  // Texels nobody wrote are transparent white, so filtering never darkens an edge.
  const std::uint8_t* corner = &atlas.Pixels()[atlas.Pixels().size() - 4];
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(corner[3], 0);
}

}  // namespace
}  // namespace eng
