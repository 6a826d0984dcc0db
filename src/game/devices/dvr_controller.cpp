#include "game/devices/dvr_controller.h"

namespace game {

eng::Routine DVRController::Process(eng::Node*) { co_return; }  // not built yet: the viewer takes no taps

void DVRController::Close2() {}  // not built yet: the viewer never opens

}  // namespace game
