/*
 * Records each device request before passing it to its hook, on one instance shared program-wide.
 */
#include "game/core/device.h"

namespace game {

void DeviceHooks::KeepAwake(bool on) {
  keepAwake = on;
  if (setKeepAwake) setKeepAwake(on);
}

void DeviceHooks::TargetFps(int fps) {
  targetFps = fps;
  if (setTargetFps) setTargetFps(fps);
}

DeviceHooks& Device() {
  static DeviceHooks hooks;
  return hooks;
}

}  // namespace game
