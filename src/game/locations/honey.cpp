// Honey jars put out from the phone.
#include "game/locations/scene_controller.h"

namespace game {

void SceneController::SetHoney() {}  // not built yet: one jar onto the shown side

}  // namespace game
