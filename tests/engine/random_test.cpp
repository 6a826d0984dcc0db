#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace eng {
namespace {

TEST(Random, SameSeedSameSequenceOtherSeedDiffers) {
  Random a(42), b(42), c(43);
  std::vector<float> fa, fb, fc;
  for (int i = 0; i < 100; ++i) {
    fa.push_back(a.Value());
    fb.push_back(b.Value());
    fc.push_back(c.Value());
  }
  EXPECT_EQ(fa, fb);
  EXPECT_NE(fa, fc);

  // Reseeding restarts the sequence.
  a.Seed(42);
  EXPECT_EQ(a.Value(), fa[0]);
}

// Known outputs pin the generator and the mappings: a seeded run must give the
// same numbers on every platform and after every refactoring.
TEST(Random, FixedSeedGivesKnownNumbers) {
  Random r(1);
  EXPECT_EQ(r.NextU64(), 0xB3F2AF6D0FC710C5ull);
  EXPECT_EQ(r.NextU64(), 0x853B559647364CEAull);
  Random v(1);
  EXPECT_EQ(v.Value(), static_cast<float>(0xB3F2AFu) / 16777215.0f);
  Random i(2024);
  std::vector<int> draws;
  for (int k = 0; k < 8; ++k) draws.push_back(i.Range(0, 10));
  EXPECT_EQ(draws, (std::vector<int>{0, 7, 0, 1, 7, 2, 3, 2}));
}

TEST(Random, ZeroSeedWorks) {
  Random r(0);
  std::uint64_t first = r.NextU64();
  EXPECT_NE(first | r.NextU64(), 0u);
}

struct IntCase {
  int lo, hi;
  int expectMin, expectMax;  // inclusive bounds every draw must meet
};

TEST(Random, IntRangeStaysInsideAndExcludesUpperEnd) {
  const IntCase cases[] = {
      {0, 1, 0, 0},                              // one value
      {5, 5, 5, 5},                              // equal ends give the lower end
      {7, 3, 7, 7},                              // reversed ends also give the lower end
      {-3, 3, -3, 2},                            // negative lower end
      {0, 3, 0, 2},                              // the game's "element of a list of 3"
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // widest span must not overflow
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
  };
  Random r(7);
  for (const IntCase& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.lo, c.hi);
      ASSERT_GE(v, c.expectMin) << c.lo << ".." << c.hi;
      ASSERT_LE(v, c.expectMax) << c.lo << ".." << c.hi;
    }
  }
}

TEST(Random, IntRangeHitsEveryValueEvenly) {
  Random r(11);
  std::map<int, int> counts;
  const int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[r.Range(-2, 4)];
  ASSERT_EQ(counts.size(), 6u);
  EXPECT_EQ(counts.begin()->first, -2);
  EXPECT_EQ(counts.rbegin()->first, 3);
  for (auto [value, n] : counts) EXPECT_NEAR(n, kDraws / 6, kDraws / 60) << value;
}

TEST(Random, ValueIsInClosedUnitIntervalAndSpreads) {
  Random r(3);
  float lo = 1, hi = 0;
  int below = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    below += v < 0.5f;
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_NEAR(below, 50000, 1000);
}

struct FloatCase {
  float a, b;
};

TEST(Random, FloatRangeStaysBetweenEnds) {
  const FloatCase cases[] = {{0, 1}, {2, 2}, {-1, 1}, {5, -5}, {0.1f, 0.3f}, {-1e30f, 1e30f}, {1e-8f, 2e-8f}};
  Random r(5);
  for (const FloatCase& c : cases) {
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 5000; ++i) {
      float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
    }
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, GlobalInstanceIsSeedable) {
  GlobalRandom().Seed(99);
  float first = GlobalRandom().Value();
  GlobalRandom().Seed(99);
  EXPECT_EQ(GlobalRandom().Value(), first);
}

}  // namespace
}  // namespace eng

// A game launched without a seed must not replay the same nights every time.
TEST(Random, LaunchSeedsDifferFromLaunchToLaunch) {
  const std::uint64_t a = eng::DrawLaunchSeed();
  const std::uint64_t b = eng::DrawLaunchSeed();
  EXPECT_NE(a, b);
  EXPECT_NE(a, eng::Random::kDefaultSeed);
}
