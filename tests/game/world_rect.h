// The rectangle a node's local box covers in the world, for tests that check
// what stands over what.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game::testing {

struct WorldRect {
  float x0, y0, x1, y1;
  bool Overlaps(const WorldRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The bounds of the local rectangle (x0, y0)-(x1, y1) after the node's world transform.
inline WorldRect WorldRectOf(const eng::Node* n, float x0, float y0, float x1, float y1) {
  WorldRect r{1e9f, 1e9f, -1e9f, -1e9f};
  eng::Mat4 m = n->WorldMatrix();
  for (float x : {x0, x1})
    for (float y : {y0, y1}) {
      eng::Vec3 p = m.TransformPoint({x, y, 0});
      r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y);
      r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
    }
  return r;
}

}  // namespace game::testing
