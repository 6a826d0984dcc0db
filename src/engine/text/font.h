// The engine's one font: lays out and measures text for the GL renderer and
// for headless runs alike, so text fitting gives the same sizes everywhere.
// Faces form a fallback chain, tried per character; a character none of them
// has shows as the first face's .notdef box (or '?' when that box is empty).
// Glyphs are rasterised into the atlas the first time a layout draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace eng {

struct FontOptions {
  // Atlas pixels per line height (capitals about 67). Lines up to 128 pixels
  // high, an eighth of a 1080-pixel screen, are drawn at or below their baked
  // size and stay sharp; the atlas still holds every glyph of both faces.
  int bakeLineHeight = 128;
  int initialAtlasSize = 256;
  int maxAtlasSize = 2048;  // the largest texture every OpenGL ES 2 phone takes
};

class Font {
 public:
  explicit Font(FontOptions options = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Appends a face to the fallback chain; the first face sets the line
  // metrics. False, and nothing added, when the data is not a usable font.
  bool AddFace(std::vector<std::uint8_t> ttf);
  bool AddFaceFile(const std::string& path);
  int FaceCount() const { return static_cast<int>(faces_.size()); }

  // Line-box bounds without touching the atlas; equal to Layout(...).bounds.
  // Without a face every text measures as empty.
  TextBounds Measure(std::u32string_view text, const TextStyle& style) const;
  TextBounds Measure(std::string_view utf8, const TextStyle& style) const;
  TextLayout Layout(std::u32string_view text, const TextStyle& style);
  TextLayout Layout(std::string_view utf8, const TextStyle& style);
  // Bakes the glyphs of text now, e.g. every text of a language at start, so
  // the atlas stops growing before the first frame.
  void Prepare(std::u32string_view text);

  // The index of the face that draws c, or -1 when c shows as the replacement.
  int FaceFor(char32_t c) const;
  const GlyphAtlas& Atlas() const { return atlas_; }

 private:
  // Where a glyph's pixels are in the atlas. Shared by every character drawn
  // with the same glyph, so all unknown characters use one replacement box.
  struct Slot {
    bool baked = false, inAtlas = false;
    AtlasRect rect;  // the glyph's pixels with a transparent border
  };
  struct Glyph {
    int face = 0, index = 0;
    bool replacement = false;
    float advance = 0;  // line heights
    GlyphPixelBox box;  // at the bake scale
    Slot* slot = nullptr;
  };
  struct Placed {
    const Glyph* glyph;
    float x;  // pen position along the line, line heights
    int line;
  };
  struct Arrangement {
    std::vector<float> lineWidths;
    std::vector<Placed> glyphs;
  };

  // The box of an arrangement at character size 1, placed by the anchor.
  struct Box {
    Vec2 topLeft;
    float width = 0, height = 0;
  };

  // Metrics are looked up once and kept; measuring is const for its callers.
  const Glyph& GlyphOf(char32_t c) const;
  float KerningOf(const Glyph& left, const Glyph& right) const;
  void Arrange(std::u32string_view text, bool keepGlyphs, Arrangement& out) const;
  static Box BoxOf(const Arrangement& a, const TextStyle& style);
  static TextBounds BoundsOf(const Box& box, float characterSize);
  void Bake(const Glyph& glyph);

  FontOptions options_;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<float> faceScale_;  // bake pixels per font unit, one em alike in every face
  float lineUnits_ = 1;           // first face's font units per line height
  float ascent_ = 0;              // top of a line to its baseline, line heights
  GlyphAtlas atlas_;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
  mutable std::unordered_map<std::uint32_t, Slot> slots_;  // by face and glyph index
  mutable std::unordered_map<std::uint64_t, float> kerning_;
  std::vector<std::uint8_t> scratch_;
  bool warnedFull_ = false;
};

// File names of the game's faces inside the resource folder's Fonts/.
inline constexpr const char* kTextFontFile = "text.ttf";
inline constexpr const char* kSymbolFontFile = "symbols.ttf";

// Adds fontsDir/text.ttf and, when that loaded, fontsDir/symbols.ttf. False
// when either is missing or broken; without text.ttf the font stays empty.
bool LoadTextFonts(Font& font, const std::string& fontsDir);
// The same faces, read by file name through read (empty: not found).
bool LoadTextFonts(Font& font, const std::function<std::vector<std::uint8_t>(const std::string& file)>& read);

}  // namespace eng
