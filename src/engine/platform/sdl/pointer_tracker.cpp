#include "engine/platform/sdl/pointer_tracker.h"

#include <algorithm>

namespace eng {

void PointerTracker::Add(PointerEvent::Kind kind, double time) {
  // A device clock that steps back (or a coarse one) never makes a gesture
  // run backwards.
  time = std::max(time, last_);
  last_ = time;
  events_.push_back({kind, pos_, time});
}

void PointerTracker::Down(Source source, Vec2 pos, double time) {
  if (down_) return;
  down_ = pressed_ = true;
  owner_ = source;
  pos_ = pos;
  Add(PointerEvent::kDown, time);
}

void PointerTracker::Up(Source source, Vec2 pos, double time) {
  if (!down_ || source != owner_) return;
  down_ = false;
  released_ = true;
  pos_ = pos;
  Add(PointerEvent::kUp, time);
}

void PointerTracker::Move(Source source, Vec2 pos, double time) {
  // The mouse moves the pointer also while no button is down (the flashlight
  // follows it); a finger only while it owns the pointer.
  if (down_ ? source != owner_ : source != kMouse) return;
  pos_ = pos;
  if (down_) Add(PointerEvent::kMove, time);
}

void PointerTracker::Cancel(double time) {
  if (!down_) return;
  down_ = false;
  released_ = true;
  Add(PointerEvent::kUp, time);
}

PointerFrame PointerTracker::TakeFrame() {
  PointerFrame frame;
  frame.pressed = pressed_;
  frame.released = released_;
  frame.held = down_ || pressed_;
  frame.pos = pos_;
  frame.events.swap(events_);
  pressed_ = released_ = false;
  return frame;
}

}  // namespace eng
