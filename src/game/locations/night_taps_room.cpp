// Taps on a room's devices during a night: light switches, noisy appliances
// and an alarmed hatch. Not built yet: each rule does nothing.
#include "game/locations/night_taps.h"

namespace game::night_taps {

void Switch(SceneController&, eng::Node*, const std::string&) {}
void Appliance(SceneController&, eng::Node*, const std::string&) {}
void Hatch(SceneController&, eng::Node*, const std::string&) {}

}  // namespace game::night_taps
