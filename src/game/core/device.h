// What the game asks of the device beyond drawing and sound. The application
// fills the hooks from its platform; unset hooks do nothing, and the last
// request is kept so headless runs and tests can see it.
#pragma once

#include <functional>

namespace game {

struct DeviceHooks {
  std::function<void(bool)> setKeepAwake;
  std::function<void(int)> setTargetFps;
  bool keepAwake = false;
  int targetFps = 0;

  void KeepAwake(bool on);
  void TargetFps(int fps);
};

DeviceHooks& Device();

}  // namespace game
