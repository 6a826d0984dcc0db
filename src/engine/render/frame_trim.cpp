#include "engine/render/frame_trim.h"

#include <algorithm>
#include <cmath>

#include "engine/render/lens.h"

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

bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Adds to out the parts of p outside e (p itself when they do not overlap);
// the cuts lie on the edges of e, so on texel edges as these are.
void Subtract(const Box& p, const Box& e, std::vector<Box>& out) {
  if (!Overlap(p, e)) {
    out.push_back(p);
    return;
  }
  const double y0 = std::max(p.y0, e.y0), y1 = std::min(p.y1, e.y1);
  if (p.y0 < e.y0) out.push_back({p.x0, p.y0, p.x1, e.y0});
  if (p.y1 > e.y1) out.push_back({p.x0, e.y1, p.x1, p.y1});
  if (p.x0 < e.x0) out.push_back({p.x0, y0, e.x0, y1});
  if (p.x1 > e.x1) out.push_back({e.x1, y0, p.x1, y1});
}

// The boxes of the layer under quads [from, end) of the world list: their
// boxes on the target with a margin of two texels (so that the lens's
// filtered reads of them see the layer beneath), grown to whole texels, as
// at most kMaxLayerBoxes boxes apart from each other that cover them all
// (the layer must never be blended twice). False when there would be more
// or they would cover more than half the target: then the layer's own pass
// costs less.
bool MakeBoxes(FrameDraw& frame, std::size_t from, std::vector<Box>& apart) {
  const std::vector<DrawQuad>& quads = frame.world.quads;
  const double tw = std::max(1.0, std::round(double(frame.width) * frame.post.overscan.x));
  const double th = std::max(1.0, std::round(double(frame.height) * frame.post.overscan.y));
  const double mx = 2 / tw, my = 2 / th;
  static thread_local std::vector<Box> boxes, pending, next;
  boxes.clear();
  apart.clear();
  for (std::size_t i = from; i < quads.size(); ++i) {
    double x[4], y[4], w[4];
    Box b{0, 0, 1, 1};
    if (Project(quads[i], frame.world.viewProj, x, y, w)) {
      b = {1e9, 1e9, -1e9, -1e9};
      for (int k = 0; k < 4; ++k) b.Add({(x[k] + 1) / 2, (y[k] + 1) / 2, (x[k] + 1) / 2, (y[k] + 1) / 2});
      b = {std::max(0.0, std::floor((b.x0 - mx) * tw) / tw), std::max(0.0, std::floor((b.y0 - my) * th) / th),
           std::min(1.0, std::ceil((b.x1 + mx) * tw) / tw), std::min(1.0, std::ceil((b.y1 + my) * th) / th)};
    }
    if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;  // off the target
    // A text's glyphs come one after another: most join the last box, when
    // the two boxes together fill most of the box around them.
    if (!boxes.empty() && Overlap(boxes.back(), b)) {
      Box both = boxes.back();
      both.Add(b);
      if (both.Area() <= 1.25 * (boxes.back().Area() + b.Area())) {
        boxes.back() = both;
        continue;
      }
    }
    boxes.push_back(b);
  }
  // Boxes apart, each overlapping box cut into the parts outside those
  // before it: when that leaves few enough, they cover no more than needed.
  apart.clear();
  for (const Box& b : boxes) {
    pending.assign(1, b);
    for (std::size_t e = 0; e < apart.size() && !pending.empty(); ++e) {
      next.clear();
      for (const Box& p : pending) Subtract(p, apart[e], next);
      pending.swap(next);
    }
    apart.insert(apart.end(), pending.begin(), pending.end());
  }
  double apartArea = 0;
  for (const Box& b : apart) apartArea += b.Area();
  if (int(apart.size()) <= FrameDraw::kMaxLayerBoxes) return apartArea <= 0.5;
  // Else boxes that overlap become the box around them, until none do; then
  // the two whose joint box wastes least join, while there are too many.
  for (;;) {
    bool merged = false;
    for (std::size_t a = 0; a < boxes.size() && !merged; ++a)
      for (std::size_t c = a + 1; c < boxes.size() && !merged; ++c)
        if (Overlap(boxes[a], boxes[c])) {
          boxes[a].Add(boxes[c]);
          boxes.erase(boxes.begin() + std::ptrdiff_t(c));
          merged = true;
        }
    if (merged) continue;
    if (int(boxes.size()) <= FrameDraw::kMaxLayerBoxes) break;
    std::size_t ba = 0, bc = 1;
    double waste = 1e18;
    for (std::size_t a = 0; a < boxes.size(); ++a)
      for (std::size_t c = a + 1; c < boxes.size(); ++c) {
        Box both = boxes[a];
        both.Add(boxes[c]);
        double wst = both.Area() - boxes[a].Area() - boxes[c].Area();
        if (wst < waste) waste = wst, ba = a, bc = c;
      }
    boxes[ba].Add(boxes[bc]);
    boxes.erase(boxes.begin() + std::ptrdiff_t(bc));
  }
  double area = 0;
  for (const Box& b : boxes) area += b.Area();
  if (area > 0.5) return false;
  apart = boxes;
  return true;
}

// The lens reads the target within a band around its middle row that is
// narrowest at the middle column outdoors (k > 0) and at the sides in rooms
// (k < 0). Split into kSlabs columns, each column's band (in t, with a
// margin of two texels for the filtered reads) bounds what the frame needs
// drawn there.
constexpr int kSlabs = 16;
struct Reach {
  double x0[kSlabs], x1[kSlabs], y0[kSlabs], y1[kSlabs];  // per column; empty when x0 >= x1
};

// The lens's read at output point p, in target units t.
Vec2 ReadAt(Vec2 p, float k, Vec2 overscan) {
  Vec2 s = LensSample(p, k);
  return {(s.x - 0.5f) / overscan.x + 0.5f, (s.y - 0.5f) / overscan.y + 0.5f};
}

Reach LensReach(float k, Vec2 overscan, double tw, double th) {
  // Along the screen's top edge, the reads as a curve over t.x (the lens
  // keeps columns in order): the band of a column is the highest read over
  // it and just beyond it, mirrored about the middle row.
  constexpr int kSteps = 512;
  std::vector<Vec2> top(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) top[std::size_t(i)] = ReadAt({float(i) / kSteps, 1}, k, overscan);
  const double mx = 2 / tw, my = 2 / th;
  const double left = top.front().x - mx, right = top.back().x + mx;
  Reach r;
  for (int j = 0; j < kSlabs; ++j) {
    const double a = double(j) / kSlabs, b = double(j + 1) / kSlabs;
    r.x0[j] = std::max(a, left);
    r.x1[j] = std::min(b, right);
    double high = 0.5;
    for (int i = 0; i <= kSteps; ++i) {
      const Vec2 t = top[std::size_t(i)];
      if (t.x >= a - mx - 1.0 / kSteps && t.x <= b + mx + 1.0 / kSteps) high = std::max(high, double(t.y));
    }
    // The curve is sampled: a step's worth of its slope more covers what
    // lies between the samples.
    high += my + 2.0 / kSteps;
    r.y0[j] = std::max(0.0, 1 - high);
    r.y1[j] = std::min(1.0, high);
  }
  return r;
}

// Replaces the big quads of the world list that are rectangles on the
// target by their parts within the lens's reach, column by column. Pixels
// the lens never reads are left undrawn; the rest are drawn as before.
thread_local std::vector<Box> parts_;  // of one quad

void ClipToReach(FrameDraw& frame) {
  const float k = frame.post.k;
  const Vec2 o = frame.post.overscan;
  if (k == 0 || o.x <= 0 || o.y <= 0) return;
  const double tw = std::max(1.0, double(frame.width) * o.x), th = std::max(1.0, double(frame.height) * o.y);
  const Reach reach = LensReach(k, o, tw, th);
  std::vector<DrawQuad>& quads = frame.world.quads;
  // Two lists in turn, each keeping its room from frame to frame.
  static thread_local std::vector<DrawQuad> out;
  out.clear();
  std::size_t layerAt = frame.layerAt;
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const DrawQuad& q = quads[i];
    if (frame.layered && i == frame.layerAt) layerAt = out.size();
    double x[4], y[4], w[4];
    QuadParams p;
    // A rectangle up to far less than a pixel, so that its parts stay on it.
    auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
    bool rect = Project(q, frame.world.viewProj, x, y, w) && Params(q, frame.world.viewProj, p) &&
                ((same(x[0], x[3]) && same(y[0], y[1])) || (same(x[0], x[1]) && same(y[0], y[3])));
    Box b{(std::min({x[0], x[1], x[2], x[3]}) + 1) / 2, (std::min({y[0], y[1], y[2], y[3]}) + 1) / 2,
          (std::max({x[0], x[1], x[2], x[3]}) + 1) / 2, (std::max({y[0], y[1], y[2], y[3]}) + 1) / 2};
    // Small quads gain little for the parts they would become.
    if (!rect || b.Area() < 0.01) {
      out.push_back(q);
      continue;
    }
    // Neighbouring columns with the same band make one part.
    parts_.clear();
    for (int j = 0; j < kSlabs; ++j) {
      Box c{std::max(b.x0, reach.x0[j]), std::max(b.y0, reach.y0[j]), std::min(b.x1, reach.x1[j]),
            std::min(b.y1, reach.y1[j])};
      if (c.x0 >= c.x1 || c.y0 >= c.y1) continue;
      if (!parts_.empty() && parts_.back().x1 == c.x0 && parts_.back().y0 == c.y0 && parts_.back().y1 == c.y1)
        parts_.back().x1 = c.x1;
      else
        parts_.push_back(c);
    }
    const bool whole = parts_.size() == 1 && parts_[0].x0 == b.x0 && parts_[0].y0 == b.y0 &&
                       parts_[0].x1 == b.x1 && parts_[0].y1 == b.y1;
    if (whole) {
      out.push_back(q);
      continue;
    }
    for (const Box& c : parts_) out.push_back(Part(q, p, c));
  }
  if (frame.layered && frame.layerAt >= quads.size()) layerAt = out.size();
  quads.swap(out);
  frame.layerAt = layerAt;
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

namespace {

// The layer's boxes, found with it, for its parts once the list is cut.
thread_local std::vector<Box> layerBoxes_;
thread_local QuadParams layerParams_;

void FindLayer(FrameDraw& frame, const std::function<bool(TextureId)>& opaque) {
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
  if (frame.layered) return;
  float map[6];
  for (std::size_t i = quads.size(); i-- > 0;) {
    const DrawQuad& q = quads[i];
    if (q.material != QuadMaterial::Sprite || isOpaque(q) || !CoversClipSquare(q, viewProj) ||
        !LayerMap(q, viewProj, map) || !Params(q, viewProj, layerParams_))
      continue;
    if (!MakeBoxes(frame, i + 1, layerBoxes_)) return;
    frame.layer = q;
    frame.layered = true;
    frame.layerAt = i;
    frame.layerParts = 0;
    frame.layerBoxCount = int(layerBoxes_.size());
    for (std::size_t b = 0; b < layerBoxes_.size(); ++b) {
      const Box& x = layerBoxes_[b];
      const float box[4] = {float(x.x0), float(x.y0), float(x.x1), float(x.y1)};
      std::copy(box, box + 4, frame.layerBoxes[b]);
    }
    quads.erase(quads.begin() + std::ptrdiff_t(i));
    return;
  }
}

// The layer's parts in its boxes, where the layer was in the list.
void AddLayerParts(FrameDraw& frame) {
  if (!frame.layered || layerBoxes_.empty()) return;
  std::vector<DrawQuad>& quads = frame.world.quads;
  const std::size_t at = std::min(frame.layerAt, quads.size());
  quads.insert(quads.begin() + std::ptrdiff_t(at), layerBoxes_.size(), DrawQuad{});
  for (std::size_t b = 0; b < layerBoxes_.size(); ++b)
    quads[at + b] = Part(frame.layer, layerParams_, layerBoxes_[b]);
  frame.layerParts = layerBoxes_.size();
}

}  // namespace

void TrimFrame(FrameDraw& frame, const std::function<bool(TextureId)>& opaque) {
  layerBoxes_.clear();
  FindLayer(frame, opaque);
  ClipToReach(frame);
  AddLayerParts(frame);
}

}  // namespace eng
