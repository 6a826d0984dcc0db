/*
 * Holds the single shared InputState, created on first use.
 */
#include "engine/core/input.h"

namespace eng {

InputState& Input() {
  static InputState state;
  return state;
}

}  // namespace eng
