// Folds the mouse's first button and touches into the one pointer the game
// sees. The source that presses first owns the pointer until it lets go;
// other fingers and the mouse are ignored meanwhile, so a touch that the
// system also reports as a mouse click never counts twice. Every change the
// game sees is kept with the device's time of it, for the frame to hand on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/platform.h"

namespace eng {

class PointerTracker {
 public:
  // A finger id, or kMouse.
  using Source = std::int64_t;
  static constexpr Source kMouse = -1;

  // time: seconds on the platform's clock, when the device saw it.
  void Down(Source source, Vec2 pos, double time);
  void Up(Source source, Vec2 pos, double time);
  void Move(Source source, Vec2 pos, double time);
  // Lets go without the source saying so (focus lost, window hidden).
  void Cancel(double time);
  // The frame's view of the pointer; clears the press and release edges and
  // hands over the events since the previous frame.
  PointerFrame TakeFrame();

 private:
  void Add(PointerEvent::Kind kind, double time);

  bool down_ = false, pressed_ = false, released_ = false;
  Source owner_ = kMouse;
  Vec2 pos_;
  double last_ = 0;
  std::vector<PointerEvent> events_;
};

}  // namespace eng
