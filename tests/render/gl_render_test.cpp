// The OpenGL ES 2 renderer on an offscreen context: drawing order, texture
// orientation, materials, batching, and the post effect's lens against the
// CPU mapping that picking uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/lens.h"
#include "render/offscreen_fixture.h"
#include "render/render_test_scene.h"

namespace eng {
namespace {

using test::Image;
using test::NeutralPost;
using test::Rect;
using test::ViewportProjection;

// The default screen. A tenth of each side is a whole number of pixels, 16 and 9, which the
// overlay test relies on to place a quad's edge exactly between two pixels.
constexpr int kW = 160, kH = 90;

// Shared by the plain tests here and, through GlLens, by the parameterised ones. Its Frame hides
// the base one only to supply defaults, so a test names a size or a post setting only when it
// matters.
class GlRender : public test::OffscreenTest {
 protected:
  static FrameDraw Frame(int w = kW, int h = kH, PostSettings post = NeutralPost()) {
    return OffscreenTest::Frame(w, h, post);
  }
};

// Grain adds a few levels of noise, so colours compare with a tolerance.
::testing::AssertionResult PixelNear(const std::uint8_t* p, int r, int g, int b, int tolerance = 8) {
  // The tolerance holds for each channel by itself, not for their sum, and the fourth byte, alpha,
  // is not compared.
  if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2])
                                       << "), expected (" << r << ", " << g << ", " << b << ")";
}

// The quads overlap from 0.4 to 0.6 across, so the sample at 0.5 tells which was drawn last. The
// samples at 0.95 lie right of both quads and above both, where only the clear colour can show.
TEST_F(GlRender, LaterQuadsCoverEarlierOnes) {
  FrameDraw f = Frame();
  f.world.clearColor = {0, 0, 1, 1};
  f.world.quads = {Rect(0.1f, 0.1f, 0.6f, 0.9f, {1, 0, 0, 1}), Rect(0.4f, 0.1f, 0.9f, 0.9f, {0, 1, 0, 1})};
  Image img = Draw(f);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.2f, 0.5f), 255, 0, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.5f, 0.5f), 0, 255, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.8f, 0.5f), 0, 255, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.95f, 0.5f), 0, 0, 255));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.5f, 0.95f), 0, 0, 255));
}

// Texture rows are given from the top while screen fractions count from the bottom, so a sample at
// height 0.8 must find the first row. The samples fall at 0.2 or 0.8 of the texture's width and
// height, on the outer side of the texel centres at 0.25 and 0.75, where neighbouring colours do
// not mix.
TEST_F(GlRender, TextureTopLeftIsUvOriginAndMirroringSwapsSides) {
  // Rows from the top: red, green / blue, white.
  TextureId tex = Texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  FrameDraw f = Frame();
  f.world.quads = {Rect(0, 0, 0.5f, 1, {}, tex), test::Mirrored(Rect(0.5f, 0, 1, 1, {}, tex))};
  Image img = Draw(f);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.1f, 0.8f), 255, 0, 0)) << "top left";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.4f, 0.8f), 0, 255, 0)) << "top right";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.1f, 0.2f), 0, 0, 255)) << "bottom left";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.4f, 0.2f), 255, 255, 255)) << "bottom right";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.6f, 0.8f), 0, 255, 0)) << "mirrored top left";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.9f, 0.8f), 255, 0, 0)) << "mirrored top right";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.6f, 0.2f), 255, 255, 255)) << "mirrored bottom left";
}

TEST_F(GlRender, TintAlphaAndMaterials) {
  struct Case {
    const char* name;
    std::uint8_t texel[4];
    QuadMaterial material;
    Color color, clear;
    int r, g, b;
  };
  // Expected values follow from colour times coverage plus the clear colour times what is left.
  // For the texture alpha case coverage is 128/255, about 0.502, giving red 128 and leaving 127 of
  // the blue. For both alphas it is 0.502 * 0.5, about 0.251, so white over black gives 64. Flat
  // takes only the alpha from the texel, so the blue texels must never show.
  const Case cases[] = {
      {"tint", {255, 255, 255, 255}, QuadMaterial::Sprite, {0.5f, 1, 0.25f, 1}, {0, 0, 0, 1}, 128, 255, 64},
      {"colour alpha",
       {255, 255, 255, 255},
       QuadMaterial::Sprite,
       {1, 1, 1, 0.5f},
       {0, 0, 1, 1},
       128,
       128,
       255},
      {"texture alpha", {255, 0, 0, 128}, QuadMaterial::Sprite, {1, 1, 1, 1}, {0, 0, 1, 1}, 128, 0, 127},
      {"both alphas", {255, 255, 255, 128}, QuadMaterial::Sprite, {1, 1, 1, 0.5f}, {0, 0, 0, 1}, 64, 64, 64},
      {"flat ignores texture colour",
       {0, 0, 255, 255},
       QuadMaterial::Flat,
       {1, 0, 0, 1},
       {0, 0, 0, 1},
       255,
       0,
       0},
      {"flat keeps texture alpha",
       {0, 0, 255, 128},
       QuadMaterial::Flat,
       {1, 0, 0, 1},
       {0, 0, 0, 1},
       128,
       0,
       0},
      {"flat times colour alpha",
       {0, 0, 255, 255},
       QuadMaterial::Flat,
       {0, 1, 0, 0.5f},
       {0, 0, 0, 1},
       0,
       128,
       0},
      {"flat on a clear texel", {0, 0, 255, 0}, QuadMaterial::Flat, {1, 0, 0, 1}, {0, 1, 0, 1}, 0, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextureId tex = Solid(c.texel[0], c.texel[1], c.texel[2], c.texel[3]);
    FrameDraw f = Frame();
    f.world.clearColor = c.clear;
    // The quad leaves a border on each side, and the one sample at the centre is well inside it.
    f.world.quads = {Rect(0.25f, 0.25f, 0.75f, 0.75f, c.color, tex, c.material)};
    Image img = Draw(f);
    EXPECT_TRUE(PixelNear(img.AtFraction(0.5f, 0.5f), c.r, c.g, c.b));
  }
}

TEST_F(GlRender, RunsWithSeeThroughQuadsStillBlend) {
  // Opaque runs are drawn without blending; one see-through quad, by its
  // colour or its texture, must keep the whole run blended.
  TextureId opaque = Solid(255, 255, 255, 255), clear = Texture(2, 1, {255, 255, 255, 255, 255, 255, 255, 0});
  // The first two quads share a texture and form one run, in which only the second is see-through.
  // Without blending the half green would replace the red instead of mixing to 128, 128, 0. The
  // third quad has an opaque colour, so only its texture's second texel can tell the renderer that
  // it needs blending.
  FrameDraw f = Frame();
  f.world.clearColor = {0, 0, 1, 1};
  f.world.quads = {Rect(0, 0, 0.5f, 1, {1, 0, 0, 1}, opaque), Rect(0, 0, 0.5f, 1, {0, 1, 0, 0.5f}, opaque),
                   Rect(0.5f, 0, 1, 1, {1, 1, 0, 1}, clear)};
  Image img = Draw(f);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.25f, 0.5f), 128, 128, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.6f, 0.5f), 255, 255, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.9f, 0.5f), 0, 0, 255)) << "the clear texel shows the clear colour";
}

TEST_F(GlRender, MissingTexturesShowTheColourAlone) {
  // The destroyed texture was pure red, so a green quad that still sampled it would come out
  // black. Green on the screen shows that the tint is used as if over white. The second quad uses
  // an id that no call here has returned.
  TextureId gone = Solid(255, 0, 0, 255);
  renderer_->DestroyTexture(gone);
  FrameDraw f = Frame();
  f.world.quads = {Rect(0, 0, 0.5f, 1, {0, 1, 0, 1}, gone), Rect(0.5f, 0, 1, 1, {0, 0, 1, 1}, 999999)};
  Image img = Draw(f);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.25f, 0.5f), 0, 255, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.75f, 0.5f), 0, 0, 255));
}

// Zero is the id that means failure. The last size claims 1048576 texels while the buffer holds a
// single one, so it has to be refused before any pixels are read.
TEST_F(GlRender, CreateTextureRefusesImpossibleSizes) {
  std::vector<std::uint8_t> pixel(4, 255);
  EXPECT_EQ(renderer_->CreateTexture(0, 1, pixel.data(), true), 0u);
  EXPECT_EQ(renderer_->CreateTexture(1, -1, pixel.data(), true), 0u);
  EXPECT_EQ(renderer_->CreateTexture(1, 1, nullptr, true), 0u);
  EXPECT_EQ(renderer_->CreateTexture(1 << 20, 1, pixel.data(), true), 0u);
}

// An atlas page starts out clear: what is not filled in yet shows what lies
// under it, and a block filled in shows as any texture does.
TEST_F(GlRender, AClearTextureIsTransparentUntilItsBlocksAreFilledIn) {
  // The page is 4 x 2 and the block covers columns 2 and 3 over both rows, which is the right half
  // of the screen once the page is stretched over it.
  TextureId page = renderer_->CreateClearTexture(4, 2, false);
  ASSERT_NE(page, 0u);
  // This starts as opaque white. The loop below clears green and blue in the copy, so each texel
  // of the block becomes 255, 0, 0, 255.
  const std::vector<std::uint8_t> red(2 * 2 * 4, 255);
  std::vector<std::uint8_t> block = red;
  for (std::size_t i = 0; i < block.size(); i += 4) block[i + 1] = block[i + 2] = 0;
  ASSERT_TRUE(renderer_->UpdateTexture(page, 2, 0, 2, 2, block.data()));
  EXPECT_EQ(renderer_->CreateClearTexture(0, 2, false), 0u);

  FrameDraw f = Frame();
  f.world.quads = {Rect(0, 0, 1, 1, {0, 1, 0, 1}), Rect(0, 0, 1, 1, {}, page)};
  Image img = Draw(f);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.25f, 0.5f), 0, 255, 0)) << "the clear half shows the green under it";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.75f, 0.5f), 255, 0, 0)) << "the filled-in half";
}

TEST_F(GlRender, UpdatedBlocksArePremultipliedAndOnlyInsideTheTexture) {
  // Rows from the top: all opaque white, 4 x 2.
  TextureId tex = Texture(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255));
  // Straight alpha, as a caller passes it: a half-covered red texel, then an opaque green one.
  const std::vector<std::uint8_t> half = {255, 0, 0, 128, 0, 255, 0, 255};  // a 2 x 1 block
  EXPECT_TRUE(renderer_->UpdateTexture(tex, 2, 1, 2, 1, half.data()));
  // Each position pushes the 2 x 1 block over a different limit: 3 + 2 passes the width of 4, -1
  // lies left of it, row 2 is below the last row, and column 4 is past the last column. A block
  // that only partly fits is refused whole rather than clipped.
  for (auto [x, y] : {std::pair{3, 1}, {-1, 0}, {0, 2}, {4, 0}})
    EXPECT_FALSE(renderer_->UpdateTexture(tex, x, y, 2, 1, half.data())) << "at " << x << ", " << y;
  // An empty block, an unknown id and the id 0 are refused as well. The frame drawn below then
  // checks that the texels outside the one accepted block are still white.
  EXPECT_FALSE(renderer_->UpdateTexture(tex, 0, 0, 0, 1, half.data()));
  EXPECT_FALSE(renderer_->UpdateTexture(999999, 0, 0, 2, 1, half.data()));
  EXPECT_FALSE(renderer_->UpdateTexture(0, 0, 0, 1, 1, half.data()));

  FrameDraw f = Frame();
  f.world.clearColor = {0, 0, 1, 1};
  f.world.quads = {Rect(0, 0, 1, 1, {}, tex)};
  Image img = Draw(f);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.1f, 0.25f), 255, 255, 255)) << "bottom left, untouched";
  // The stored red has to be 128, already multiplied by its alpha, for the blend to give 128, 0,
  // 127. Stored as 255 and blended the same way, it would show as full red.
  EXPECT_TRUE(PixelNear(img.AtFraction(0.6f, 0.25f), 128, 0, 127)) << "half red over the clear blue";
  EXPECT_TRUE(PixelNear(img.AtFraction(0.9f, 0.25f), 0, 255, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.9f, 0.75f), 255, 255, 255)) << "top right, untouched";
}

TEST_F(GlRender, RunsOfOneTextureShareADrawCall) {
  TextureId a = Solid(255, 0, 0, 255), b = Solid(0, 255, 0, 255);
  // The null renderer counts calls for headless runs the same way.
  std::unique_ptr<Renderer> null = MakeNullRenderer();
  std::vector<std::uint8_t> texel(4, 255);
  // Each renderer hands out its own ids, so the quads' textures are translated before the same
  // frame goes to the null renderer. Id 0, no texture, stands for itself in both.
  std::map<TextureId, TextureId> inNull = {{0, 0},
                                           {a, null->CreateTexture(1, 1, texel.data(), true)},
                                           {b, null->CreateTexture(1, 1, texel.data(), true)}};
  struct Case {
    const char* name;
    std::vector<TextureId> world, overlay;
    std::vector<QuadMaterial> materials;  // of the world quads, Sprite when empty
    int calls;                            // world + post + overlay
  };
  // The post pass costs one call even when there is nothing to draw, so every count is the world's
  // runs plus one plus the overlay's runs. Six alternating quads make 6 + 1 = 7. The overlay case
  // makes 1 + 1 + 2 = 4, and shows that a run does not carry on from the world into the overlay.
  const std::vector<Case> cases = {
      {"empty", {}, {}, {}, 1},
      {"one texture", std::vector<TextureId>(300, a), {}, {}, 2},
      {"a material change starts a run",
       {a, a, a, a},
       {},
       {QuadMaterial::Sprite, QuadMaterial::Flat, QuadMaterial::Flat, QuadMaterial::Sprite},
       4},
      {"two runs", {a, a, a, b, b}, {}, {}, 3},
      {"alternating", {a, b, a, b, a, b}, {}, {}, 7},
      {"no texture is one texture too", {0, 0, 0}, {}, {}, 2},
      {"with an overlay", std::vector<TextureId>(10, a), {b, b, b, a}, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameDraw f = Frame();
    for (std::size_t i = 0; i < c.world.size(); ++i) {
      // A materials list shorter than the world list is filled up with Sprite, so most cases can
      // leave it empty.
      QuadMaterial m = i < c.materials.size() ? c.materials[i] : QuadMaterial::Sprite;
      f.world.quads.push_back(Rect(0.1f, 0.1f, 0.2f, 0.2f, {}, c.world[i], m));
    }
    for (TextureId t : c.overlay) f.overlay.quads.push_back(Rect(0.1f, 0.1f, 0.2f, 0.2f, {}, t));
    renderer_->Render(f);
    EXPECT_EQ(renderer_->LastStats().drawCalls, c.calls);
    EXPECT_EQ(renderer_->LastStats().quads, int(c.world.size() + c.overlay.size()));
    // This rewrites the frame in place, so the GL renderer must have drawn it already; afterwards
    // its ids mean something only to the null renderer.
    for (DrawList* list : {&f.world, &f.overlay})
      for (DrawQuad& q : list->quads) q.texture = inNull[q.texture];
    null->Render(f);
    EXPECT_EQ(null->LastStats().drawCalls, c.calls) << "null renderer";
    EXPECT_EQ(null->LastStats().quads, renderer_->LastStats().quads) << "null renderer";
  }
}

TEST_F(GlRender, RunsLongerThanSixteenBitIndicesSplitAndAllDraw) {
  // 16-bit indices reach 16384 quads; the quad after that starts a new call
  // and must still land where it belongs.
  FrameDraw f = Frame();
  // Four vertices a quad make 16384 * 4 = 65536, exactly what indices 0 to 65535 can reach. The
  // other 3616 quads need a second call, and with the post pass that makes the three calls
  // expected below.
  for (int i = 0; i < 20000; ++i) f.world.quads.push_back(Rect(0, 0, 0.1f, 0.1f, {1, 0, 0, 1}));
  f.world.quads.back() = Rect(0.8f, 0.8f, 1, 1, {0, 1, 0, 1});
  // The first quad of the second call. If its indices wrapped round to 0 it would be drawn from
  // the first quad's vertices, in the red corner, and the blue one would be missing.
  f.world.quads[16384] = Rect(0.8f, 0, 1, 0.2f, {0, 0, 1, 1});
  Image img = Draw(f);
  EXPECT_EQ(renderer_->LastStats().drawCalls, 3);
  EXPECT_TRUE(PixelNear(img.AtFraction(0.05f, 0.05f), 255, 0, 0));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.9f, 0.1f), 0, 0, 255));
  EXPECT_TRUE(PixelNear(img.AtFraction(0.9f, 0.9f), 0, 255, 0));
}

// The overlay quad covers pixels 0 to 15 across and 0 to 8 up. Checking the last pixel inside it
// and one just outside pins its edge closely enough to show any bend by the lens.
TEST_F(GlRender, OverlayGoesOverThePostEffectUnbentAndUngraded) {
  PostSettings post = NeutralPost(0.5f);
  post.overscan = LensOverscan(post.k);
  post.saturation = 0;  // the world turns grey, the overlay keeps its colour
  FrameDraw f = Frame(kW, kH, post);
  // Reaches well past the viewport on every side, so the overscanned part of the target is red
  // too.
  f.world.quads = {Rect(-1, -1, 2, 2, {1, 0, 0, 1})};
  f.overlay.quads = {Rect(0, 0, 0.1f, 0.1f, {0, 0, 1, 1})};
  Image img = Draw(f);
  const std::uint8_t* world = img.AtFraction(0.5f, 0.5f);
  // With saturation at 0 the red world must have equal red and green; its brightness is left open.
  EXPECT_NEAR(world[0], world[1], 8) << "the world went through the grade";
  EXPECT_TRUE(PixelNear(img.At(0, 0), 0, 0, 255));
  EXPECT_TRUE(PixelNear(img.At(kW / 10 - 1, kH / 10 - 1), 0, 0, 255));
  EXPECT_FALSE(PixelNear(img.At(kW / 10 + 1, kH / 10 + 1), 0, 0, 255));
}

TEST_F(GlRender, LensSamplesBeyondTheDrawnTargetShowBlack) {
  // k > 0 reaches past the viewport at the corners: without overscan there is
  // nothing drawn there, with the lens's own overscan there always is.
  struct Case {
    const char* name;
    Vec2 overscan;
    int corner;  // the corners' expected grey
  };
  // The target is cleared to white, so a white corner means that the lens read inside the target
  // and a black one that it read past the edge. The second case shows that a margin which is
  // merely larger than the screen is not enough.
  const Case cases[] = {
      {"none", {1, 1}, 0}, {"too little", {1.1f, 1.2f}, 0}, {"the lens's own", LensOverscan(0.5f), 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostSettings post = NeutralPost(0.5f);
    post.overscan = c.overscan;
    FrameDraw f = Frame(kW, kH, post);
    f.world.clearColor = {1, 1, 1, 1};
    Image img = Draw(f);
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}})
      EXPECT_TRUE(PixelNear(img.At(x, y), c.corner, c.corner, c.corner)) << x << ", " << y;
    // The centre stays white whatever the overscan, so a black corner cannot come from a frame
    // that was not drawn at all.
    EXPECT_TRUE(PixelNear(img.AtFraction(0.5f, 0.5f), 255, 255, 255));
  }
}

// One lens strength on one screen shape. The sign of k also picks the test's name, below.
struct LensCase {
  float k;
  int width, height;
};

class GlLens : public GlRender, public ::testing::WithParamInterface<LensCase> {};

// Where a white marker drawn at scene point LensSample(p) shows up: the
// intensity-weighted centre of the bright pixels near p, in pixels.
Vec2 MarkerCentre(const Image& img, Vec2 expected, int radius) {
  // The red channel serves as the weight, since the markers are white. Pixels below 40 are skipped
  // so that grain on the dark ground does not pull the centre. Pixel centres lie at half steps:
  // two equally bright pixels at x 10 and 11 give (10.5 + 11.5) / 2 = 11. With nothing bright in
  // the window the result lies far off the screen, which makes the caller's comparison fail.
  double sx = 0, sy = 0, sw = 0;
  int cx = int(expected.x), cy = int(expected.y);
  for (int y = std::max(0, cy - radius); y <= std::min(img.height - 1, cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x <= std::min(img.width - 1, cx + radius); ++x) {
      double w = img.At(x, y)[0];
      if (w < 40) continue;
      sx += w * (x + 0.5);
      sy += w * (y + 0.5);
      sw += w;
    }
  return sw > 0 ? Vec2{float(sx / sw), float(sy / sw)} : Vec2{-1e6f, -1e6f};
}

// The post pass shows at screen point p what the scene holds at LensSample(p). Drawing a marker
// there and looking for it at p compares the shader with the CPU function without needing the
// inverse mapping.
TEST_P(GlLens, MarkerAppearsWhereLensSampleSaysItIsSeen) {
  const LensCase c = GetParam();
  PostSettings post = NeutralPost(c.k);
  post.overscan = LensOverscan(c.k);
  FrameDraw f = Frame(c.width, c.height, post);
  // The centre, the four corners, two edges and one point off the axes of symmetry. They are far
  // enough apart that the search window of 20 pixels around one never takes in another, even on
  // the smallest shape.
  const std::vector<Vec2> points = {{0.5f, 0.5f},   {0.06f, 0.06f}, {0.94f, 0.06f}, {0.06f, 0.94f},
                                    {0.94f, 0.94f}, {0.5f, 0.94f},  {0.94f, 0.5f},  {0.3f, 0.7f}};
  // Markers about five screen pixels wide in the scene.
  float hx = 2.5f / float(c.width), hy = 2.5f / float(c.height);
  for (Vec2 p : points) {
    // For k > 0 this can lie outside 0 to 1 near the corners, and the marker is then visible only
    // because the target has the lens's overscan.
    Vec2 s = LensSample(p, c.k);
    f.world.quads.push_back(Rect(s.x - hx, s.y - hy, s.x + hx, s.y + hy, {1, 1, 1, 1}));
  }
  Image img = Draw(f);
  for (Vec2 p : points) {
    Vec2 expected{p.x * float(c.width), p.y * float(c.height)};
    Vec2 found = MarkerCentre(img, expected, 20);
    // The bound is in screen pixels, so it is a tighter share of the picture on the larger shapes.
    EXPECT_NEAR(found.x, expected.x, 1.5f) << "at (" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(found.y, expected.y, 1.5f) << "at (" << p.x << ", " << p.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, GlLens,
                         ::testing::Values(LensCase{0.5f, 800, 600}, LensCase{0.5f, 1280, 720},
                                           LensCase{0.5f, 1680, 720}, LensCase{-1, 800, 600},
                                           LensCase{-1, 1280, 720}, LensCase{-1, 1680, 720},
                                           // The target is capped at 2048 a side here.
                                           LensCase{0.5f, 1920, 1080}),
                         [](const auto& shape) {
                           // Gives names such as outdoor_800x600 or room_1280x720. Googletest
                           // needs them to be unique, and only the sign of k goes in, so two cases
                           // of one size with different k of the same sign would clash.
                           const LensCase& c = shape.param;
                           return std::string(c.k > 0 ? "outdoor_" : "room_") + std::to_string(c.width) +
                                  "x" + std::to_string(c.height);
                         });

}  // namespace
}  // namespace eng
