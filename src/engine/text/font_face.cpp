/*
 * Wraps one TrueType font held in memory and answers in its font units or in pixels at a given
 * scale. FromBytes is the way in: it checks that the tables lie inside the data, lets stb_truetype
 * parse it and returns null on failure. The other methods then query the parsed font without
 * changing it.
 */
#include "engine/text/font_face.h"

#include <cstring>

// The implementation stays private to this file so no other library that
// bundles stb_truetype can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace eng {

struct FontFace::Impl {
  std::vector<std::uint8_t> data;  // stbtt_fontinfo points into it
  stbtt_fontinfo info{};
};

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// stb_truetype trusts the table directory and reads wherever it points, so a
// truncated or foreign file is turned away here before it gets the bytes.
bool TablesInside(const std::vector<std::uint8_t>& d) {
  if (d.size() < 12) return false;
  const std::uint32_t tag = ReadU32(d.data());
  if (tag != 0x00010000 && tag != 0x74727565 /* 'true' */) return false;
  const std::size_t tables = (std::size_t{d[4]} << 8) | d[5];
  // A 12-byte header is followed by 16 bytes per table, so ten tables need at least 172 bytes.
  if (tables == 0 || 12 + tables * 16 > d.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::uint8_t* record = d.data() + 12 + i * 16;
    // Held in 64 bits so the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits and pass
    // the check.
    const std::uint64_t offset = ReadU32(record + 8), length = ReadU32(record + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  // The head table stores units per em as a big-endian 16-bit number at byte 18: 0x08, 0x00 is
  // 2048. FromBytes has made sure the table exists.
  const std::uint8_t* head = impl_->info.data + impl_->info.head;
  unitsPerEm_ = (head[18] << 8) | head[19];
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<std::uint8_t> ttf) {
  if (!TablesInside(ttf)) return nullptr;
  auto impl = std::make_unique<Impl>();
  // The bytes move to their final owner before parsing, because info keeps a raw pointer to them.
  // Later only the pointer to Impl moves, so that address stays good.
  impl->data = std::move(ttf);
  if (!stbtt_InitFont(&impl->info, impl->data.data(), 0)) return nullptr;
  // stb_truetype leaves the offset of an absent table at 0.
  if (impl->info.head == 0 || impl->info.hhea == 0 || impl->info.hmtx == 0) return nullptr;
  auto face = std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
  if (face->unitsPerEm_ <= 0) return nullptr;
  return face;
}

int FontFace::GlyphIndex(char32_t c) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)); }

bool FontFace::HasOutline(int glyph) const { return !stbtt_IsGlyphEmpty(&impl_->info, glyph); }

FaceLineMetrics FontFace::LineMetrics() const {
  FaceLineMetrics m;
  stbtt_GetFontVMetrics(&impl_->info, &m.ascent, &m.descent, &m.lineGap);
  return m;
}

int FontFace::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  return advance;
}

int FontFace::Kerning(int left, int right) const {
  return stbtt_GetGlyphKernAdvance(&impl_->info, left, right);
}

GlyphPixelBox FontFace::PixelBox(int glyph, float scale) const {
  GlyphPixelBox b;
  // In these boxes y grows downwards from the baseline, so y0 is negative for a glyph that rises
  // above it.
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &b.x0, &b.y0, &b.x1, &b.y1);
  return b;
}

void FontFace::Rasterize(int glyph, float scale, std::uint8_t* out, int width, int height, int stride) const {
  // The stride is the row length of the target, which may exceed width; Font passes its bordered
  // width so the glyph lands inside a larger image.
  stbtt_MakeGlyphBitmap(&impl_->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace eng
