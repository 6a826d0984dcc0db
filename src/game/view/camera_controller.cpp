#include "game/view/camera_controller.h"

#include "game/core/global.h"

namespace game {

void CameraController::Start() { Global::LevelStart(*this); }

}  // namespace game
