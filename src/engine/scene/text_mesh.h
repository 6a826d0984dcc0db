// A text drawn in the world or the overlay, laid out by the engine's font.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/text/font.h"

namespace eng {

// The application's font, loaded from the resource folder's Fonts/ on first use.
Font& GlobalFont();

class TextMesh : public ComponentOf<TextMesh> {
 public:
  static constexpr const char* kType = "Text";
  void Load(const FieldReader& r) override;

  std::string text;
  Color color;
  TextStyle style{1, TextAlignment::Center, TextAnchor::MiddleCenter, 1};
  int order = 0;
  bool enabled = true;  // the text renderer draws

  // Bounds in the node's local units (before its scale).
  TextBounds LocalBounds() const;
  // The glyph quads; laid out again when the text, style or atlas changed.
  const TextLayout& CurrentLayout();

 private:
  TextLayout layout_;
  std::string layoutText_;
  TextStyle layoutStyle_{};
  bool hasLayout_ = false;
};

}  // namespace eng
