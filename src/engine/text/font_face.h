// One TrueType face: character lookup, metrics in font units, kerning and
// rasterising. The only code that touches stb_truetype.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

struct FaceLineMetrics {
  int ascent = 0, descent = 0, lineGap = 0;  // font units; descent is negative
};

// A glyph's inked pixels at some scale, relative to the pen on the baseline,
// y pointing down as in the bitmap.
struct GlyphPixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};

class FontFace {
 public:
  // None when the bytes are not a TrueType font whose tables lie inside them.
  static std::unique_ptr<FontFace> FromBytes(std::vector<std::uint8_t> ttf);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // 0 (the face's .notdef) when the face lacks the character.
  int GlyphIndex(char32_t c) const;
  bool HasOutline(int glyph) const;
  int UnitsPerEm() const { return unitsPerEm_; }
  FaceLineMetrics LineMetrics() const;
  int Advance(int glyph) const;                          // font units
  int Kerning(int left, int right) const;                // font units, added between the two
  GlyphPixelBox PixelBox(int glyph, float scale) const;  // scale: pixels per font unit
  // Coverage (0..255) of PixelBox(glyph, scale) into out, rows stride apart.
  void Rasterize(int glyph, float scale, std::uint8_t* out, int width, int height, int stride) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int unitsPerEm_ = 0;
};

}  // namespace eng
