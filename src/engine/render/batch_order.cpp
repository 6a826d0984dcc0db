/*
 * Reorders a draw list so quads sharing a texture and material sit together, without moving a quad
 * past one whose screen box comes near its own. Apply projects the quads to boxes, threads them
 * into runs through next_, then writes the runs out in turn. The member vectors are scratch space
 * reused between calls.
 */
#include "engine/render/batch_order.h"

#include <algorithm>
#include <limits>

namespace eng {

bool BatchOrder::Apart(const Box& a, const Box& b, Vec2 margin) {
  // Strict comparisons make touching boxes count as not apart, and an infinite box is apart from
  // nothing.
  return a.x1 + margin.x < b.x0 || b.x1 + margin.x < a.x0 || a.y1 + margin.y < b.y0 || b.y1 + margin.y < a.y0;
}

// Whether a quad with this box may not move past the run: one of the run's
// quads comes near it.
bool BatchOrder::Blocked(const Run& run, const Box& box, Vec2 margin) const {
  if (Apart(run.bounds, box, margin)) return false;
  for (unsigned q = run.first;; q = next_[q]) {
    if (!Apart(boxes_[q], box, margin)) return true;
    // The last quad's next_ entry is stale or unset, so stop before following it.
    if (q == run.last) return false;
  }
}

void BatchOrder::Apply(DrawList& list, Vec2 margin) {
  const std::size_t n = list.quads.size();
  if (n < 3) return;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float* m = list.viewProj.m;
  boxes_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Box b{kInf, kInf, -kInf, -kInf};
    for (const Vec3& p : list.quads[i].corner) {
      float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
      float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
      float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      if (!(w > 1e-6f)) {  // at or behind the eye (or not a number): all of the screen
        b = {-kInf, -kInf, kInf, kInf};
        break;
      }
      x /= w;
      y /= w;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    // NaN loses every min and max comparison, so a box with no usable x or y is still inverted
    // here.
    if (!(b.x0 <= b.x1 && b.y0 <= b.y1)) b = {-kInf, -kInf, kInf, kInf};
    boxes_[i] = b;
  }

  next_.resize(n);
  runs_.clear();
  bool moved = false;
  for (unsigned i = 0; i < n; ++i) {
    const DrawQuad& q = list.quads[i];
    const Box& box = boxes_[i];
    Run* join = nullptr;
    const std::size_t stop = runs_.size() > std::size_t(kReach) ? runs_.size() - kReach : 0;
    for (std::size_t r = runs_.size(); r-- > stop;) {
      Run& run = runs_[r];
      // Joining puts the quad after this run's own, so only the later runs must be clear. Textures
      // A, B, A with the third quad clear of B give order 0, 2, 1.
      if (run.texture == q.texture && run.material == q.material) {
        join = &run;
        break;
      }
      if (Blocked(run, box, margin)) break;
    }
    if (!join) {
      runs_.push_back({q.texture, q.material, box, i, i});
      continue;
    }
    // Joining the newest run keeps the original order.
    moved = moved || join != &runs_.back();
    next_[join->last] = i;
    join->last = i;
    join->bounds = {std::min(join->bounds.x0, box.x0), std::min(join->bounds.y0, box.y0),
                    std::max(join->bounds.x1, box.x1), std::max(join->bounds.y1, box.y1)};
  }
  if (!moved) return;
  out_.clear();
  out_.reserve(n);
  for (const Run& run : runs_)
    for (unsigned q = run.first;; q = next_[q]) {
      out_.push_back(list.quads[q]);
      if (q == run.last) break;
    }
  list.quads.swap(out_);
}

}  // namespace eng
