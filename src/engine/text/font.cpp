/*
 * Turns text into measured lines and textured quads, using a chain of font faces and one glyph
 * atlas. Arrange walks the characters and yields line widths and pen positions in line heights;
 * Measure and Layout both build their box from it, so their bounds agree. Layout then bakes glyphs
 * that have no pixels yet and scales the quads by the character size. Glyph metrics, kerning and
 * atlas slots are cached on first use, even from const calls. Faces must be added before text is
 * laid out, and their order decides which one draws a character.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/text/utf8.h"

namespace eng {
namespace {

// Each glyph's pixels carry a transparent border so magnified edges keep
// their antialiasing, and a gutter keeps neighbours out of the filter.
constexpr int kBorder = 1;
constexpr int kGutter = 1;

// Arrows the text faces lack, drawn with the symbol face's arrows of one
// design in all four directions.
char32_t StandIn(char32_t c) {
  switch (c) {
    case U'\u2190':
      return U'\u2B60';  // ← as ⭠
    case U'\u2191':
      return U'\u2B61';  // ↑ as ⭡
    case U'\u2192':
      return U'\u2B62';  // → as ⭢
    case U'\u2193':
      return U'\u2B63';  // ↓ as ⭣
    default:
      return 0;
  }
}

// Line feeds break lines; other control characters take no room.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// A missing file and an empty one look the same here; AddFaceFile refuses both.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Font::Font(FontOptions options) : options_(options), atlas_(options.initialAtlasSize, options.maxAtlasSize) {}

Font::~Font() = default;

bool Font::AddFace(std::vector<std::uint8_t> ttf) {
  std::unique_ptr<FontFace> face = FontFace::FromBytes(std::move(ttf));
  if (!face) return false;
  if (faces_.empty()) {
    // Descent is negative below the baseline, so subtracting it adds: ascent 1900, descent -500
    // and gap 100 make 2500 units a line and an ascent_ of 0.76. The check comes before any member
    // is set, so a refused face changes nothing and lineUnits_ is never a zero divisor.
    const FaceLineMetrics m = face->LineMetrics();
    const int units = m.ascent - m.descent + m.lineGap;
    if (units <= 0) return false;
    lineUnits_ = static_cast<float>(units);
    ascent_ = static_cast<float>(m.ascent) / lineUnits_;
  }
  faces_.push_back(std::move(face));
  // One em is as large in every face, so a fallback glyph matches the letters
  // around it whatever its own face's line height.
  const float emPixels = static_cast<float>(options_.bakeLineHeight) *
                         static_cast<float>(faces_.front()->UnitsPerEm()) / lineUnits_;
  // With 128 bake pixels and a first face of 2000 units per em and 2500 per line, an em is 102.4
  // pixels. That face gets scale 0.0512, and a fallback face of 1000 units per em gets 0.1024.
  faceScale_.push_back(emPixels / static_cast<float>(faces_.back()->UnitsPerEm()));
  // The new face may have what so far fell back to the replacement.
  std::erase_if(glyphs_, [](const auto& entry) { return entry.second.replacement; });
  return true;
}

bool Font::AddFaceFile(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadFile(path);
  return !bytes.empty() && AddFace(std::move(bytes));
}

// Needs at least one face, which callers check first. The reference outlives later insertions
// because unordered_map does not move its elements; Arrange and Layout hold such pointers while
// more glyphs are looked up.
const Font::Glyph& Font::GlyphOf(char32_t c) const {
  auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;

  Glyph g;
  auto lookup = [&](char32_t code) {
    for (std::size_t f = 0; f < faces_.size(); ++f) {
      // Glyph index 0 means the face lacks the character, so the search goes on to the next face.
      if (int index = faces_[f]->GlyphIndex(code)) {
        g.face = static_cast<int>(f);
        g.index = index;
        return true;
      }
    }
    return false;
  };
  if (!lookup(c) && !(StandIn(c) && lookup(StandIn(c)))) {
    g.replacement = true;
    g.face = 0;
    g.index = faces_[0]->HasOutline(0) ? 0 : faces_[0]->GlyphIndex(U'?');
  }
  const FontFace& face = *faces_[static_cast<std::size_t>(g.face)];
  const float scale = faceScale_[static_cast<std::size_t>(g.face)];
  g.advance = static_cast<float>(face.Advance(g.index)) * scale / static_cast<float>(options_.bakeLineHeight);
  g.box = face.PixelBox(g.index, scale);
  // The face sits above the low 24 bits, so face 1 with glyph 5 has key 0x01000005; TrueType glyph
  // indices fit in 16 bits and cannot reach the face part. Slots stay when AddFace drops
  // replacement glyphs, so pixels already baked are found again.
  g.slot = &slots_[(static_cast<std::uint32_t>(g.face) << 24) | static_cast<std::uint32_t>(g.index)];
  return glyphs_.emplace(c, g).first->second;
}

float Font::KerningOf(const Glyph& left, const Glyph& right) const {
  // A kerning table pairs glyphs of its own face only.
  if (left.face != right.face) return 0;
  // Left and right have separate places in the key because the kerning of AV need not equal that
  // of VA.
  const std::uint64_t key = (static_cast<std::uint64_t>(left.face) << 48) |
                            (static_cast<std::uint64_t>(left.index) << 24) |
                            static_cast<std::uint64_t>(right.index);
  auto found = kerning_.find(key);
  if (found != kerning_.end()) return found->second;
  const FontFace& face = *faces_[static_cast<std::size_t>(left.face)];
  const float kern = static_cast<float>(face.Kerning(left.index, right.index)) *
                     faceScale_[static_cast<std::size_t>(left.face)] /
                     static_cast<float>(options_.bakeLineHeight);
  kerning_.emplace(key, kern);
  return kern;
}

void Font::Arrange(std::u32string_view text, bool keepGlyphs, Arrangement& out) const {
  out.lineWidths.clear();
  out.glyphs.clear();
  if (faces_.empty() || text.empty()) return;
  float pen = 0;
  const Glyph* previous = nullptr;
  for (char32_t c : text) {
    if (c == U'\n') {
      // A trailing line feed still opens a line: "ab\n" ends with two widths, the second 0.
      // Clearing previous keeps kerning from reaching across the break.
      out.lineWidths.push_back(pen);
      pen = 0;
      previous = nullptr;
      continue;
    }
    if (IsControl(c)) continue;
    const Glyph& g = GlyphOf(c);
    if (previous) pen += KerningOf(*previous, g);
    // The number of finished lines is the index of the current one, whose width is pushed later.
    if (keepGlyphs) out.glyphs.push_back({&g, pen, static_cast<int>(out.lineWidths.size())});
    pen += g.advance;
    previous = &g;
  }
  out.lineWidths.push_back(pen);
}

Font::Box Font::BoxOf(const Arrangement& a, const TextStyle& style) {
  Box box;
  if (a.lineWidths.empty()) return box;
  box.width = *std::max_element(a.lineWidths.begin(), a.lineWidths.end());
  // The first line is 1 high and each further one adds the spacing: three lines at 1.5 give 1 + 2
  // * 1.5 = 4.
  box.height = 1 + static_cast<float>(a.lineWidths.size() - 1) * style.lineSpacing;
  const int column = static_cast<int>(style.anchor) % 3;  // left, centre, right
  const int row = static_cast<int>(style.anchor) / 3;     // upper, middle, lower
  // The origin is the anchor point and y goes up. A box 4 wide and 2 high anchored middle_right
  // (column 2, row 1) has its top left at (-4, 1).
  box.topLeft = {-box.width * 0.5f * static_cast<float>(column), box.height * 0.5f * static_cast<float>(row)};
  return box;
}

TextBounds Font::BoundsOf(const Box& box, float characterSize) {
  const Vec2 half{box.width * 0.5f, box.height * 0.5f};
  // Gives the middle and the half size: the box from (-4, 1), 4 wide and 2 high, becomes (-2, 0)
  // and (2, 1) at size 1.
  return {Vec2{box.topLeft.x + half.x, box.topLeft.y - half.y} * characterSize, half * characterSize};
}

TextBounds Font::Measure(std::u32string_view text, const TextStyle& style) const {
  Arrangement a;
  Arrange(text, false, a);
  return BoundsOf(BoxOf(a, style), style.characterSize);
}

TextBounds Font::Measure(std::string_view utf8, const TextStyle& style) const {
  return Measure(DecodeUtf8(utf8), style);
}

TextLayout Font::Layout(std::u32string_view text, const TextStyle& style) {
  TextLayout layout;
  Arrangement a;
  Arrange(text, true, a);
  const Box box = BoxOf(a, style);
  layout.bounds = BoundsOf(box, style.characterSize);
  layout.lines = static_cast<int>(a.lineWidths.size());
  // Bake first: the atlas may grow meanwhile, and the coordinates below must
  // all refer to its final size.
  for (const Placed& p : a.glyphs)
    if (!p.glyph->slot->baked) Bake(*p.glyph);
  // Read after baking, so the number belongs to the atlas the coordinates are computed from; an
  // earlier one could make the caller's cached layout look stale at once.
  layout.atlasGeneration = atlas_.Generation();

  const float s = style.characterSize;
  const float pixel = 1.0f / static_cast<float>(options_.bakeLineHeight);
  const float atlasW = static_cast<float>(atlas_.Width()), atlasH = static_cast<float>(atlas_.Height());
  layout.quads.reserve(a.glyphs.size());
  for (const Placed& p : a.glyphs) {
    const Glyph& g = *p.glyph;
    const Slot& slot = *g.slot;
    // Spaces and glyphs the atlas had no room for get no quad, but their advance has already moved
    // the pen.
    if (!slot.inAtlas) continue;
    const float lineWidth = a.lineWidths[static_cast<std::size_t>(p.line)];
    const float slack = box.width - lineWidth;
    const float lineX = box.topLeft.x + (style.alignment == TextAlignment::Left     ? 0
                                         : style.alignment == TextAlignment::Center ? slack * 0.5f
                                                                                    : slack);
    const float baseline = box.topLeft.y - static_cast<float>(p.line) * style.lineSpacing - ascent_;
    const float x = lineX + p.x;
    GlyphQuad q;
    // Pixel boxes count y downwards from the baseline and quads upwards, so y1 gives the lower
    // edge. With y0 = -90 and y1 = 2 the quad runs from 3/128 below the baseline to 91/128 above
    // it, border included.
    q.min = {(x + static_cast<float>(g.box.x0 - kBorder) * pixel) * s,
             (baseline - static_cast<float>(g.box.y1 + kBorder) * pixel) * s};
    q.max = {(x + static_cast<float>(g.box.x1 + kBorder) * pixel) * s,
             (baseline - static_cast<float>(g.box.y0 - kBorder) * pixel) * s};
    q.uvMin = {static_cast<float>(slot.rect.x) / atlasW, static_cast<float>(slot.rect.y) / atlasH};
    q.uvMax = {static_cast<float>(slot.rect.x + slot.rect.width) / atlasW,
               static_cast<float>(slot.rect.y + slot.rect.height) / atlasH};
    layout.quads.push_back(q);
  }
  return layout;
}

TextLayout Font::Layout(std::string_view utf8, const TextStyle& style) {
  return Layout(DecodeUtf8(utf8), style);
}

void Font::Prepare(std::u32string_view text) {
  if (faces_.empty()) return;
  for (char32_t c : text) {
    // Skipped as in Arrange, or a line feed would bake a glyph that no layout draws.
    if (IsControl(c)) continue;
    const Glyph& g = GlyphOf(c);
    if (!g.slot->baked) Bake(g);
  }
}

int Font::FaceFor(char32_t c) const {
  if (faces_.empty()) return -1;
  const Glyph& g = GlyphOf(c);
  return g.replacement ? -1 : g.face;
}

void Font::Bake(const Glyph& g) {
  Slot& slot = *g.slot;
  // Set before the early returns, so a space or a glyph that found no room is not tried again by
  // each layout.
  slot.baked = true;
  const int w = g.box.Width(), h = g.box.Height();
  if (w <= 0 || h <= 0) return;  // a space: advance only
  AtlasRect rect;
  if (!atlas_.Allocate(w + 2 * kBorder + kGutter, h + 2 * kBorder + kGutter, rect)) {
    if (!warnedFull_)
      std::fprintf(stderr, "text: glyph atlas full at %dx%d\n", atlas_.Width(), atlas_.Height());
    warnedFull_ = true;
    return;
  }
  // Drops the gutter from the stored rectangle: a 40 by 60 glyph reserves 43 by 63 pixels but its
  // quad covers 42 by 62.
  rect.width = w + 2 * kBorder;
  rect.height = h + 2 * kBorder;
  // Zeroed each time, as the last glyph's pixels would otherwise show in the border. Rasterize
  // starts one row and one column in, at offset 43 for a width of 42.
  scratch_.assign(static_cast<std::size_t>(rect.width) * rect.height, 0);
  faces_[static_cast<std::size_t>(g.face)]->Rasterize(g.index, faceScale_[static_cast<std::size_t>(g.face)],
                                                      scratch_.data() + kBorder * rect.width + kBorder, w, h,
                                                      rect.width);
  atlas_.Write(rect, scratch_.data(), rect.width);
  slot.rect = rect;
  slot.inAtlas = true;
}

bool LoadTextFonts(Font& font, const std::string& fontsDir) {
  // The text face must come first, because the first face sets the line metrics.
  if (!font.AddFaceFile(fontsDir + "/" + kTextFontFile)) return false;
  return font.AddFaceFile(fontsDir + "/" + kSymbolFontFile);
}

bool LoadTextFonts(Font& font,
                   const std::function<std::vector<std::uint8_t>(const std::string& file)>& read) {
  std::vector<std::uint8_t> text = read(kTextFontFile);
  if (text.empty() || !font.AddFace(std::move(text))) return false;
  std::vector<std::uint8_t> symbols = read(kSymbolFontFile);
  return !symbols.empty() && font.AddFace(std::move(symbols));
}

}  // namespace eng
