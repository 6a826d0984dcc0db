// What laying out a text produces: glyph quads and bounds in the text node's
// local space (x right, y up, world units before the node's transform).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

// Which point of the text's box sits at the node's origin. Rows of three,
// upper to lower, each left to right: the layout reads row and column from
// the value.
enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float characterSize = 1;                        // at 1 a line is one unit high
  TextAlignment alignment = TextAlignment::Left;  // of each line within the box
  TextAnchor anchor = TextAnchor::UpperLeft;
  float lineSpacing = 1;  // distance between baselines, in line heights
};

// The box a text takes: its lines' advance boxes, not the ink. Width is the
// widest line's advance, height runs from the top of the first line to the
// bottom of the last: (lines - 1) x lineSpacing + 1 line heights. So "HELLO"
// and "hello" are equally high, and fitting a label does not depend on which
// letters it holds. An empty text has zero size.
struct TextBounds {
  Vec2 center;
  Vec2 extents;  // half the width and height
  Vec2 Size() const { return {extents.x * 2, extents.y * 2}; }
};

struct GlyphQuad {
  Vec2 min, max;      // local corners: bottom left, top right
  Vec2 uvMin, uvMax;  // atlas coordinates of the top-left and bottom-right corners (v down)
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // glyphs with ink, in text order
  TextBounds bounds;
  int lines = 0;
  // The atlas generation the coordinates belong to; once the atlas has grown
  // past it, lay the text out again.
  std::uint32_t atlasGeneration = 0;
};

}  // namespace eng
