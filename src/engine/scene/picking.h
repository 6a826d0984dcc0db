// Ray tests against hit boxes: 2D boxes in their node's plane.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"

namespace eng {

struct RayHit {
  Node* node = nullptr;
  HitBox* box = nullptr;
  float distance = 0;  // along the ray from its origin
  Vec3 point;
};

struct RayQuery {
  Vec3 origin, dir;
  // Only nodes on this layer; std::nullopt: every layer. Layer::Unknown matches nothing.
  std::optional<Layer> layer;
  bool includeTriggers = false;  // picking never does; tools may
};

// Every enabled hit box of an active node that the ray crosses, nearest first.
std::vector<RayHit> RaycastAll(const World& world, const RayQuery& q);
// The same test against one hit box; the distance when it is hit.
std::optional<RayHit> RaycastBox(const HitBox& box, Vec3 origin, Vec3 dir);

}  // namespace eng

namespace eng {
// The hit that a pointer picks: each hit scores the sum of the sort-group
// orders on its node and its ancestors plus its own sprite's order; a hit
// scoring at least the best so far wins (so on a tie the farther one), and a
// negative score never wins. Null when nothing qualifies.
Node* PickTop(const std::vector<RayHit>& hits);
int PickScore(const Node& node);
}  // namespace eng
