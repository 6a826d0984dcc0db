#include "game/night/night_hooks.h"

#include "game/core/global.h"
#include "game/devices/cell_controller.h"
#include "game/night/game_controller.h"

namespace game::night {

std::string SetClock(double seconds) {
  // The clock runs only while the phone is out, from the night's start to its end.
  CellController* cell = Global::Cell;
  if (!cell || !cell->GetNode()->ActiveInHierarchy() || GameController::ended)
    return "clock: no night is running";
  cell->clock = float(seconds);
  return "";
}

}  // namespace game::night
