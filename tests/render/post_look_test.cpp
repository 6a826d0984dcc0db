// The looks of the post material: vignette, the cold shift, night vision and
// lightning. With NW_RENDER_SHOTS=DIR set, the night scene is also written as
// PNGs in every look, for a person to judge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/lens.h"
#include "engine/render/png_writer.h"
#include "render/night_scene.h"
#include "render/offscreen_fixture.h"

namespace eng {
namespace {

using test::Image;

constexpr int kW = 320, kH = 180;

// The look the game starts with.
PostSettings GamePost(float k) {
  PostSettings post;
  post.k = k;
  post.overscan = LensOverscan(k);
  return post;
}

float Luma(const std::uint8_t* p) { return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f; }

float MeanLuma(const Image& img) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) sum += Luma(img.At(x, y));
  return float(sum / (double(img.width) * img.height));
}

class PostLook : public test::OffscreenTest {
 protected:
  Image Grey(PostSettings post, float level = 0.5f) {
    FrameDraw f = Frame(kW, kH, post);
    f.world.clearColor = {level, level, level, 1};
    return Draw(f);
  }
};

TEST_F(PostLook, VignetteDarkensTheCornersToward_Luminance) {
  Image img = Grey(GamePost(0.5f));
  float centre = Luma(img.AtFraction(0.5f, 0.5f));
  EXPECT_LT(Luma(img.At(1, 1)), centre * 0.5f);
  EXPECT_LT(Luma(img.At(kW - 2, kH - 2)), centre * 0.5f);
  PostSettings none = GamePost(0.5f);
  none.luminance = 1;
  Image flat = Grey(none);
  EXPECT_NEAR(Luma(flat.At(1, 1)), Luma(flat.AtFraction(0.5f, 0.5f)), 0.04f);
}

TEST_F(PostLook, ShiftTurnsDarkGreysTowardNightBlue) {
  PostSettings post = test::NeutralPost();
  post.shift = 0.75f;
  Image shifted = Grey(post, 0.25f);  // kept alive: AtFraction points into it
  const std::uint8_t* p = shifted.AtFraction(0.5f, 0.5f);
  EXPECT_GT(p[2], p[0] + 12);
  post.shift = 0;
  Image plain = Grey(post, 0.25f);
  p = plain.AtFraction(0.5f, 0.5f);
  EXPECT_NEAR(p[2], p[0], 8);
}

TEST_F(PostLook, NightVisionIsGreenGrainyAndScanned) {
  PostSettings post = GamePost(0.5f);
  post.night = true;
  Image img = Grey(post, 0.3f);
  const std::uint8_t* p = img.AtFraction(0.5f, 0.5f);
  EXPECT_GT(p[1], 2 * p[0]);
  EXPECT_GT(p[1], 2 * p[2]);
  // Scan lines: within a few rows the green swings by far more than grain.
  int lo = 255, hi = 0;
  for (int y = kH / 2; y < kH / 2 + 6; ++y) {
    int g = 0;
    for (int x = kW / 2 - 8; x < kW / 2 + 8; ++x) g += img.At(x, y)[1];
    lo = std::min(lo, g / 16);
    hi = std::max(hi, g / 16);
  }
  EXPECT_GT(hi - lo, 20);
  // The grain moves with time and only with time.
  Image same = Grey(post, 0.3f);
  EXPECT_EQ(same.rgba, img.rgba);
  post.time += 0.5f;
  EXPECT_NE(Grey(post, 0.3f).rgba, img.rgba);
}

TEST_F(PostLook, GrainHoldsForAGrainFrameThenMoves) {
  // Film grain changes 24 times a second and nothing else in the plain look
  // moves with time.
  PostSettings post = GamePost(0.5f);
  post.time = 2.0f + 0.1f / 24;
  Image first = Grey(post, 0.3f);
  post.time = 2.0f + 0.9f / 24;
  EXPECT_EQ(Grey(post, 0.3f).rgba, first.rgba);
  post.time = 2.0f + 1.1f / 24;
  Image next = Grey(post, 0.3f);
  EXPECT_NE(next.rgba, first.rgba);
  int most = 0;
  for (std::size_t i = 0; i < next.rgba.size(); ++i)
    most = std::max(most, std::abs(next.rgba[i] - first.rgba[i]));
  EXPECT_LE(most, 9) << "grain is +-0.015";
}

TEST_F(PostLook, LightningBleachesADarkScene) {
  PostSettings post = GamePost(0.5f);
  float dark = MeanLuma(Grey(post, 0.05f));
  EXPECT_LT(dark, 0.1f);
  post.flash = true;
  float flash = MeanLuma(Grey(post, 0.05f));
  EXPECT_GT(flash, 0.5f);
  EXPECT_GT(flash, 5 * dark);
}

TEST_F(PostLook, NightSceneShots) {
  const char* dir = std::getenv("NW_RENDER_SHOTS");
  const int w = dir ? 1280 : kW, h = dir ? 720 : kH;
  const float aspect = float(w) / float(h);
  test::NightSceneTextures tex = test::MakeNightSceneTextures(*renderer_);
  struct Look {
    const char* name;
    PostSettings post;
    bool grid;
  };
  auto with = [](PostSettings p, bool night, bool flash) {
    p.night = night;
    p.flash = flash;
    p.time = 3.25f;
    return p;
  };
  const Look looks[] = {
      {"outdoor", with(GamePost(0.5f), false, false), false},
      {"room", with(GamePost(-1), false, false), false},
      {"night_vision", with(GamePost(0.5f), true, false), false},
      {"lightning", with(GamePost(0.5f), false, true), false},
      {"grid_outdoor", with(GamePost(0.5f), false, false), true},
      {"grid_room", with(GamePost(-1), false, false), true},
      {"no_post", with(test::NeutralPost(), false, false), false},
  };
  if (dir) std::filesystem::create_directories(dir);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    FrameDraw f = Frame(w, h, look.post);
    f.world.quads = look.grid ? test::LensGrid(aspect) : test::NightScene(tex, aspect);
    Image img = Draw(f);
    // However moody, a night frame must still show something.
    EXPECT_GT(MeanLuma(img), 0.02f);
    if (dir) {
      EXPECT_TRUE(
          WritePng(std::string(dir) + "/" + look.name + ".png", img.width, img.height, img.rgba.data()));
    }
  }
  test::DestroyNightSceneTextures(*renderer_, tex);
}

}  // namespace
}  // namespace eng
