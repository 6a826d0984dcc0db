/*
 * Projects the pointer's viewport position through the interface camera onto the plane z = 0.
 */
#include "game/core/pointer.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "game/core/global.h"

namespace game {

eng::Vec3 PointerWorldPos() {
  eng::Camera* cam = Global::UICamera;
  if (!cam || !cam->GetNode()) return {};
  eng::Vec2 vp = eng::Input().ViewportPos();
  // The depth from camera to plane: a camera at z = -10 gives 10.
  float dist = std::fabs(cam->GetNode()->WorldPosition().z);
  eng::Vec3 p = cam->ViewportToWorld({vp.x, vp.y, dist});
  return {p.x, p.y, 0};
}

}  // namespace game
