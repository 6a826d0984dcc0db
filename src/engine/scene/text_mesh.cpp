/*
 * Fills a text component from scene data and hands out its size and glyph quads. Load only sets
 * the public fields; the glyph work waits for CurrentLayout, which keeps its last result beside
 * copies of the text and style it was made from. Measuring and laying out share one font and so
 * one atlas.
 */
#include "engine/scene/text_mesh.h"

#include "engine/assets/assets.h"

namespace eng {

Font& GlobalFont() {
  // A file that cannot be read gives empty bytes, at which LoadTextFonts stops; without a face,
  // texts measure as empty and get no quads.
  static Font* font = [] {
    auto* f = new Font();
    // Through the resource folder's reads, so a font is checked like every file.
    LoadTextFonts(*f, [](const std::string& file) {
      return GlobalAssets().ReadBytes("Fonts/" + file).value_or(std::vector<std::uint8_t>{});
    });
    return f;
  }();
  return *font;
}

namespace {
TextAlignment AlignFrom(const FieldReader& r) {
  std::string a = r.String("align", "center");
  if (a == "left") return TextAlignment::Left;
  if (a == "center") return TextAlignment::Center;
  if (a == "right") return TextAlignment::Right;
  r.Fail("align", "expected left, center or right");
}
TextAnchor AnchorFrom(const FieldReader& r) {
  static const char* names[] = {"upper_left",  "upper_center",  "upper_right",
                                "middle_left", "middle_center", "middle_right",
                                "lower_left",  "lower_center",  "lower_right"};
  std::string a = r.String("anchor", "middle_center");
  // The names must keep the order of TextAnchor, since the position becomes the enumerator:
  // middle_right is 5, which Font splits into row 1, column 2.
  for (int i = 0; i < 9; ++i)
    if (a == names[i]) return TextAnchor(i);
  r.Fail("anchor", "expected upper|middle|lower_left|center|right");
}
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.characterSize == b.characterSize && a.alignment == b.alignment && a.anchor == b.anchor &&
         a.lineSpacing == b.lineSpacing;
}
}  // namespace

void TextMesh::Load(const FieldReader& r) {
  text = r.String("text", "");
  color = r.Col("color", Color{});
  style.characterSize = r.Float("size", 1);
  style.alignment = AlignFrom(r);
  style.anchor = AnchorFrom(r);
  style.lineSpacing = r.Float("lineSpacing", 1);
  order = r.Int("order", 0);
  enabled = r.Bool("enabled", true);
}

TextBounds TextMesh::LocalBounds() const { return GlobalFont().Measure(std::string_view(text), style); }

const TextLayout& TextMesh::CurrentLayout() {
  Font& f = GlobalFont();
  // Another text can change the shared atlas, and stored texture coordinates are fractions of its
  // size, so unchanged text and style are not enough.
  if (!hasLayout_ || layoutText_ != text || !SameStyle(layoutStyle_, style) ||
      layout_.atlasGeneration != f.Atlas().Generation()) {
    layout_ = f.Layout(std::string_view(text), style);
    layoutText_ = text;
    layoutStyle_ = style;
    hasLayout_ = true;
  }
  return layout_;
}

}  // namespace eng
