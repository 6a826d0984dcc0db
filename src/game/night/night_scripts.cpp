// What each night holds. A script opens its rooms (UnlockRooms), sets the toy
// train's timing (SceneController::timeParovoz), lays the forest path on the
// phone and map (Global::Cell->GenPath) and starts one Generator routine per
// timed event, in that order.
#include "game/night/game_controller.h"

namespace game {

void GameController::Script(int) {
  // The nights' own rooms, train timing, forest paths and events are not
  // written yet: every night opens every room and schedules nothing.
  UnlockRooms(allrooms);
}

}  // namespace game
