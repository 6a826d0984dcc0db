#include "game/view/phone_link.h"

#include "game/core/global.h"

// The phone is built in devices/ alongside the view; until its header is
// there, the calls reach no phone.
#if __has_include("game/devices/cell_controller.h")
#include "game/devices/cell_controller.h"
#define NW_HAVE_PHONE 1
#endif

namespace game::phone {

#ifdef NW_HAVE_PHONE
void Hide() {
  if (Global::Cell) Global::Cell->Hide();
}
eng::Routine Move(float dir) { return Global::Cell->Move(dir); }
eng::Routine Process(eng::Node* u) { return Global::Cell->Process(u); }
bool Sliding() { return Global::Cell && Global::Cell->inmove; }
bool Up() { return Global::Cell && Global::Cell->top; }
float Clock() { return Global::Cell ? Global::Cell->clock : 0.0f; }
#else
void Hide() {}
eng::Routine Move(float) { co_return; }
eng::Routine Process(eng::Node*) { co_return; }
bool Sliding() { return false; }
bool Up() { return false; }
float Clock() { return 0; }
#endif

}  // namespace game::phone
