// Taps during a night: switches, appliances, hatches and doors. Not built
// yet: each rule does nothing, and a door only takes its frame.
#include "game/locations/night_taps.h"

namespace game::night_taps {

void Switch(SceneController&, eng::Node*, const std::string&) {}
void Appliance(SceneController&, eng::Node*, const std::string&) {}
void Hatch(SceneController&, eng::Node*, const std::string&) {}

eng::Routine Door(SceneController&, eng::Node*, std::string) { co_await eng::NextFrame(); }

}  // namespace game::night_taps
