// The timed events of a night, and the clock texts and chances they use.
#include <cmath>
#include <string>

#include "game/night/game_controller.h"

namespace game {

eng::Routine GameController::Generator(float, std::vector<std::string>, std::vector<std::string>,
                                       std::vector<std::string>) {
  co_return;  // not built yet: switches, messages, calls, alarms and bears on time
}

std::string GameController::FloatToTime(float t) {
  // One second of clock time is one minute of the night: 75 s shows as 1:15.
  // Whole seconds first: (t / 60) * 60 in floating point falls just short of
  // some whole values (63 in single precision shows as 1:02).
  long whole = long(std::floor(std::fabs(double(t))));
  long m = whole / 60;
  long s = whole % 60;
  return std::to_string(m) + ":" + (s <= 9 ? "0" : "") + std::to_string(s);
}

}  // namespace game
