// The shelf packer behind the texture cache's atlas pages: blocks inside the
// page and the row limit, never overlapping, and space that comes back when
// blocks are released in any order.
#include "engine/render/shelf_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace eng {
namespace {

// Strict comparisons let blocks share an edge: one at x = 0 with width 10 doesn't overlap one at x
// = 10.
bool Overlap(const PackedRect& a, const PackedRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

::testing::AssertionResult Disjoint(const std::vector<PackedRect>& live) {
  // Starting j at i + 1 tests each pair once and never a block against itself.
  for (std::size_t i = 0; i < live.size(); ++i)
    for (std::size_t j = i + 1; j < live.size(); ++j)
      if (Overlap(live[i], live[j]))
        return ::testing::AssertionFailure()
               << "blocks " << i << " (" << live[i].x << ", " << live[i].y << ", " << live[i].w << "x"
               << live[i].h << ") and " << j << " (" << live[j].x << ", " << live[j].y << ", " << live[j].w
               << "x" << live[j].h << ") overlap";
  return ::testing::AssertionSuccess();
}

TEST(ShelfPacker, FillsThePageWithoutOverlapInsideItsBoundsAndTheLimit) {
  struct Case {
    const char* name;
    int minSide, maxSide, limit;
    bool tallestFirst;
  };
  const Case cases[] = {
      {"mixed sizes as they come", 4, 300, 1024, false},
      {"mixed sizes tallest first", 4, 300, 1024, true},
      {"small blocks under a low limit", 1, 40, 200, false},
      {"blocks as wide as the page", 1024, 1024, 1024, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixed seed, renewed for each case, makes a failure repeatable and keeps the cases
    // independent of their order.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(c.minSide, c.maxSide);
    std::vector<PackedRect> wanted(400);
    for (PackedRect& r : wanted) r = {0, 0, side(rng), side(rng)};
    if (c.tallestFirst)
      std::sort(wanted.begin(), wanted.end(),
                [](const PackedRect& a, const PackedRect& b) { return a.h > b.h; });
    ShelfPacker packer(1024, 1024);
    std::vector<PackedRect> live;
    // Later divided by page width times the row limit, not by the whole page: the low-limit case
    // is judged over 1024 x 200. Sorted input must fill more, since neighbours on a shelf then
    // have similar heights.
    long area = 0;
    for (const PackedRect& want : wanted) {
      auto r = packer.Allocate(want.w, want.h, c.limit);
      // A refusal is no failure here. In the page-wide case the first block takes everything and
      // the other 399 are turned away.
      if (!r) continue;
      EXPECT_EQ(r->w, want.w);
      EXPECT_EQ(r->h, want.h);
      EXPECT_GE(r->x, 0);
      EXPECT_GE(r->y, 0);
      EXPECT_LE(r->x + r->w, 1024);
      EXPECT_LE(r->y + r->h, c.limit);
      live.push_back(*r);
      area += long(r->w) * r->h;
    }
    EXPECT_TRUE(Disjoint(live));
    EXPECT_LE(packer.UsedHeight(), c.limit);
    // Shelves are only worth having if they fill the page reasonably.
    EXPECT_GT(double(area) / (1024.0 * c.limit), c.tallestFirst ? 0.75 : 0.5);
  }
}

TEST(ShelfPacker, RefusesBlocksThatCannotFit) {
  ShelfPacker packer(256, 512);
  EXPECT_FALSE(packer.Allocate(257, 10, 512));
  EXPECT_FALSE(packer.Allocate(10, 513, 2048)) << "the limit is clamped to the page";
  EXPECT_FALSE(packer.Allocate(10, 101, 100));
  EXPECT_FALSE(packer.Allocate(0, 10, 512));
  // Needs the page still empty, so the refusals above must not have used up any space. It leaves
  // 512 - 400 = 112 rows, hence 113 is refused and 112 fits exactly.
  ASSERT_TRUE(packer.Allocate(256, 400, 512));
  EXPECT_FALSE(packer.Allocate(10, 113, 512));
  EXPECT_TRUE(packer.Allocate(10, 112, 512));
}

TEST(ShelfPacker, ReleasedSpaceIsReusedAndAnEmptyPageIsEmpty) {
  // Blocks come and go in random order; whatever holes that leaves, no two
  // blocks ever share a texel and all of the page comes back in the end.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> side(8, 200);
  ShelfPacker packer(1024, 1024);
  std::vector<PackedRect> live;
  int placed = 0;
  for (int round = 0; round < 2000; ++round) {
    // At most 31 blocks are live at once; below that, about one round in three releases. The empty
    // check also keeps the modulo below from dividing by zero.
    if (live.size() > 30 || (!live.empty() && rng() % 3 == 0)) {
      std::size_t i = rng() % live.size();
      // Release comes before the erase, after which index i would name another block or none.
      packer.Release(live[i]);
      live.erase(live.begin() + std::ptrdiff_t(i));
    } else if (auto r = packer.Allocate(side(rng), side(rng), 1024)) {
      live.push_back(*r);
      ++placed;
      ASSERT_TRUE(Disjoint(live)) << "after " << placed << " blocks";
    }
  }
  // Guards against an empty success: if most requests were refused, the overlap checks would prove
  // little.
  EXPECT_GT(placed, 1000);
  for (const PackedRect& r : live) packer.Release(r);
  EXPECT_TRUE(packer.Empty());
  EXPECT_EQ(packer.UsedHeight(), 0);
  // Only fits if the released shelves have joined back into one free stretch of 1024 rows.
  auto whole = packer.Allocate(1024, 1024, 1024);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->x, 0);
  EXPECT_EQ(whole->y, 0);
}

TEST(ShelfPacker, AnEmptiedShelfBetweenOthersTakesOtherHeights) {
  ShelfPacker packer(100, 300);
  auto top = packer.Allocate(100, 100, 300);
  auto middle = packer.Allocate(100, 100, 300);
  auto bottom = packer.Allocate(100, 100, 300);
  ASSERT_TRUE(top && middle && bottom);
  // Three full-width shelves of 100 rows use all 300, so even a small block is refused until one
  // is released.
  EXPECT_FALSE(packer.Allocate(10, 10, 300));
  packer.Release(*middle);
  // The middle shelf's rows now hold two shorter shelves.
  auto a = packer.Allocate(100, 60, 300);
  // 60 + 40 rows fill the 100-row gap exactly, so this succeeds only if the first block left the
  // rest of the gap usable.
  auto b = packer.Allocate(100, 40, 300);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(Disjoint({*top, *a, *b, *bottom}));
  // The four full-width blocks cover 100 + 60 + 40 + 100 rows, the whole page again.
  EXPECT_EQ(packer.UsedHeight(), 300);
}

}  // namespace
}  // namespace eng
