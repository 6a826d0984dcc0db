#include "game/locations/night_link.h"

#include "game/core/global.h"

// The night director is written in night/; until its header is there, a
// tapped letter shows the yard and no night runs, and no night has ended.
#if __has_include("game/night/game_controller.h")
#include "game/night/game_controller.h"
#define NW_HAVE_NIGHT 1
#endif

namespace game::night {

#ifdef NW_HAVE_NIGHT
void Start(int n) {
  if (Global::GC) Global::GC->NightStart(n);
}
bool Ended() { return Global::GC && Global::GC->ended; }
#else
void Start(int) {}
bool Ended() { return false; }
#endif

}  // namespace game::night
