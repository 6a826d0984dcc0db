#include <gtest/gtest.h>

#include <string>

#include "engine/text/font.h"

namespace eng {
namespace {

constexpr float kEps = 1e-4f;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadTextFonts(font, std::string(NW_ASSETS_DIR) + "/Fonts")); }

  Vec2 SizeOf(std::string_view text, float characterSize = 1) {
    TextStyle style;
    style.characterSize = characterSize;
    return font.Measure(text, style).Size();
  }

  Font font;
};

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

TEST_F(TextLayoutTest, BoundsScaleLinearlyWithCharacterSize) {
  for (const char* text : {"HELLO", "ночь\nдозор", "A ⭡ B"}) {
    TextStyle unit;
    unit.anchor = TextAnchor::MiddleRight;  // an off-centre box scales about the origin too
    const TextBounds base = font.Measure(std::string_view(text), unit);
    for (float size : {0.25f, 1.0f, 3.5f}) {
      TextStyle style = unit;
      style.characterSize = size;
      const TextBounds measured = font.Measure(std::string_view(text), style);
      ExpectNear(measured.center, base.center * size, text);
      ExpectNear(measured.extents, base.extents * size, text);
      const TextBounds laidOut = font.Layout(std::string_view(text), style).bounds;
      ExpectNear(laidOut.center, measured.center, text);
      ExpectNear(laidOut.extents, measured.extents, text);
    }
  }
}

TEST_F(TextLayoutTest, BoundsAreLineBoxesNotInk) {
  EXPECT_FLOAT_EQ(SizeOf("HELLO").y, 1);
  EXPECT_FLOAT_EQ(SizeOf("hello").y, 1);
  EXPECT_FLOAT_EQ(SizeOf("...").y, 1);
  EXPECT_FLOAT_EQ(SizeOf("HELLO", 2).y, 2);
  EXPECT_GT(SizeOf("HELLO").x, SizeOf("HELL").x);
  EXPECT_GT(SizeOf("   ").x, 0);  // spaces have no ink but take room
  // Capitals take about half a line: the rest is ascender and descender room.
  const TextLayout h = font.Layout(std::string_view("H"), TextStyle{});
  ASSERT_EQ(h.quads.size(), 1u);
  EXPECT_NEAR(h.quads[0].max.y - h.quads[0].min.y, 0.55f, 0.06f);
}

TEST_F(TextLayoutTest, EmptyTextHasNoSize) {
  const TextLayout layout = font.Layout(std::string_view(""), TextStyle{});
  EXPECT_EQ(layout.lines, 0);
  EXPECT_TRUE(layout.quads.empty());
  ExpectNear(layout.bounds.extents, {0, 0}, "empty");
}

TEST_F(TextLayoutTest, KerningTightensPairs) {
  EXPECT_LT(SizeOf("AV").x, SizeOf("A").x + SizeOf("V").x - 0.01f);
}

TEST_F(TextLayoutTest, LineFeedMakesTwoLines) {
  TextStyle style;
  style.lineSpacing = 1.5f;
  const TextLayout layout = font.Layout(std::string_view("AB\nC"), style);
  EXPECT_EQ(layout.lines, 2);
  EXPECT_NEAR(layout.bounds.Size().y, 2.5f, kEps);
  EXPECT_NEAR(layout.bounds.Size().x, SizeOf("AB").x, kEps);
  ASSERT_EQ(layout.quads.size(), 3u);
  // C starts its own line at the left, one line spacing below A.
  const GlyphQuad& a = layout.quads[0];
  const GlyphQuad& c = layout.quads[2];
  EXPECT_NEAR(c.max.y - a.max.y, -1.5f, 0.02f);
  EXPECT_NEAR(c.min.x, a.min.x, 0.05f);

  EXPECT_EQ(font.Layout(std::string_view("A\n"), TextStyle{}).lines,
            2);  // a trailing feed opens an empty line
  EXPECT_NEAR(SizeOf("A\n").x, SizeOf("A").x, kEps);
  EXPECT_NEAR(SizeOf("A\r\nB").x, SizeOf("A\nB").x, kEps);  // carriage returns take no room
}

TEST_F(TextLayoutTest, AnchorPutsThatPointOfTheBoxAtTheOrigin) {
  const Vec2 size = SizeOf("ДВЕ\nСТРОКИ");
  struct Case {
    TextAnchor anchor;
    Vec2 center;
  };
  const float w = size.x / 2, h = size.y / 2;
  const Case cases[] = {
      {TextAnchor::UpperLeft, {w, -h}},   {TextAnchor::UpperCenter, {0, -h}},
      {TextAnchor::UpperRight, {-w, -h}}, {TextAnchor::MiddleLeft, {w, 0}},
      {TextAnchor::MiddleCenter, {0, 0}}, {TextAnchor::MiddleRight, {-w, 0}},
      {TextAnchor::LowerLeft, {w, h}},    {TextAnchor::LowerCenter, {0, h}},
      {TextAnchor::LowerRight, {-w, h}},
  };
  for (const Case& c : cases) {
    TextStyle style;
    style.anchor = c.anchor;
    const TextLayout layout = font.Layout(std::string_view("ДВЕ\nСТРОКИ"), style);
    const std::string what = "anchor " + std::to_string(static_cast<int>(c.anchor));
    ExpectNear(layout.bounds.center, c.center, what);
    ExpectNear(layout.bounds.extents, {w, h}, what);
    // The glyphs move with the box, staying inside it but for a pixel of border.
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_GE(q.min.x, c.center.x - w - 0.05f) << what;
      EXPECT_LE(q.max.x, c.center.x + w + 0.05f) << what;
      EXPECT_GE(q.min.y, c.center.y - h - 0.01f) << what;
      EXPECT_LE(q.max.y, c.center.y + h + 0.01f) << what;
    }
  }
}

TEST_F(TextLayoutTest, AlignmentMovesShorterLinesWithinTheBox) {
  const float wide = SizeOf("WWWW").x, narrow = SizeOf("I").x;
  auto lineStarts = [&](TextAlignment alignment) {
    TextStyle style;
    style.alignment = alignment;
    style.anchor = TextAnchor::MiddleCenter;
    const TextLayout layout = font.Layout(std::string_view("WWWW\nI"), style);
    EXPECT_NEAR(layout.bounds.Size().x, wide, kEps);
    EXPECT_NEAR(layout.bounds.center.x, 0, kEps);
    return Vec2{layout.quads.front().min.x, layout.quads.back().min.x};
  };
  const Vec2 left = lineStarts(TextAlignment::Left);
  const Vec2 center = lineStarts(TextAlignment::Center);
  const Vec2 right = lineStarts(TextAlignment::Right);
  EXPECT_NEAR(center.x, left.x, kEps);  // the widest line fills the box whatever the alignment
  EXPECT_NEAR(right.x, left.x, kEps);
  EXPECT_NEAR(center.y - left.y, (wide - narrow) / 2, kEps);
  EXPECT_NEAR(right.y - left.y, wide - narrow, kEps);
}

TEST_F(TextLayoutTest, FallbackFindsArrowsInTheSymbolFace) {
  EXPECT_EQ(font.FaceFor(U'A'), 0);
  EXPECT_EQ(font.FaceFor(U'Ж'), 0);
  EXPECT_EQ(font.FaceFor(U'⭡'), 1);
  EXPECT_EQ(font.FaceFor(U'⭣'), 1);
  // The text face has no ← →; the symbol face's arrows of the same design stand in.
  EXPECT_EQ(font.FaceFor(U'←'), 1);
  EXPECT_EQ(font.FaceFor(U'→'), 1);
  EXPECT_EQ(font.FaceFor(U'★'), -1);

  // The arrow is drawn about as tall as a capital, on the same baseline.
  const TextLayout layout = font.Layout(std::string_view("H⭡"), TextStyle{});
  ASSERT_EQ(layout.quads.size(), 2u);
  const GlyphQuad& h = layout.quads[0];
  const GlyphQuad& arrow = layout.quads[1];
  EXPECT_NEAR(arrow.max.y - arrow.min.y, h.max.y - h.min.y, 0.15f);
  EXPECT_NEAR(arrow.min.y, h.min.y, 0.05f);
}

TEST_F(TextLayoutTest, UnknownCharactersShowAVisibleBox) {
  const TextLayout layout = font.Layout(std::string_view("★"), TextStyle{});
  ASSERT_EQ(layout.quads.size(), 1u);
  EXPECT_GT(layout.bounds.Size().x, 0.2f);
  // All unknown characters share one box in the atlas.
  const TextLayout two = font.Layout(std::string_view("★日"), TextStyle{});
  ASSERT_EQ(two.quads.size(), 2u);
  EXPECT_EQ(two.quads[0].uvMin, two.quads[1].uvMin);
}

// Each quad's atlas area must hold a glyph: white texels with coverage.
TEST_F(TextLayoutTest, QuadsPointAtInkedAtlasTexels) {
  const TextLayout layout = font.Layout(std::string_view("Ёж, ⭣ ok"), TextStyle{});
  ASSERT_EQ(layout.quads.size(), 6u);  // spaces draw nothing
  const GlyphAtlas& atlas = font.Atlas();
  for (const GlyphQuad& q : layout.quads) {
    ASSERT_GE(q.uvMin.x, 0);
    ASSERT_LE(q.uvMax.x, 1);
    ASSERT_GE(q.uvMin.y, 0);
    ASSERT_LE(q.uvMax.y, 1);
    const int x0 = static_cast<int>(q.uvMin.x * atlas.Width()),
              x1 = static_cast<int>(q.uvMax.x * atlas.Width());
    const int y0 = static_cast<int>(q.uvMin.y * atlas.Height()),
              y1 = static_cast<int>(q.uvMax.y * atlas.Height());
    int inked = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* texel = &atlas.Pixels()[(static_cast<std::size_t>(y) * atlas.Width() + x) * 4];
        EXPECT_EQ(texel[0] & texel[1] & texel[2], 255);
        inked += texel[3] > 128;
      }
    EXPECT_GT(inked, 10);
    // The glyph's shape is not stretched: texels per unit alike along both axes.
    const float sx = static_cast<float>(x1 - x0) / (q.max.x - q.min.x);
    const float sy = static_cast<float>(y1 - y0) / (q.max.y - q.min.y);
    EXPECT_NEAR(sx, sy, 0.01f * sy);
  }
}

}  // namespace
}  // namespace eng
