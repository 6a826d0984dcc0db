// What the headless driver's game commands need from the night.
#pragma once

#include <string>

namespace game::night {

// `clock S`: the night clock to S seconds. "" when done, otherwise why not.
std::string SetClock(double seconds);

}  // namespace game::night
