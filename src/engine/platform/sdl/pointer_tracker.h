// Folds the mouse's first button and touches into the one pointer the game
// sees. The source that presses first owns the pointer until it lets go;
// other fingers and the mouse are ignored meanwhile, so a touch that the
// system also reports as a mouse click never counts twice.
#pragma once

#include <cstdint>

#include "engine/platform/platform.h"

namespace eng {

class PointerTracker {
 public:
  // A finger id, or kMouse.
  using Source = std::int64_t;
  static constexpr Source kMouse = -1;

  void Down(Source source, Vec2 pos);
  void Up(Source source, Vec2 pos);
  void Move(Source source, Vec2 pos);
  // Lets go without the source saying so (focus lost, window hidden).
  void Cancel();
  // The frame's view of the pointer; clears the press and release edges.
  PointerFrame TakeFrame();

 private:
  bool down_ = false, pressed_ = false, released_ = false;
  Source owner_ = kMouse;
  Vec2 pos_;
};

}  // namespace eng
