#include "engine/render/frame_trim.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The renderers send colours as bytes, rounded to the nearest.
bool Invisible(const DrawQuad& q) { return q.color.a * 255.0f + 0.5f < 1.0f; }
bool FullAlpha(const DrawQuad& q) { return q.color.a * 255.0f + 0.5f >= 255.0f; }

void DropInvisible(DrawList& list) {
  list.quads.erase(std::remove_if(list.quads.begin(), list.quads.end(), Invisible), list.quads.end());
}

// The corners through viewProj on the clip plane; false when one lies at or
// behind the eye.
bool Project(const DrawQuad& quad, const Mat4& m, double x[4], double y[4], double w[4]) {
  for (int i = 0; i < 4; ++i) {
    const Vec3& v = quad.corner[i];
    w[i] = double(m.at(3, 0)) * v.x + double(m.at(3, 1)) * v.y + double(m.at(3, 2)) * v.z + m.at(3, 3);
    if (w[i] <= 0) return false;
    x[i] =
        (double(m.at(0, 0)) * v.x + double(m.at(0, 1)) * v.y + double(m.at(0, 2)) * v.z + m.at(0, 3)) / w[i];
    y[i] =
        (double(m.at(1, 0)) * v.x + double(m.at(1, 1)) * v.y + double(m.at(1, 2)) * v.z + m.at(1, 3)) / w[i];
  }
  return true;
}

}  // namespace

bool CoversClipSquare(const DrawQuad& quad, const Mat4& m) {
  double x[4], y[4], w[4];
  if (!Project(quad, m, x, y, w)) return false;
  // The quad as a convex polygon either way round: every corner of the
  // square lies on the inner side of each of its edges, or a hair outside
  // (far less than a pixel: no pixel centre lies there).
  double area = 0;
  for (int i = 0; i < 4; ++i) area += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
  if (std::fabs(area) < 1e-12) return false;
  const double sign = area > 0 ? 1 : -1;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    const double len = std::hypot(x[j] - x[i], y[j] - y[i]);
    for (double cx : {-1.0, 1.0})
      for (double cy : {-1.0, 1.0}) {
        double cross = (x[j] - x[i]) * (cy - y[i]) - (y[j] - y[i]) * (cx - x[i]);
        if (sign * cross < -1e-6 * len) return false;
      }
  }
  return true;
}

namespace {

// Where a point t of the target lies on a quad flat on the screen: corner 0
// plus s times the edge to corner 1 plus r times the edge to corner 3, each
// an affine function of t (coefficients of t.x, t.y and 1).
struct QuadParams {
  double s[3], r[3];
  double S(double tx, double ty) const { return s[0] * tx + s[1] * ty + s[2]; }
  double R(double tx, double ty) const { return r[0] * tx + r[1] * ty + r[2]; }
};

bool Params(const DrawQuad& quad, const Mat4& m, QuadParams& p) {
  double x[4], y[4], w[4];
  if (!Project(quad, m, x, y, w)) return false;
  auto near = [](double a, double b, double scale) { return std::fabs(a - b) <= 1e-5 * scale; };
  for (int i = 1; i < 4; ++i)
    if (!near(w[i], w[0], w[0])) return false;
  if (!near(x[0] + x[2], x[1] + x[3], 1) || !near(y[0] + y[2], y[1] + y[3], 1)) return false;
  // The point 2 t - 1 of the clip square is corner 0 plus s e1 plus r e2.
  const double e1x = x[1] - x[0], e1y = y[1] - y[0], e2x = x[3] - x[0], e2y = y[3] - y[0];
  const double det = e1x * e2y - e1y * e2x;
  if (std::fabs(det) < 1e-12) return false;
  const double dx = -1 - x[0], dy = -1 - y[0];  // from corner 0 at t = 0
  p = {{2 * e2y / det, -2 * e2x / det, (dx * e2y - dy * e2x) / det},
       {-2 * e1y / det, 2 * e1x / det, (e1x * dy - e1y * dx) / det}};
  return true;
}

// A rectangle of the target, in t.
struct Box {
  double x0, y0, x1, y1;
  bool Near(const Box& o, double gx, double gy) const {
    return x0 <= o.x1 + gx && o.x0 <= x1 + gx && y0 <= o.y1 + gy && o.y0 <= y1 + gy;
  }
  void Add(const Box& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
  double Area() const { return (x1 - x0) * (y1 - y0); }
};

// The part of the quad over box b of the target.
DrawQuad Part(const DrawQuad& q, const QuadParams& p, const Box& b) {
  DrawQuad out = q;
  const double tx[4] = {b.x0, b.x1, b.x1, b.x0}, ty[4] = {b.y0, b.y0, b.y1, b.y1};
  for (int k = 0; k < 4; ++k) {
    const double s = p.S(tx[k], ty[k]), r = p.R(tx[k], ty[k]);
    const Vec3 c0 = q.corner[0], e1 = q.corner[1] - q.corner[0], e2 = q.corner[3] - q.corner[0];
    out.corner[k] = {float(c0.x + s * e1.x + r * e2.x), float(c0.y + s * e1.y + r * e2.y),
                     float(c0.z + s * e1.z + r * e2.z)};
    const Vec2 u0 = q.uv[0], f1 = q.uv[1] - q.uv[0], f2 = q.uv[3] - q.uv[0];
    out.uv[k] = {float(u0.x + s * f1.x + r * f2.x), float(u0.y + s * f1.y + r * f2.y)};
  }
  return out;
}

// The patches of the layer under quads [from, end) of the world list: their
// boxes on the target with a margin of two texels (so that the lens's
// filtered reads of them see the layer beneath), merged until they are apart.
// False when they would cover more than half the target: then a pass of
// the layer over the target costs less.
bool MakePatches(FrameDraw& frame, std::size_t from, const QuadParams& layer) {
  const std::vector<DrawQuad>& quads = frame.world.quads;
  const double tw = std::max(1.0, double(frame.width) * frame.post.overscan.x);
  const double th = std::max(1.0, double(frame.height) * frame.post.overscan.y);
  const double mx = 2 / tw, my = 2 / th;
  std::vector<Box> boxes;
  for (std::size_t i = from; i < quads.size(); ++i) {
    double x[4], y[4], w[4];
    Box b{0, 0, 1, 1};
    if (Project(quads[i], frame.world.viewProj, x, y, w)) {
      b = {1e9, 1e9, -1e9, -1e9};
      for (int k = 0; k < 4; ++k) b.Add({(x[k] + 1) / 2, (y[k] + 1) / 2, (x[k] + 1) / 2, (y[k] + 1) / 2});
      b = {std::max(0.0, b.x0 - mx), std::max(0.0, b.y0 - my), std::min(1.0, b.x1 + mx),
           std::min(1.0, b.y1 + my)};
    }
    if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;  // off the target
    // A text's glyphs come one after another: most join the last box.
    if (!boxes.empty() && boxes.back().Near(b, mx, my))
      boxes.back().Add(b);
    else
      boxes.push_back(b);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size();)
        if (boxes[i].Near(boxes[j], mx, my)) {
          boxes[i].Add(boxes[j]);
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
        } else {
          ++j;
        }
  }
  double area = 0;
  for (const Box& b : boxes) area += b.Area();
  if (area > 0.5) return false;
  for (const Box& b : boxes) frame.layerPatches.push_back(Part(frame.layer, layer, b));
  return true;
}

}  // namespace

bool LayerMap(const DrawQuad& quad, const Mat4& m, float map[6]) {
  QuadParams p;
  if (!Params(quad, m, p)) return false;
  const Vec2* uv = quad.uv;
  if (std::fabs(uv[0].x + uv[2].x - uv[1].x - uv[3].x) > 1e-5 ||
      std::fabs(uv[0].y + uv[2].y - uv[1].y - uv[3].y) > 1e-5)
    return false;
  const double au = uv[1].x - uv[0].x, bu = uv[3].x - uv[0].x;
  const double av = uv[1].y - uv[0].y, bv = uv[3].y - uv[0].y;
  for (int k = 0; k < 3; ++k) {
    map[k] = float(au * p.s[k] + bu * p.r[k] + (k == 2 ? uv[0].x : 0));
    map[3 + k] = float(av * p.s[k] + bv * p.r[k] + (k == 2 ? uv[0].y : 0));
  }
  return true;
}

void TrimFrame(FrameDraw& frame, const std::function<bool(TextureId)>& opaque) {
  DropInvisible(frame.world);
  DropInvisible(frame.overlay);
  std::vector<DrawQuad>& quads = frame.world.quads;
  const Mat4& viewProj = frame.world.viewProj;
  auto isOpaque = [&](const DrawQuad& q) {
    return q.material == QuadMaterial::Sprite && FullAlpha(q) && (q.texture == 0 || opaque(q.texture));
  };
  for (std::size_t i = quads.size(); i-- > 0;) {
    if (!isOpaque(quads[i]) || !CoversClipSquare(quads[i], viewProj)) continue;
    quads.erase(quads.begin(), quads.begin() + std::ptrdiff_t(i));
    break;
  }
  // The layer needs the clear: the target's alpha starts at zero and keeps
  // where the patches are.
  if (frame.layered || !frame.world.clear) return;
  float map[6];
  QuadParams params;
  for (std::size_t i = quads.size(); i-- > 0;) {
    const DrawQuad& q = quads[i];
    if (q.material != QuadMaterial::Sprite || isOpaque(q) || !CoversClipSquare(q, viewProj) ||
        !LayerMap(q, viewProj, map) || !Params(q, viewProj, params))
      continue;
    frame.layer = q;
    frame.layerPatches.clear();
    if (!MakePatches(frame, i + 1, params)) {
      frame.layerPatches.clear();
      return;
    }
    frame.layered = true;
    frame.layerAt = i;
    quads.erase(quads.begin() + std::ptrdiff_t(i));
    return;
  }
}

}  // namespace eng
