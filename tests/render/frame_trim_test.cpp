// What a frame leaves out before it is drawn: quads hidden under an opaque
// backdrop, invisible quads, and a haze over the whole target that the post
// pass blends in instead of a pass of its own (with patches of it under what
// is drawn over it). The GL test draws frames both ways and compares.
#include "engine/render/frame_trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/frame_fill.h"
#include "engine/render/lens.h"
#include "render/offscreen_fixture.h"
#include "render/render_test_scene.h"

namespace eng {
namespace {

using test::Rect;

constexpr TextureId kOpaque = 7, kSeeThrough = 8;
bool OpaqueTexture(TextureId t) { return t == kOpaque; }

const DrawQuad kSmall = Rect(0.2f, 0.2f, 0.3f, 0.3f, {1, 1, 1, 1}, kSeeThrough);
const DrawQuad kBackdrop = Rect(-0.1f, -0.1f, 1.1f, 1.1f, {0.5f, 0.5f, 0.5f, 1}, kOpaque);
const DrawQuad kHaze = Rect(-0.1f, -0.1f, 1.1f, 1.1f, {1, 1, 1, 1}, kSeeThrough);

FrameDraw Frame(std::vector<DrawQuad> world) {
  FrameDraw f;
  f.width = 200;
  f.height = 100;
  f.post.k = 0;  // no lens: nothing is cut to its reach
  f.world.viewProj = test::ViewportProjection();
  f.world.quads = std::move(world);
  f.overlay.viewProj = test::ViewportProjection();
  return f;
}

DrawQuad With(DrawQuad q, Color c, TextureId t = kSeeThrough, QuadMaterial m = QuadMaterial::Sprite) {
  q.color = c;
  q.texture = t;
  q.material = m;
  return q;
}

TEST(FrameTrim, DropsWhatIsHiddenOrInvisibleAndFindsTheLayer) {
  const DrawQuad shifted = Rect(-0.1f, 0.01f, 1.1f, 1.1f, {1, 1, 1, 1}, kOpaque);  // misses the bottom
  const DrawQuad tilted = [] {
    DrawQuad q = kHaze;
    q.corner[2].z = q.corner[3].z = 0.5f;  // not flat on the screen: no affine map
    return q;
  }();
  // A perspective projection: the tilted haze's corners lie at two depths.
  struct Case {
    const char* name;
    std::vector<DrawQuad> world;
    std::size_t kept;  // world quads left, the layer's parts among them
    bool layered;
    std::size_t layerAt, parts;
  } cases[] = {
      {"backdrop hides what lies beneath", {kSmall, kSmall, kBackdrop, kSmall}, 2, false, 0, 0},
      {"the last backdrop starts the list", {kBackdrop, kSmall, kBackdrop, kSmall}, 2, false, 0, 0},
      {"a backdrop at 0.9 alpha hides nothing",
       {kSmall, With(kBackdrop, {1, 1, 1, 0.9f}, kOpaque)},
       1,
       true,
       1,
       0},
      {"a see-through texture hides nothing", {kSmall, With(kBackdrop, {1, 1, 1, 1})}, 1, true, 1, 0},
      {"a backdrop short of an edge hides nothing", {kSmall, shifted}, 2, false, 0, 0},
      {"alpha that rounds to no byte is dropped", {kSmall, With(kSmall, {1, 1, 1, 0.0015f})}, 1, false, 0, 0},
      {"alpha that rounds to one byte stays", {kSmall, With(kSmall, {1, 1, 1, 0.0025f})}, 2, false, 0, 0},
      {"a haze drawn last is the layer", {kBackdrop, kSmall, kHaze}, 2, true, 2, 0},
      {"quads over the haze get parts of it",
       {kBackdrop, kHaze, kSmall, Rect(0.7f, 0.7f, 0.8f, 0.8f)},
       5,
       true,
       1,
       2},
      {"overlapping quads get parts apart",
       {kBackdrop, kHaze, Rect(0.1f, 0.1f, 0.5f, 0.2f), Rect(0.4f, 0.1f, 0.45f, 0.6f)},
       5,
       true,
       1,
       2},
      {"neighbours share a part", {kBackdrop, kHaze, kSmall, Rect(0.3f, 0.2f, 0.35f, 0.3f)}, 4, true, 1, 1},
      {"over half the target over it: no layer", {kBackdrop, kHaze, Rect(0, 0, 0.8f, 0.8f)}, 3, false, 0, 0},
      {"a flat-coloured haze is no layer",
       {kBackdrop, With(kHaze, {0, 0, 0, 0.5f}, 0, QuadMaterial::Flat)},
       2,
       false,
       0,
       0},
      {"the last of two hazes is the layer", {kBackdrop, kHaze, kSmall, kHaze}, 3, true, 3, 0},
      {"more than eight boxes join",
       [] {
         std::vector<DrawQuad> v = {kBackdrop, kHaze};
         for (int i = 0; i < 12; ++i) v.push_back(Rect(0.05f + i * 0.08f, 0.1f, 0.08f + i * 0.08f, 0.12f));
         return v;
       }(),
       1 + 12 + 8, true, 1, 8},
      {"a haze off the flat is no layer", {kBackdrop, tilted}, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    FrameDraw f = Frame(c.world);
    f.overlay.quads = {kSmall, With(kSmall, {1, 1, 1, 0})};
    if (std::string(c.name) == "a haze off the flat is no layer") {
      Mat4 p;  // w = 1 + z: the raised corners lie farther away
      p.at(3, 2) = 1;
      f.world.viewProj = test::ViewportProjection() * p;
    }
    TrimFrame(f, OpaqueTexture);
    EXPECT_EQ(f.world.quads.size(), c.kept) << c.name;
    EXPECT_EQ(f.layered, c.layered) << c.name;
    EXPECT_TRUE(f.world.clear) << c.name << ": the target is still cleared";
    EXPECT_EQ(f.overlay.quads.size(), 1u) << c.name << ": the overlay's invisible quad goes";
    if (!c.layered) continue;
    EXPECT_EQ(f.layerAt, c.layerAt) << c.name;
    EXPECT_EQ(f.layerParts, c.parts) << c.name;
    EXPECT_EQ(f.layerBoxCount, int(c.parts)) << c.name;
    for (int a = 0; a < f.layerBoxCount; ++a)
      for (int b = a + 1; b < f.layerBoxCount; ++b) {
        const float *p = f.layerBoxes[a], *q = f.layerBoxes[b];
        EXPECT_FALSE(p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3]) << c.name << ": boxes overlap";
      }
  }
}

// The layer's parts are its boxes (whole texels of the target) over every
// quad drawn over the layer, with a margin, and are the layer's own texels
// there: the same texture coordinates at each point.
TEST(FrameTrim, TheLayersPartsLieAroundWhatLiesOverIt) {
  DrawQuad haze = test::Mirrored(kHaze);
  FrameDraw f = Frame({kBackdrop, haze, kSmall, Rect(0.6f, 0.1f, 0.65f, 0.9f)});
  f.post.overscan = {1.2f, 1.1f};
  f.world.viewProj = test::ViewportProjection(f.post.overscan);
  TrimFrame(f, OpaqueTexture);
  ASSERT_TRUE(f.layered);
  ASSERT_EQ(f.layerParts, 2u);
  ASSERT_EQ(f.layerBoxCount, 2);
  float map[6];
  ASSERT_TRUE(LayerMap(f.layer, f.world.viewProj, map));
  const double tw = 200 * 1.2, th = 100 * 1.1;
  auto t = [&](Vec3 corner) {
    Vec3 c = f.world.viewProj.TransformPoint(corner);
    return Vec2{(c.x + 1) / 2, (c.y + 1) / 2};
  };
  for (std::size_t i = 0; i < f.layerParts; ++i) {
    const DrawQuad& p = f.world.quads[f.layerAt + i];
    const float* box = f.layerBoxes[i];
    EXPECT_EQ(p.texture, haze.texture);
    EXPECT_NEAR(t(p.corner[0]).x, box[0], 1e-5);
    EXPECT_NEAR(t(p.corner[0]).y, box[1], 1e-5);
    EXPECT_NEAR(t(p.corner[2]).x, box[2], 1e-5);
    EXPECT_NEAR(t(p.corner[2]).y, box[3], 1e-5);
    for (float v : {box[0] * float(tw), box[2] * float(tw), box[1] * float(th), box[3] * float(th)})
      EXPECT_NEAR(v, std::round(v), 1e-3) << "on texel edges";
    for (int k = 0; k < 4; ++k) {
      Vec2 at = t(p.corner[k]);
      EXPECT_NEAR(p.uv[k].x, map[0] * at.x + map[1] * at.y + map[2], 1e-5);
      EXPECT_NEAR(p.uv[k].y, map[3] * at.x + map[4] * at.y + map[5], 1e-5);
    }
  }
  // Each quad over the layer lies inside a box, two target texels in.
  for (std::size_t i = f.layerAt + f.layerParts; i < f.world.quads.size(); ++i) {
    Vec2 a = t(f.world.quads[i].corner[0]), b = t(f.world.quads[i].corner[2]);
    bool inside = false;
    for (int k = 0; k < f.layerBoxCount; ++k) {
      const float* box = f.layerBoxes[k];
      inside = inside || (a.x - box[0] >= 2 / tw - 1e-6 && box[2] - b.x >= 2 / tw - 1e-6 &&
                          a.y - box[1] >= 2 / th - 1e-6 && box[3] - b.y >= 2 / th - 1e-6);
    }
    EXPECT_TRUE(inside) << "quad " << i;
  }
}

TEST(FrameTrim, LayerMapGivesTheQuadsCoordinatesAtItsCorners) {
  // The haze mirrored and seen through a lens's overscan and a moved view.
  Mat4 view;
  view.at(0, 3) = 0.05f;
  view.at(1, 3) = -0.02f;
  const Mat4 viewProj = test::ViewportProjection({1.125f, 1.27f}) * view;
  for (DrawQuad q : {kHaze, test::Mirrored(kHaze)}) {
    float map[6];
    ASSERT_TRUE(LayerMap(q, viewProj, map));
    for (int k = 0; k < 4; ++k) {
      Vec3 c = viewProj.TransformPoint(q.corner[k]);
      float tx = (c.x + 1) / 2, ty = (c.y + 1) / 2;
      EXPECT_NEAR(map[0] * tx + map[1] * ty + map[2], q.uv[k].x, 1e-5);
      EXPECT_NEAR(map[3] * tx + map[4] * ty + map[5], q.uv[k].y, 1e-5);
    }
  }
}

// A backdrop is cut to the band of the target that the lens reads: every
// texel any screen pixel's filtered read touches is still drawn, with the
// backdrop's own texture coordinates, and what is never read is left out.
TEST(FrameTrim, BigQuadsAreCutToWhatTheLensReads) {
  constexpr int w = 160, h = 90;
  struct Case {
    float k;
    double mostKept;  // of the target
  } cases[] = {{0.5f, 0.92}, {-1, 0.8}};
  for (const Case& c : cases) {
    FrameDraw f = Frame({});
    f.width = w;
    f.height = h;
    f.post.k = c.k;
    f.post.overscan = LensOverscan(c.k);
    f.world.viewProj = test::ViewportProjection(f.post.overscan);
    const Vec2 o = f.post.overscan;
    const DrawQuad whole = Rect(0.5f - o.x * 0.6f, 0.5f - o.y * 0.6f, 0.5f + o.x * 0.6f, 0.5f + o.y * 0.6f,
                                {1, 1, 1, 1}, kOpaque);
    f.world.quads = {whole};
    TrimFrame(f, OpaqueTexture);
    ASSERT_GT(f.world.quads.size(), 1u) << "k " << c.k;
    // The parts as boxes of the target; the uv where the whole quad has them.
    struct B {
      double x0, y0, x1, y1;
    };
    std::vector<B> parts;
    double kept = 0;
    auto uvOf = [&](Vec3 p) {
      float fx = (p.x - whole.corner[0].x) / (whole.corner[1].x - whole.corner[0].x);
      float fy = (p.y - whole.corner[0].y) / (whole.corner[3].y - whole.corner[0].y);
      return Vec2{whole.uv[0].x + fx * (whole.uv[1].x - whole.uv[0].x),
                  whole.uv[0].y + fy * (whole.uv[3].y - whole.uv[0].y)};
    };
    for (const DrawQuad& q : f.world.quads) {
      Vec3 a = f.world.viewProj.TransformPoint(q.corner[0]), b = f.world.viewProj.TransformPoint(q.corner[2]);
      parts.push_back({(a.x + 1) / 2, (a.y + 1) / 2, (b.x + 1) / 2, (b.y + 1) / 2});
      kept += (parts.back().x1 - parts.back().x0) * (parts.back().y1 - parts.back().y0);
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(q.uv[k].x, uvOf(q.corner[k]).x, 1e-5);
        EXPECT_NEAR(q.uv[k].y, uvOf(q.corner[k]).y, 1e-5);
      }
    }
    EXPECT_LT(kept, c.mostKept) << "k " << c.k;
    const double tw = w * o.x, th = h * o.y;
    int missing = 0;
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        Vec2 s = LensSample({(px + 0.5f) / w, (py + 0.5f) / h}, c.k);
        double tx = (s.x - 0.5) / o.x + 0.5, ty = (s.y - 0.5) / o.y + 0.5;
        // The four texels of the filtered read, by their centres.
        for (int dx = 0; dx < 2; ++dx)
          for (int dy = 0; dy < 2; ++dy) {
            double cx = (std::floor(tx * tw - 0.5) + dx + 0.5) / tw,
                   cy = (std::floor(ty * th - 0.5) + dy + 0.5) / th;
            if (cx < 0 || cx > 1 || cy < 0 || cy > 1) continue;  // the edge texels, clamped
            bool in = false;
            // Half-open: of two parts that meet, one draws the centres on their edge.
            for (const B& b : parts) in = in || (cx >= b.x0 && cx < b.x1 && cy >= b.y0 && cy < b.y1);
            missing += !in;
          }
      }
    EXPECT_EQ(missing, 0) << "k " << c.k;
  }
}

// ---- Through the GL renderer --------------------------------------------

constexpr int kW = 160, kH = 90;

class FrameTrimGl : public test::OffscreenTest {
 protected:
  // A backdrop of coloured stripes, a haze darkening toward the edges (a
  // vignette picture, stretched), a lamp's soft glow and a hard-edged label
  // over the haze, through the game's lens and grade.
  // dark: the lights out, everything tinted black but the lamp.
  FrameDraw Scene(float k, float lift, bool dark) {
    PostSettings post;
    post.k = k;
    post.overscan = LensOverscan(k);
    post.lift = lift;
    post.time = 0.5f;
    FrameDraw f = OffscreenTest::Frame(kW, kH, post);
    std::vector<std::uint8_t> stripes, haze, glow;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        stripes.insert(stripes.end(), {std::uint8_t(x * 4), std::uint8_t((x / 8 % 2) * 120 + y), 90, 255});
        float dx = (x - 31.5f) / 32, dy = (y - 31.5f) / 32;
        float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        haze.insert(haze.end(), {10, 16, 32, std::uint8_t(r * r * 200)});
        glow.insert(glow.end(), {255, 220, 150, std::uint8_t((1 - r) * 255)});
      }
    back_ = Texture(64, 64, stripes, true);
    TextureId back = back_, veil = Texture(64, 64, haze, true), lamp = Texture(64, 64, glow, true);
    Vec2 o = post.overscan;
    const float lit = dark ? 0.0f : 1.0f;
    f.world.quads = {
        Rect(0.5f - o.x / 2 - 0.05f, 0.5f - o.y / 2 - 0.05f, 0.5f + o.x / 2 + 0.05f, 0.5f + o.y / 2 + 0.05f,
             {lit, lit, lit, 1}, back),
        Rect(0.6f, 0.55f, 0.75f, 0.9f, {lit, lit, lit, 0.8f}),  // a pale board under the haze
        Rect(0.5f - o.x / 2, 0.5f - o.y / 2, 0.5f + o.x / 2, 0.5f + o.y / 2, {lit, lit, lit, 1}, veil),
        Rect(0.02f, 0.6f, 0.3f, 0.98f, {1, 1, 1, 1}, lamp),  // over the haze, in its dark
        Rect(0.8f, 0.05f, 0.95f, 0.15f, {0.9f * lit, 0.2f * lit, 0.1f * lit, 1})};  // a label
    return f;
  }
  TextureId back_ = 0;
};

// The layered frame shows what the plain one shows, within the rounding of
// the 8-bit target (a few levels, more where the lift raises the darks), and
// with the lights out the black is exactly the black it was.
TEST_F(FrameTrimGl, TheLayeredFrameLooksAsThePlainOne) {
  struct Case {
    float k, lift;
    bool dark;
    int tolerance;
  } cases[] = {
      {0.5f, 0, false, 3},  // outdoors
      {-1, 0, false, 3},    // a room
      {0.5f, 3, false, 8},  // the brightness setting at its most
      {-1, 3, true, 8},     // lights out, lifted: black is still black
  };
  for (const Case& c : cases) {
    FrameDraw plain = Scene(c.k, c.lift, c.dark);
    FrameDraw layered = plain;
    TrimFrame(layered, [this](TextureId t) { return t == back_; });
    ASSERT_TRUE(layered.layered);
    ASSERT_EQ(layered.layerParts, 2u) << "the lamp and the label";
    test::Image a = Draw(plain), b = Draw(layered);
    int worst = 0, blacks = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool lamp = x < kW / 2 && y > kH * 2 / 5;
        for (int ch = 0; ch < 3; ++ch) {
          int pa = a.At(x, y)[ch], pb = b.At(x, y)[ch];
          worst = std::max(worst, std::abs(pa - pb));
          if (c.dark && !lamp) {
            ++blacks;
            EXPECT_EQ(pa, pb) << "the dark at " << x << "," << y;
          }
        }
      }
    EXPECT_LE(worst, c.tolerance) << "k " << c.k << " lift " << c.lift;
    EXPECT_EQ(blacks > 0, c.dark);
  }
}

}  // namespace
}  // namespace eng
