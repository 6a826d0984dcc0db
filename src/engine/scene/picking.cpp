#include "engine/scene/picking.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::optional<RayHit> RaycastBox(const HitBox& box, Vec3 origin, Vec3 dir) {
  Node* n = box.GetNode();
  Mat4 m = n->WorldMatrix();
  Mat4 inv = m.Inverse();
  // Intersect in the node's local space, where the box lies in the z = 0 plane.
  Vec3 o = inv.TransformPoint(origin);
  Vec3 e = inv.TransformPoint(origin + dir) - o;
  if (std::fabs(e.z) < 1e-12f) return std::nullopt;
  float s = -o.z / e.z;
  if (s < 0) return std::nullopt;
  Vec3 p = o + e * s;
  if (std::fabs(p.x - box.offset.x) > box.size.x * 0.5f || std::fabs(p.y - box.offset.y) > box.size.y * 0.5f)
    return std::nullopt;
  Vec3 wp = m.TransformPoint(p);
  return RayHit{n, const_cast<HitBox*>(&box), (wp - origin).Length(), wp};
}

std::vector<RayHit> RaycastAll(const World& world, const RayQuery& q) {
  std::vector<RayHit> hits;
  if (q.layer && *q.layer == Layer::Unknown) return hits;
  world.ForEachActive([&](Node& n) {
    if (q.layer && n.GetLayer() != *q.layer) return;
    for (auto& c : n.Components()) {
      auto* box = As<HitBox>(c.get());
      if (!box || !box->enabled || (box->trigger && !q.includeTriggers)) continue;
      if (auto h = RaycastBox(*box, q.origin, q.dir)) hits.push_back(*h);
    }
  });
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace eng

namespace eng {
int PickScore(const Node& node) {
  int score = 0;
  for (const Node* n = &node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* g = As<SortGroup>(c.get())) score += g->order;
  if (auto* s = node.Get<Sprite>()) score += s->order;
  return score;
}

Node* PickTop(const std::vector<RayHit>& hits) {
  Node* best = nullptr;
  int bestScore = 0;
  for (const RayHit& h : hits) {
    int s = PickScore(*h.node);
    if (s >= bestScore) {
      best = h.node;
      bestScore = s;
    }
  }
  return best;
}
}  // namespace eng
