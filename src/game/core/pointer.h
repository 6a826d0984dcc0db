// Where the pointer is in the world, on the plane the interface camera looks at.
#pragma once

#include "engine/core/math.h"

namespace game {

// (x, y, 0) in world units on the interface camera's plane z = 0; the origin
// when there is no interface camera.
eng::Vec3 PointerWorldPos();

}  // namespace game
