// The toy train that comes at whoever watches its side too long.
#include "game/locations/scene_controller.h"

namespace game {

eng::Routine SceneController::Parovoz(eng::Node*) { co_return; }  // not built yet
eng::Routine SceneController::Boom() { co_return; }               // not built yet

}  // namespace game
