// Where on the screen a player touches to hit a node, and what a touch at a
// screen point hits: the overlay first, then the world through the lens. The
// headless driver's taps and the browser test's touches both aim with these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace app {

// The node a press at the viewport point (fractions, origin bottom left) picks.
eng::Node* PickAt(eng::World& world, eng::Vec2 viewport);

// The viewport point that hits the centre of the hit box of the first active,
// pickable node named `name` (overlay first). Returns "" and sets viewport and
// node, or the reason there is no such point.
std::string PointOf(eng::World& world, const std::string& name, eng::Vec2& viewport, eng::Node*& node);

// The span around a pickable node's centre over which a press still picks it,
// in viewport units each way from the centre; covered: a press on its centre
// picks another node.
struct TapSpan {
  eng::Node* node = nullptr;
  eng::Vec2 centre;
  float left = 0, right = 0, down = 0, up = 0;
  bool covered = false;
};
// Every active pickable node on the screen (overlay first), measured through
// PickAt. partOf(node, picked), when given, says whether a press that picks
// `picked` counts for `node` too (two nodes that are one control); without
// it, only the node itself counts.
using PartOf = std::function<bool(const eng::Node& node, const eng::Node& picked)>;
std::vector<TapSpan> TapSpans(eng::World& world, const PartOf& partOf = {});

}  // namespace app
