// Measuring recorded tones: frequency by zero crossings, level by RMS.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace eng::test {

// Frequency of a clean tone, from the span between its first and last zero
// crossing so that partial periods at the ends do not bias it. 0 when the
// samples hold fewer than two crossings.
inline double ZeroCrossingHz(const std::vector<float>& samples, std::size_t begin, std::size_t end,
                             int sampleRate) {
  std::size_t first = 0;
  std::size_t last = 0;
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end && i < samples.size(); ++i) {
    if ((samples[i - 1] < 0.0f) == (samples[i] < 0.0f)) continue;
    if (crossings == 0) first = i;
    last = i;
    ++crossings;
  }
  if (crossings < 2) return 0.0;
  const double seconds = double(last - first) / sampleRate;
  return (crossings - 1) / (2.0 * seconds);
}

inline double Rms(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = begin; i < end && i < samples.size(); ++i, ++n) sum += double(samples[i]) * samples[i];
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace eng::test
