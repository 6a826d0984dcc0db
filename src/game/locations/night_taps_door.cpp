// Doors during a night: walking between locations and through the forest.
// Not built yet: a door only takes its frame.
#include "game/locations/night_taps.h"

namespace game::night_taps {

eng::Routine Door(SceneController&, eng::Node*, std::string) { co_await eng::NextFrame(); }

}  // namespace game::night_taps
