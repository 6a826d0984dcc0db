/*
 * Exercises loading faces into a font and the way its layouts use the glyph atlas. Loading is
 * tried with absent, damaged and incomplete font data. The atlas tests lay text out, then watch
 * the version, which moves when new glyphs are drawn, and the generation, which moves when the
 * atlas grows and older texture coordinates stop being valid. Measuring has to work without
 * touching the atlas and give the same size whatever its state or resolution.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/text/font.h"

namespace eng {
namespace {

// NW_ASSETS_DIR has to be defined by the build as a string literal.
const std::string kFontsDir = std::string(NW_ASSETS_DIR) + "/Fonts";

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The coverage under a quad, to compare a glyph's pixels across atlas sizes.
std::vector<std::uint8_t> CoverageUnder(const GlyphAtlas& atlas, const GlyphQuad& q) {
  std::vector<std::uint8_t> alpha;
  // Texture coordinates are fractions of the atlas size, so multiplying back may give 9.9999 for
  // texel 10. Adding a half before the cast rounds to the nearest texel instead of dropping to 9.
  const int x0 = static_cast<int>(q.uvMin.x * atlas.Width() + 0.5f),
            x1 = static_cast<int>(q.uvMax.x * atlas.Width() + 0.5f);
  const int y0 = static_cast<int>(q.uvMin.y * atlas.Height() + 0.5f),
            y1 = static_cast<int>(q.uvMax.y * atlas.Height() + 0.5f);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      alpha.push_back(atlas.Pixels()[(static_cast<std::size_t>(y) * atlas.Width() + x) * 4 + 3]);
  return alpha;
}

TEST(TextFont, MissingFontFailsCleanly) {
  Font font;
  EXPECT_FALSE(LoadTextFonts(font, "/nonexistent/Fonts"));
  EXPECT_EQ(font.FaceCount(), 0);
  EXPECT_EQ(font.FaceFor(U'A'), -1);
  TextStyle style;
  style.anchor = TextAnchor::MiddleCenter;
  style.characterSize = 2;
  EXPECT_EQ(font.Measure(std::string_view("HELLO\nWORLD"), style).Size(), (Vec2{0, 0}));
  const TextLayout layout = font.Layout(std::string_view("HELLO\nWORLD"), style);
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_EQ(layout.bounds.Size(), (Vec2{0, 0}));
  // Nothing to compare here: the call only has to return when there is no face to draw from.
  font.Prepare(U"HELLO");
}

TEST(TextFont, RejectsDataThatIsNoFont) {
  const std::vector<std::uint8_t> real = ReadBytes(kFontsDir + "/" + kTextFontFile);
  ASSERT_GT(real.size(), 1000u);
  const std::string text = "not a font, just some words long enough to have a table directory";
  const std::vector<std::vector<std::uint8_t>> broken = {
      {},
      std::vector<std::uint8_t>(text.begin(), text.end()),
      std::vector<std::uint8_t>(real.begin(), real.begin() + 200),            // directory points past the end
      std::vector<std::uint8_t>(real.begin(), real.end() - real.size() / 2),  // tables cut off
  };
  for (const auto& bytes : broken) {
    Font font;
    EXPECT_FALSE(font.AddFace(bytes)) << bytes.size() << " bytes";
    EXPECT_EQ(font.FaceCount(), 0);
  }
  Font font;
  EXPECT_TRUE(font.AddFace(real));
}

TEST(TextFont, MissingSymbolFaceStillDrawsText) {
  // The process number keeps test runs going on side by side from deleting each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("nw_text_font_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kFontsDir + "/" + kTextFontFile, dir / kTextFontFile,
                             std::filesystem::copy_options::overwrite_existing);
  Font font;
  // False reports that the set of fonts is incomplete, yet the text face that was found stays
  // loaded and usable as face 0.
  EXPECT_FALSE(LoadTextFonts(font, dir.string()));
  std::filesystem::remove_all(dir);
  EXPECT_EQ(font.FaceCount(), 1);
  EXPECT_EQ(font.FaceFor(U'Я'), 0);
  EXPECT_EQ(font.FaceFor(U'⭡'), -1);
  EXPECT_EQ(font.Layout(std::string_view("Я⭡"), TextStyle{}).quads.size(), 2u);  // the arrow as a box
}

TEST(TextFont, AtlasVersionChangesOnlyWithNewGlyphs) {
  Font font;
  ASSERT_TRUE(LoadTextFonts(font, kFontsDir));
  const TextLayout first = font.Layout(std::string_view("НОЧЬ"), TextStyle{});
  const std::uint32_t version = font.Atlas().Version();
  const TextLayout again = font.Layout(std::string_view("ЧЬНО"), TextStyle{});
  EXPECT_EQ(font.Atlas().Version(), version);  // nothing to upload
  // Both texts hold the same four letters. The first letter of one is the third of the other, so
  // both quads must point at the same place in the atlas.
  EXPECT_EQ(first.quads[0].uvMin, again.quads[2].uvMin);
  font.Measure(std::string_view("unseen glyphs"), TextStyle{});
  EXPECT_EQ(font.Atlas().Version(), version);  // measuring never rasterises
  font.Layout(std::string_view("НОЧЬ!"), TextStyle{});
  EXPECT_GT(font.Atlas().Version(), version);
}

TEST(TextFont, GrowingAtlasKeepsGlyphsAndRenewsCoordinates) {
  FontOptions options;
  // Small enough that the 36 glyphs laid out below do not fit and the atlas has to grow.
  options.initialAtlasSize = 128;
  Font font(options);
  ASSERT_TRUE(LoadTextFonts(font, kFontsDir));
  const TextLayout before = font.Layout(std::string_view("Ж"), TextStyle{});
  ASSERT_EQ(before.quads.size(), 1u);
  const std::vector<std::uint8_t> pixels = CoverageUnder(font.Atlas(), before.quads[0]);

  const TextLayout many = font.Layout(std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), TextStyle{});
  EXPECT_EQ(many.quads.size(), 36u);
  EXPECT_GT(font.Atlas().Width(), 128);
  EXPECT_NE(many.atlasGeneration, before.atlasGeneration);
  EXPECT_EQ(many.atlasGeneration, font.Atlas().Generation());

  const TextLayout after = font.Layout(std::string_view("Ж"), TextStyle{});
  EXPECT_EQ(after.atlasGeneration, font.Atlas().Generation());
  // Pixels are compared because the coordinates themselves change with growth: texel 32 is at 0.25
  // in an atlas 128 wide but at 0.125 in one 256 wide.
  EXPECT_EQ(CoverageUnder(font.Atlas(), after.quads[0]), pixels);
}

TEST(TextFont, FullAtlasDropsGlyphsButKeepsMeasurements) {
  FontOptions options;
  options.initialAtlasSize = 128;
  // With the limit equal to the starting size the atlas cannot grow, so some of the 26 letters
  // find no room. They lose their quads but still count towards the bounds, which must match those
  // from a font with ample room.
  options.maxAtlasSize = 128;
  Font small(options);
  Font large;
  ASSERT_TRUE(LoadTextFonts(small, kFontsDir));
  ASSERT_TRUE(LoadTextFonts(large, kFontsDir));
  const std::string_view text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const TextLayout layout = small.Layout(text, TextStyle{});
  EXPECT_GT(layout.quads.size(), 0u);
  EXPECT_LT(layout.quads.size(), 26u);
  EXPECT_EQ(layout.bounds.Size(), large.Layout(text, TextStyle{}).bounds.Size());
}

TEST(TextFont, MeasurementDoesNotDependOnBakeResolution) {
  FontOptions coarse;
  // Only the resolution at which glyphs are drawn differs between the two fonts; sizes in text
  // units must not pick up rounding from it.
  coarse.bakeLineHeight = 40;
  Font a(coarse), b;
  ASSERT_TRUE(LoadTextFonts(a, kFontsDir));
  ASSERT_TRUE(LoadTextFonts(b, kFontsDir));
  const std::string_view text = "ЗАКРОЙ ЛЮК ⭣\nclose the hatch";
  const Vec2 sa = a.Measure(text, TextStyle{}).Size(), sb = b.Measure(text, TextStyle{}).Size();
  EXPECT_NEAR(sa.x, sb.x, 1e-4f);
  EXPECT_NEAR(sa.y, sb.y, 1e-4f);
}

}  // namespace
}  // namespace eng
