// Scene set-up: each scene object is given its role by its name.
#include "game/locations/scene_controller.h"

namespace game {

void SceneController::Init() {}  // not built yet: set-up of the whole scene

eng::Routine SceneController::Init(eng::Node*) { co_return; }  // not built yet: per-node rules

}  // namespace game
