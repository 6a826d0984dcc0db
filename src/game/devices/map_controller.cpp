#include "game/devices/map_controller.h"

namespace game {

eng::Routine MapController::Process(eng::Node*) { co_return; }  // not built yet: the map takes no taps

void MapController::UpdateFm(int) {}  // not built yet: the map draws no path

}  // namespace game
