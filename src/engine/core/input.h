// The frame's view of the pointer and the screen, set by the host before each
// frame and read by game code.
#pragma once

#include "engine/platform/platform.h"

namespace eng {

struct InputState {
  PointerFrame pointer;  // pixels, origin bottom left
  int width = 1280, height = 720;
  bool resized = false;
  float Aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
  // Pointer position as a fraction of the screen (0..1 from the bottom left).
  Vec2 ViewportPos() const {
    return {width > 0 ? pointer.pos.x / float(width) : 0, height > 0 ? pointer.pos.y / float(height) : 0};
  }
};

InputState& Input();

}  // namespace eng
