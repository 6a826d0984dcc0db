/*
 * Finds which node a press lands on. PickScreen turns the viewport point into camera rays,
 * RaycastAll gathers the hits of RaycastBox nearest first, and PickTopHit chooses among them by
 * sort order, not by distance alone. Hits in a box and hits in its wider tap area share one list,
 * told apart by inBox.
 */
#include "engine/scene/picking.h"

#include <algorithm>
#include <cmath>

#include "engine/render/lens.h"

namespace eng {

// Returned by reference, so a caller can change the fraction for all later picks.
float& MinTapFraction() {
  static float fraction = kMinTapFraction;
  return fraction;
}

// At 0.125 and a field of view of 90 degrees this gives 0.125: at distance 8 the screen is 16 high
// and the tap area 2, half of it 1.
float TapHalfTan(float fovDegrees, float scale) {
  // The screen's height at distance d is 2 d tan(fov / 2); half the tap is fraction d tan(fov / 2).
  return MinTapFraction() * std::tan(fovDegrees * kDeg2Rad * 0.5f) * scale;
}

std::optional<RayHit> RaycastBox(const HitBox& box, Vec3 origin, Vec3 dir, float tapHalfTan) {
  Node* n = box.GetNode();
  Mat4 m = n->WorldMatrix();
  Mat4 inv = m.Inverse();
  // Intersect in the node's local space, where the box lies in the z = 0 plane.
  Vec3 o = inv.TransformPoint(origin);
  // Subtracting two transformed points cancels the translation. The result is not normalised, so s
  // measures the same fraction of dir in local and world space.
  Vec3 e = inv.TransformPoint(origin + dir) - o;
  // A ray parallel to the box's plane never crosses it at one point, and the division below would
  // fail.
  if (std::fabs(e.z) < 1e-12f) return std::nullopt;
  float s = -o.z / e.z;
  if (s < 0) return std::nullopt;
  Vec3 p = o + e * s;
  Vec3 wp = m.TransformPoint(p);
  float dx = std::fabs(p.x - box.offset.x), dy = std::fabs(p.y - box.offset.y);
  float hx = box.size.x * 0.5f, hy = box.size.y * 0.5f;
  RayHit hit{n, const_cast<HitBox*>(&box), (wp - origin).Length(), wp};
  if (dx <= hx && dy <= hy) return hit;
  if (tapHalfTan <= 0 || box.surface) return std::nullopt;
  // The tap area's half size at the hit's distance, in the node's own units.
  float half = hit.distance * tapHalfTan;
  // The world length of one local unit on each axis turns the tap size into local units: at scale
  // 2, a half size of 1 becomes 0.5.
  float sx = (m.TransformPoint({1, 0, 0}) - m.TransformPoint({0, 0, 0})).Length();
  float sy = (m.TransformPoint({0, 1, 0}) - m.TransformPoint({0, 0, 0})).Length();
  if (sx <= 0 || sy <= 0) return std::nullopt;
  float tx = std::max(hx, half / sx), ty = std::max(hy, half / sy);
  if (dx > tx || dy > ty) return std::nullopt;
  hit.inBox = false;
  // Runs from 0 at the centre to 1 at the edge, taking the worse axis.
  hit.offCentre = std::max(dx / tx, dy / ty);
  return hit;
}

std::vector<RayHit> RaycastAll(const World& world, const RayQuery& q) {
  std::vector<RayHit> hits;
  if (q.layer && *q.layer == Layer::Unknown) return hits;
  world.ForEachActive([&](Node& n) {
    if (q.layer && n.GetLayer() != *q.layer) return;
    for (auto& c : n.Components()) {
      auto* box = As<HitBox>(c.get());
      if (!box || !box->enabled || (box->trigger && !q.includeTriggers)) continue;
      if (auto h = RaycastBox(*box, q.origin, q.dir, q.tapHalfTan)) hits.push_back(*h);
    }
  });
  // Equal distances keep the order of the walk, which PickTopHit relies on for ties, where the
  // later hit wins.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace eng

namespace eng {
// A group of order 100 above a group of order 10 whose node has a sprite of order 3 scores 113.
int PickScore(const Node& node) {
  int score = 0;
  for (const Node* n = &node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* g = As<SortGroup>(c.get())) score += g->order;
  if (auto* s = node.Get<Sprite>()) score += s->order;
  return score;
}

const RayHit* PickTopHit(const std::vector<RayHit>& hits) {
  const RayHit* best = nullptr;
  int bestScore = 0;
  for (const RayHit& h : hits) {
    if (!h.inBox) continue;
    int s = PickScore(*h.node);
    if (s >= bestScore) {
      best = &h;
      bestScore = s;
    }
  }
  // A control's own box keeps its presses.
  if (best && !best->box->surface) return best;
  const RayHit* tap = nullptr;
  for (const RayHit& h : hits) {
    if (h.inBox) continue;
    int s = PickScore(*h.node);
    // A tap area must score strictly above the surface under the press: over a surface of 5, a 5
    // loses and a 6 may win.
    if (s < 0 || (best && s <= bestScore)) continue;
    if (!tap || h.offCentre < tap->offCentre) tap = &h;
  }
  return tap ? tap : best;
}

Node* PickTop(const std::vector<RayHit>& hits) {
  const RayHit* h = PickTopHit(hits);
  return h ? h->node : nullptr;
}

ScreenPick PickScreen(const World& world, const Camera* ui, const Camera* scene, float lensK, Vec2 vp) {
  ScreenPick out;
  auto pickScene = [&](bool taps) -> Node* {
    if (!scene) return nullptr;
    Camera::Ray ray = scene->ViewportPointToRay(LensSample(vp, lensK));
    float tap = taps ? TapHalfTan(scene->fov, LensStretch(vp, lensK)) : 0;
    return PickTop(RaycastAll(world, {ray.origin, ray.dir, Layer::Default, false, tap}));
  };
  if (ui) {
    Camera::Ray ray = ui->ViewportPointToRay(vp);
    std::vector<RayHit> hits =
        RaycastAll(world, {ray.origin, ray.dir, Layer::UI, false, TapHalfTan(ui->fov)});
    if (const RayHit* h = PickTopHit(hits)) {
      // Overlay boxes with a negative score do not count as covering the world here, just as they
      // cannot be picked.
      bool onOverlay = std::any_of(hits.begin(), hits.end(),
                                   [](const RayHit& o) { return o.inBox && PickScore(*o.node) >= 0; });
      if (!h->inBox && !onOverlay) {
        // Where the overlay leaves the world in sight, a world control's own
        // box keeps its presses from the overlay's tap areas.
        Node* w = pickScene(false);
        auto* box = w ? w->Get<HitBox>() : nullptr;
        if (box && !box->surface) out.world = w;
      }
      // The overlay's hit stands unless a world control's own box claimed the press above, so both
      // are never set.
      if (!out.world) out.ui = h->node;
      return out;
    }
  }
  out.world = pickScene(true);
  return out;
}

}  // namespace eng
