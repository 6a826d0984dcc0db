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
  // Inside the box itself; false: only inside the box's tap area.
  bool inBox = true;
  // Distance from the box's centre in units of the tap area's half size (tap hits).
  float offCentre = 0;
};

struct RayQuery {
  Vec3 origin, dir;
  // Only nodes on this layer; std::nullopt: every layer. Layer::Unknown matches nothing.
  std::optional<Layer> layer;
  bool includeTriggers = false;  // picking never does; tools may
  // The tap area: every control's box (not a surface's) is hit within at
  // least this half size around its centre, as the tangent of the half
  // angle seen from the ray's origin (TapHalfTan). 0: the boxes alone.
  float tapHalfTan = 0;
};

// The smallest target a tap can hit, as a fraction of the screen's height
// (the same length across): 44 CSS px on a phone 360 CSS px tall, and one
// more, so that a target measured to a pixel is never short. The pick makes
// every control's box at least that large around its centre, for the pick
// only (the box itself also sizes text, pivots and the like and stays).
// 0 turns tap areas off.
constexpr float kMinTapFraction = 45.0f / 360.0f;
float& MinTapFraction();
// tapHalfTan for a ray of a camera of that vertical field of view (degrees);
// scale > 1 widens it where a lens shrinks the picture (see LensSample).
float TapHalfTan(float fovDegrees, float scale = 1);

// Every enabled hit box of an active node that the ray crosses (or whose tap
// area it crosses), nearest first.
std::vector<RayHit> RaycastAll(const World& world, const RayQuery& q);
// The same test against one hit box; the distance when it is hit.
std::optional<RayHit> RaycastBox(const HitBox& box, Vec3 origin, Vec3 dir, float tapHalfTan = 0);

}  // namespace eng

namespace eng {
// The hit that a pointer picks: each hit scores the sum of the sort-group
// orders on its node and its ancestors plus its own sprite's order; a hit
// scoring at least the best so far wins (so on a tie the farther one), and a
// negative score never wins. Null when nothing qualifies. Tap areas only
// get what would otherwise go to nothing or to a surface (HitBox::surface)
// scoring lower than them: a control's own box always keeps its presses, and
// a surface drawn over a control keeps it hidden. Where tap areas overlap,
// the one whose centre is nearer (in units of its own half size) wins.
Node* PickTop(const std::vector<RayHit>& hits);
// The winning hit itself (whether it is in its box or only its tap area).
const RayHit* PickTopHit(const std::vector<RayHit>& hits);
int PickScore(const Node& node);

// What a press at a viewport point picks: a node of the overlay (drawn by
// ui) or, with none there, of the world (drawn by scene and shown through
// the post effect's lens of strength lensK). At most one is set.
struct ScreenPick {
  Node* ui = nullptr;
  Node* world = nullptr;
};
// The overlay is picked first, then the world, both with tap areas. On each
// layer tap areas take presses only as PickTop allows; an overlay tap area
// reaching past the overlay's boxes never takes a press from a world
// control's own box there, and the world's tap areas only get the presses
// that no overlay box or tap area took.
ScreenPick PickScreen(const World& world, const Camera* ui, const Camera* scene, float lensK, Vec2 vp);
}  // namespace eng
