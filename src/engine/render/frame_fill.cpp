/*
 * Clips each quad in homogeneous coordinates against the eye plane and the four screen edges, then
 * takes the area of what is left after the divide by w. The sums are in screens, so world
 * fractions are scaled by the overscan area.
 */
#include "engine/render/frame_fill.h"

#include <cmath>
#include <vector>

namespace eng {
namespace {

struct Clip {
  double x, y, w;
};

// Keeps the part of polygon p where a*x + b*y + c*w >= 0.
std::vector<Clip> Cut(const std::vector<Clip>& p, double a, double b, double c) {
  std::vector<Clip> out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Clip& s = p[i];
    const Clip& e = p[(i + 1) % p.size()];
    double ds = a * s.x + b * s.y + c * s.w, de = a * e.x + b * e.y + c * e.w;
    if (ds >= 0) out.push_back(s);
    if ((ds >= 0) != (de >= 0)) {
      // The signs differ, so the divisor is never zero: ds 3 and de -1 cut at t 0.75. Cutting
      // before the divide by w keeps corners behind the eye from folding over.
      double t = ds / (ds - de);
      out.push_back({s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t, s.w + (e.w - s.w) * t});
    }
  }
  return out;
}

}  // namespace

double CoveredFraction(const DrawQuad& quad, const Mat4& m) {
  std::vector<Clip> p;
  for (const Vec3& v : quad.corner) {
    double x = double(m.at(0, 0)) * v.x + double(m.at(0, 1)) * v.y + double(m.at(0, 2)) * v.z + m.at(0, 3);
    double y = double(m.at(1, 0)) * v.x + double(m.at(1, 1)) * v.y + double(m.at(1, 2)) * v.z + m.at(1, 3);
    double w = double(m.at(3, 0)) * v.x + double(m.at(3, 1)) * v.y + double(m.at(3, 2)) * v.z + m.at(3, 3);
    p.push_back({x, y, w});
  }
  p = Cut(p, 0, 0, 1);  // w >= 0: in front of the eye
  p = Cut(p, 1, 0, 1);  // x >= -w
  p = Cut(p, -1, 0, 1);
  p = Cut(p, 0, 1, 1);
  p = Cut(p, 0, -1, 1);
  if (p.size() < 3) return 0;
  double area = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Clip& a = p[i];
    const Clip& b = p[(i + 1) % p.size()];
    // The cuts leave |x| and |y| at most w, so w 0 means the eye itself: the quad is seen edge-on
    // and covers nothing.
    if (a.w <= 0 || b.w <= 0) return 0;
    area += (a.x / a.w) * (b.y / b.w) - (b.x / b.w) * (a.y / a.w);
  }
  // Either winding counts. The full square sums to 8, which gives 1.
  return std::fabs(area) / 2 / 4;  // of the square's area 4
}

FrameFill MeasureFill(const FrameDraw& frame) {
  FrameFill f;
  if (frame.width <= 0 || frame.height <= 0) return f;
  const double target = double(frame.post.overscan.x) * double(frame.post.overscan.y);
  if (frame.world.clear) f.target = target;
  for (const DrawQuad& q : frame.world.quads) f.world += CoveredFraction(q, frame.world.viewProj) * target;
  f.post = 1;
  for (const DrawQuad& q : frame.overlay.quads) f.overlay += CoveredFraction(q, frame.overlay.viewProj);
  return f;
}

}  // namespace eng
