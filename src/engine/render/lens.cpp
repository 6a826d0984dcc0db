#include "engine/render/lens.h"

#include <algorithm>

namespace eng {

Vec2 LensSample(Vec2 p, float k) {
  float u = p.x - 0.5f;
  float a = 1.0f + k * u * u;
  return {u * a + 0.5f, (p.y - 0.5f) * a * a + 0.5f};
}

Vec2 LensOverscan(float k) {
  if (k <= 0) return {1, 1};
  // At a corner u = +-0.5, so a = 1 + k / 4 and the sample lies a (or a^2)
  // half-widths from the centre.
  float a = 1.0f + k * 0.25f;
  return {a, a * a};
}

float LensStretch(Vec2 p, float k) {
  float u = p.x - 0.5f, a = 1 + k * u * u;
  return std::max({1 + 3 * k * u * u, a * a, 0.05f});
}

}  // namespace eng
