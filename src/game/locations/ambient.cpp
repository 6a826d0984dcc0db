// Endless small routines that keep the scenes alive.
#include "game/locations/scene_controller.h"

namespace game {

eng::Routine SceneController::Hoot(eng::Node*) { co_return; }                            // not built yet
eng::Routine SceneController::Fsnow(eng::Node*) { co_return; }                           // not built yet
eng::Routine SceneController::Skrip(eng::Node*) { co_return; }                           // not built yet
eng::Routine SceneController::Flash(eng::Node*, int) { co_return; }                      // not built yet
eng::Routine SceneController::Flash2(eng::Node*, float) { co_return; }                   // not built yet
eng::Routine SceneController::Doormotel(eng::Node*, float, float, float) { co_return; }  // not built yet
eng::Routine SceneController::Ventilator(eng::Node*, float) { co_return; }               // not built yet
eng::Routine SceneController::Urna(eng::Node*) { co_return; }                            // not built yet
eng::Routine SceneController::Windowstorm(eng::Node*) { co_return; }                     // not built yet
eng::Routine SceneController::Evileyes(eng::Node*) { co_return; }                        // not built yet

}  // namespace game
