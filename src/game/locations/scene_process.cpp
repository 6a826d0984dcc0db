// Taps on a scene: menus, the letter, result screens, and the night's rules.
#include "game/locations/scene_controller.h"

namespace game {

eng::Routine SceneController::Process(eng::Node*) { co_return; }  // not built yet: tap rules

eng::Routine SceneController::Reload() { co_return; }  // not built yet: fade and reload the level

eng::Routine SceneController::Ending() { co_return; }  // not built yet: fade and play the outro

}  // namespace game
