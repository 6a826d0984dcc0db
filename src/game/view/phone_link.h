// What the view needs from the phone (Global::Cell): put away, slide, take a
// tap on the overlay, and whether it is sliding or up. The phone lives in
// devices/; going through these keeps the view building on its own.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/node.h"

namespace game::phone {

void Hide();
eng::Routine Move(float dir);
eng::Routine Process(eng::Node* u);
bool Sliding();
bool Up();
// The night clock, seconds of clock time since the night began.
float Clock();

}  // namespace game::phone
