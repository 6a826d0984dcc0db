// The brightness setting through the real post material: the darks are
// lifted, and black stays exactly the black it was, so a dark room still
// shows only its lights and the eyes.
#include <gtest/gtest.h>

#include "engine/render/lens.h"
#include "render/offscreen_fixture.h"

namespace eng {
namespace {

using test::Image;

constexpr int kW = 96, kH = 54;

// The game's look (grade, shift, haze, vignette, grain) with the player's
// lift, unbent so the test knows where each colour lands.
PostSettings GamePost(float lift) {
  PostSettings post;
  post.k = 0;
  post.overscan = LensOverscan(post.k);
  post.lift = lift;
  post.time = 1.25f;
  return post;
}

class BrightnessTest : public test::OffscreenTest {
 protected:
  // Black on the left half, a dark grey on the right, white in a strip at the top.
  Image Scene(float lift) {
    FrameDraw f = Frame(kW, kH, GamePost(lift));
    f.world.quads.push_back(test::Rect(0.5f, 0, 2, 2, {0.12f, 0.12f, 0.12f, 1}));
    f.world.quads.push_back(test::Rect(-1, 0.8f, 2, 2, {1, 1, 1, 1}));
    return Draw(f);
  }
};

TEST_F(BrightnessTest, LiftsTheDarksAndKeepsBlackAndWhite) {
  const Image plain = Scene(0);
  const Image lifted = Scene(2);
  int darker = 0, brighter = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* a = plain.At(x, y);
      const std::uint8_t* b = lifted.At(x, y);
      const bool black = x < kW / 2 - 4 && y < kH * 3 / 4;
      for (int ch = 0; ch < 3; ++ch) {
        if (black) {
          EXPECT_EQ(a[ch], b[ch]) << "black at " << x << "," << y << " must stay as it was";
        }
        darker += b[ch] < a[ch] - 1;
        brighter += b[ch] > a[ch] + 1;
      }
    }
  EXPECT_EQ(darker, 0) << "the lift never darkens";
  const std::uint8_t* grey0 = plain.AtFraction(0.75f, 0.4f);
  const std::uint8_t* grey1 = lifted.AtFraction(0.75f, 0.4f);
  EXPECT_GT(grey1[1], grey0[1] + 20) << "a dark grey is lifted well clear of its old self";
  EXPECT_GT(brighter, 0);
  const std::uint8_t* white0 = plain.AtFraction(0.5f, 0.95f);
  const std::uint8_t* white1 = lifted.AtFraction(0.5f, 0.95f);
  EXPECT_NEAR(white1[1], white0[1], 2) << "white stays white";
}

TEST(LiftChannelTest, MatchesTheShadersCurve) {
  EXPECT_EQ(LiftChannel(0, 2), 0.0f);
  EXPECT_FLOAT_EQ(LiftChannel(1, 2), 1.0f);
  EXPECT_FLOAT_EQ(LiftChannel(0.5f, 0), 0.5f);
  EXPECT_FLOAT_EQ(LiftChannel(0.25f, 2), 0.75f / 1.5f);
  EXPECT_FLOAT_EQ(LiftChannel(1.5f, 2), 1.5f) << "above white is left alone";
}

}  // namespace
}  // namespace eng
