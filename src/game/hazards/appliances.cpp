// Noisy appliances: timers that fill while the player stays, then noise and
// shaking until a tap silences them.
#include "game/locations/scene_controller.h"

namespace game {

// Not built yet: each appliance does nothing for now.
eng::Routine SceneController::Kosilka(eng::Node*) { co_return; }
eng::Routine SceneController::Chaynik(eng::Node*) { co_return; }
eng::Routine SceneController::Bachok(eng::Node*) { co_return; }
eng::Routine SceneController::Igrushki(eng::Node*) { co_return; }
eng::Routine SceneController::Fbox(eng::Node*) { co_return; }
eng::Routine SceneController::Holodilnik(eng::Node*) { co_return; }
eng::Routine SceneController::Musicbox(eng::Node*) { co_return; }
eng::Routine SceneController::Budilnik(eng::Node*) { co_return; }
eng::Routine SceneController::Trubka(eng::Node*) { co_return; }
eng::Routine SceneController::TVNoise(eng::Node*) { co_return; }
eng::Routine SceneController::Clock(eng::Node*) { co_return; }
eng::Routine SceneController::Derg(eng::Node*, float) { co_return; }
eng::Routine SceneController::Shat(eng::Node*, float, float, float) { co_return; }
eng::Routine SceneController::Call(eng::Node*) { co_return; }

}  // namespace game
