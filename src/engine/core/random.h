// The game's one source of random numbers. Our own generator (xoshiro256**
// seeded through splitmix64) and our own mapping to ranges, so a seed gives the
// same sequence on every compiler, library and platform.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x6E696768'7477'6174ull;

  explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
  float Value();
  // Uniform between a and b, both ends included; a > b is allowed.
  float Range(float a, float b);
  // Uniform integer in [lo, hi): hi is excluded; hi <= lo gives lo.
  int Range(int lo, int hi);

  std::uint64_t NextU64();

 private:
  std::uint64_t state_[4];
};

// The instance the game draws from; the command line's seed goes here.
Random& GlobalRandom();

// A seed that differs from launch to launch (the system's entropy, mixed with
// the clock where entropy is missing), for a game that is not asked to repeat
// a run: without it every launch would play the same "random" nights.
std::uint64_t DrawLaunchSeed();

}  // namespace eng
