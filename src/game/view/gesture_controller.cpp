#include "game/view/gesture_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/pointer.h"

namespace game {

void GestureController::Load(const eng::FieldReader& r) {
  maxtime = r.Float("maxtime", 0.4f);
  numsamples = r.IntIn("numsamples", 10, 1, 1000);
}

eng::Vec2 GestureController::Fling() {
  const auto& in = eng::Input();
  eng::Vec2 pos = in.ViewportPos();
  float dt = GetWorld().DeltaTime();
  if (in.pointer.pressed) {
    samples.clear();
    dragtime = 0;
    dragdistance = {0, 0};
    dragstartpos = pos;
  }
  // The frame of the press counts as held.
  if (in.pointer.held || (in.pointer.pressed && !in.pointer.released)) {
    eng::Vec2 d = pos - dragstartpos;
    dragstartpos = pos;
    dragdistance += d;
    samples.push_back({d, dragtime});
    dragtime += dt;
  }
  if (in.pointer.released) {
    eng::Vec2 d = pos - dragstartpos;
    dragdistance += d;
    samples.push_back({d, dragtime});
    eng::Vec2 a = CalcAverage();
    if (dragtime <= maxtime) return a;
  }
  return {0, 0};
}

eng::Vec2 GestureController::CalcAverage() const {
  int n = int(samples.size());
  if (n < 2) return {0, 0};
  int k = std::min(n, numsamples);
  eng::Vec2 s;
  for (int i = n - k; i < n; ++i) s += samples[std::size_t(i)].v;
  float span = std::fabs(samples[std::size_t(n - 1)].t - samples[std::size_t(n - k)].t);
  if (span <= 0) return {0, 0};
  return s * (1000.0f / span);
}

eng::Vec3 GestureController::GetPos() const { return PointerWorldPos(); }

}  // namespace game
