#include "engine/platform/sdl/pointer_tracker.h"

namespace eng {

void PointerTracker::Down(Source source, Vec2 pos) {
  if (down_) return;
  down_ = pressed_ = true;
  owner_ = source;
  pos_ = pos;
}

void PointerTracker::Up(Source source, Vec2 pos) {
  if (!down_ || source != owner_) return;
  down_ = false;
  released_ = true;
  pos_ = pos;
}

void PointerTracker::Move(Source source, Vec2 pos) {
  // The mouse moves the pointer also while no button is down (the flashlight
  // follows it); a finger only while it owns the pointer.
  if (down_ ? source == owner_ : source == kMouse) pos_ = pos;
}

void PointerTracker::Cancel() {
  if (!down_) return;
  down_ = false;
  released_ = true;
}

PointerFrame PointerTracker::TakeFrame() {
  PointerFrame frame;
  frame.pressed = pressed_;
  frame.released = released_;
  frame.held = down_ || pressed_;
  frame.pos = pos_;
  pressed_ = released_ = false;
  return frame;
}

}  // namespace eng
