// Where on the screen a player touches to hit a node, and what a touch at a
// screen point hits: the overlay first, then the world through the lens. The
// headless driver's taps and the browser test's touches both aim with these.
#pragma once

#include <string>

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

}  // namespace app
