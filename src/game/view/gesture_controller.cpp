/*
 * Turns queued pointer events into at most one finished gesture per call. Fling queues the frame's
 * events and feeds them to Take until one ends a gesture. Take keeps the drag state and samples,
 * and on release CalcAverage turns the newest samples into a velocity.
 */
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

bool GestureController::Take(const eng::PointerEvent& e, eng::Vec2& fling) {
  const auto& in = eng::Input();
  eng::Vec2 p{in.width > 0 ? e.pos.x / float(in.width) : 0, in.height > 0 ? e.pos.y / float(in.height) : 0};
  if (e.kind == eng::PointerEvent::kDown) {
    samples.clear();
    dragtime = 0;
    dragdistance = {0, 0};
    dragstartpos = presspos = pos = p;
    presstime_ = e.time;
    // This zero sample at time 0 gives the first movement a start time to be measured from.
    samples.push_back({{0, 0}, 0});
    down_ = pressed = true;
    return false;
  }
  if (!down_) return false;
  // dragstartpos follows the pointer, so d is one step; dragdistance sums the steps and shrinks
  // again when the finger comes back.
  eng::Vec2 d = p - dragstartpos;
  dragstartpos = pos = p;
  dragdistance += d;
  dragtime = float(std::max(0.0, e.time - presstime_));
  samples.push_back({d, dragtime});
  if (e.kind != eng::PointerEvent::kUp) return false;
  down_ = false;
  released = true;
  eng::Vec2 a = CalcAverage();
  // A longer gesture still sets released but leaves the fling at zero.
  if (dragtime <= maxtime) fling = a;
  return true;
}

eng::Vec2 GestureController::Fling() {
  // A frame without a call (input switched off) drops what was waiting: the
  // pointer is not sampled then at all.
  std::uint64_t frame = GetWorld().FrameCount();
  if (frame != lastFrame_ + 1) pending_.clear();
  lastFrame_ = frame;
  const auto& events = eng::Input().pointer.events;
  pending_.insert(pending_.end(), events.begin(), events.end());

  pressed = released = false;
  eng::Vec2 fling{0, 0};
  while (!pending_.empty()) {
    eng::PointerEvent e = pending_.front();
    pending_.pop_front();
    if (Take(e, fling)) break;
  }
  held = down_ || pressed;
  return fling;
}

eng::Vec2 GestureController::CalcAverage() const {
  int n = int(samples.size());
  if (n < 2) return {0, 0};
  int k = std::min(n, numsamples);
  eng::Vec2 s;
  for (int i = n - k; i < n; ++i) s += samples[std::size_t(i)].v;
  float span = std::fabs(samples[std::size_t(n - 1)].t - samples[std::size_t(n - k)].t);
  // Samples sharing one time would otherwise divide by zero.
  if (span <= 0) return {0, 0};
  // Steps adding up to 0.2 of the screen over 0.1 s give 2000.
  return s * (1000.0f / span);
}

eng::Vec3 GestureController::GetPos() const { return PointerWorldPos(); }

}  // namespace game
