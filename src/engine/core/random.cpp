#include "engine/core/random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace eng {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // splitmix64 never yields four zero words in a row, so the state is valid
  // for every seed, zero included.
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::NextU64() {
  std::uint64_t* s = state_;
  const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

float Random::Value() {
  // 24 bits fit a float's mantissa exactly, and one IEEE division by 2^24 - 1
  // is exact-rounded everywhere, so 0 and 1 are both reachable and the result
  // is the same on every platform.
  constexpr std::uint32_t kMax = (1u << 24) - 1;
  auto bits = static_cast<std::uint32_t>(NextU64() >> 40);
  return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) {
  float t = Value();
  float v = a + (b - a) * t;
  // Rounding of b - a can step just past an end.
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The span fits 32 bits even for the widest int range. Lemire's
  // multiply-and-reject draws without modulo bias.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
  auto draw = [this] { return static_cast<std::uint32_t>(NextU64() >> 32); };
  std::uint64_t m = std::uint64_t{draw()} * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = std::uint64_t{draw()} * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(m >> 32));
}

Random& GlobalRandom() {
  static Random instance;
  return instance;
}

std::uint64_t DrawLaunchSeed() {
  std::uint64_t seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    seed ^= (std::uint64_t(device()) << 32) ^ device();
  } catch (...) {
    // No entropy source: the clocks alone still differ between launches.
  }
  return seed;
}

}  // namespace eng
