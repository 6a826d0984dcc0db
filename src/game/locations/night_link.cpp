/*
 * Forwards to the night director; without one, Start does nothing and Ended is false.
 */
#include "game/locations/night_link.h"

#include <utility>

#include "game/core/global.h"
#include "game/night/game_controller.h"

namespace game::night {

void Start(int n) {
  if (Global::GC) Global::GC->NightStart(n);
}
bool Ended() { return Global::GC && Global::GC->ended; }
// The flag is static, so no live director is needed.
bool TakeStoryEnd() { return std::exchange(GameController::storyEnded, false); }

}  // namespace game::night
