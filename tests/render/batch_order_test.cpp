// Reordering a draw list for fewer draw calls: quads of one texture and
// material come together only where no quad they pass touches them, so the
// picture stays the same to the pixel.
#include "engine/render/batch_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "render/offscreen_fixture.h"
#include "render/render_test_scene.h"

namespace eng {
namespace {

using test::Rect;

// Each quad's place in the list before the reordering, kept in its colour.
float Tag(int i) { return float(i) / 1024.0f; }
int TagOf(const DrawQuad& q) { return int(q.color.r * 1024.0f + 0.5f); }

struct Box {
  float x0, y0, x1, y1;
};

DrawList ListOf(const std::vector<std::pair<TextureId, Box>>& quads) {
  DrawList list;
  list.viewProj = test::ViewportProjection();
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const auto& [texture, b] = quads[i];
    list.quads.push_back(Rect(b.x0, b.y0, b.x1, b.y1, {Tag(int(i)), 0, 0, 1}, texture));
  }
  return list;
}

std::string Order(const DrawList& list) {
  std::string s;
  for (const DrawQuad& q : list.quads) s += std::to_string(TagOf(q)) + " ";
  return s;
}

int Runs(const DrawList& list) {
  int runs = 0;
  for (std::size_t i = 0; i < list.quads.size(); ++i)
    if (!i || list.quads[i].texture != list.quads[i - 1].texture ||
        list.quads[i].material != list.quads[i - 1].material)
      ++runs;
  return runs;
}

// A margin of a hundredth of the screen (the list spans 2 clip units).
constexpr Vec2 kMargin{0.02f, 0.02f};

TEST(BatchOrder, QuadsMoveEarlierOnlyPastQuadsTheyDoNotTouch) {
  const Box left{0.0f, 0.0f, 0.2f, 0.2f}, right{0.6f, 0.0f, 0.8f, 0.2f}, top{0.0f, 0.6f, 0.2f, 0.8f};
  const Box overLeft{0.1f, 0.1f, 0.3f, 0.3f};
  // Two boxes 0.002 apart: nearer than the margin (0.01 in viewport units).
  const Box nearLeft{0.202f, 0.0f, 0.3f, 0.2f};
  struct Case {
    const char* name;
    std::vector<std::pair<TextureId, Box>> quads;
    std::string order;
  };
  const Case cases[] = {
      {"two pages side by side join up", {{1, left}, {2, right}, {1, top}, {2, overLeft}}, "0 2 1 3 "},
      {"a quad over another of a page between stays after it",
       {{1, left}, {2, overLeft}, {1, overLeft}},
       "0 1 2 "},
      {"a quad stops at the first quad it touches, even with its page further back",
       {{1, top}, {3, right}, {2, left}, {1, overLeft}},
       "0 1 2 3 "},
      {"it joins the nearest run of its page it can reach",
       {{1, left}, {2, overLeft}, {1, overLeft}, {3, right}, {1, top}},
       "0 1 2 4 3 "},
      {"boxes nearer than the margin touch", {{1, right}, {2, left}, {1, nearLeft}}, "0 1 2 "},
      {"a run keeps its quads in their order", {{1, left}, {2, right}, {1, overLeft}, {1, top}}, "0 2 3 1 "},
      {"nothing to gain leaves the list as it was", {{1, left}, {1, right}, {2, top}}, "0 1 2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list = ListOf(c.quads);
    BatchOrder().Apply(list, kMargin);
    EXPECT_EQ(Order(list), c.order);
  }
}

TEST(BatchOrder, MaterialsAndQuadsAtTheEyeKeepTheirPlaces) {
  const Box left{0.0f, 0.0f, 0.2f, 0.2f}, right{0.6f, 0.0f, 0.8f, 0.2f}, top{0.0f, 0.6f, 0.2f, 0.8f};
  {
    SCOPED_TRACE("the same texture drawn flat is another run");
    DrawList list = ListOf({{1, left}, {2, right}, {1, top}});
    BatchOrder().Apply(list, kMargin);
    EXPECT_EQ(Order(list), "0 2 1 ");
    list = ListOf({{1, left}, {2, right}, {1, top}});
    list.quads[0].material = QuadMaterial::Flat;
    BatchOrder().Apply(list, kMargin);
    EXPECT_EQ(Order(list), "0 1 2 ");
  }
  {
    SCOPED_TRACE("a quad with a corner at the eye covers everything");
    DrawList list = ListOf({{1, left}, {2, right}, {1, top}});
    Mat4 perspective = list.viewProj;
    perspective.at(3, 2) = 1;  // clip w = z
    perspective.at(3, 3) = 0;
    list.viewProj = perspective;
    for (DrawQuad& q : list.quads)
      for (Vec3& v : q.corner) v.z = 1;
    list.quads[1].corner[2].z = 0;
    BatchOrder().Apply(list, kMargin);
    EXPECT_EQ(Order(list), "0 1 2 ");
    list.quads[1].corner[2].z = 1;
    BatchOrder().Apply(list, kMargin);
    EXPECT_EQ(Order(list), "0 2 1 ");
  }
}

// Seeded random lists: the same quads come out, every pair that comes near
// keeps its order, and there are never more runs than before.
TEST(BatchOrder, RandomListsKeepTheOrderOfEveryPairThatTouches) {
  std::mt19937 rng(20261225);
  std::uniform_real_distribution<float> at(0, 1), size(0.01f, 0.3f);
  std::uniform_int_distribution<int> texture(1, 5), count(1, 300);
  BatchOrder order;  // one object for all, as a frame renderer keeps it
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<std::pair<TextureId, Box>> quads;
    int n = count(rng);
    for (int i = 0; i < n; ++i) {
      float x = at(rng), y = at(rng);
      quads.push_back({TextureId(texture(rng)), {x, y, x + size(rng), y + size(rng)}});
    }
    DrawList list = ListOf(quads);
    const int before = Runs(list);
    order.Apply(list, kMargin);
    ASSERT_EQ(list.quads.size(), quads.size());
    std::vector<int> place(quads.size(), -1);
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
      int tag = TagOf(list.quads[i]);
      ASSERT_EQ(place[std::size_t(tag)], -1) << "quad " << tag << " twice";
      place[std::size_t(tag)] = int(i);
      EXPECT_EQ(list.quads[i].texture, quads[std::size_t(tag)].first);
    }
    auto near = [](const Box& a, const Box& b) {
      const float m = kMargin.x / 2;  // in viewport units
      return !(a.x1 + m < b.x0 || b.x1 + m < a.x0 || a.y1 + m < b.y0 || b.y1 + m < a.y0);
    };
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        if (near(quads[std::size_t(a)].second, quads[std::size_t(b)].second)) {
          ASSERT_LT(place[std::size_t(a)], place[std::size_t(b)]) << "quads " << a << " and " << b;
        }
      }
    EXPECT_LE(Runs(list), before);
  }
}

// On the GPU: translucent quads of several textures, overlapping here and
// there, look the same to the pixel drawn in the reordered calls.
class BatchOrderDraw : public test::OffscreenTest {};

TEST_F(BatchOrderDraw, TheReorderedListDrawsTheSamePixels) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-0.05f, 1), size(0.02f, 0.25f), alpha(0.2f, 1);
  std::uniform_int_distribution<int> pick(0, 3), channel(0, 255);
  TextureId textures[4];
  for (TextureId& t : textures) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 4 * 4; ++i)
      rgba.insert(rgba.end(), {std::uint8_t(channel(rng)), std::uint8_t(channel(rng)),
                               std::uint8_t(channel(rng)), std::uint8_t(channel(rng) | 0x40)});
    t = Texture(4, 4, rgba, true);
  }
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE(trial);
    FrameDraw frame = Frame(160, 90);
    for (int i = 0; i < 120; ++i) {
      float x = at(rng), y = at(rng);
      int k = pick(rng);
      frame.overlay.quads.push_back(Rect(x, y, x + size(rng), y + size(rng),
                                         {at(rng) + 0.05f, at(rng) + 0.05f, 1, alpha(rng)}, textures[k],
                                         k == 3 ? QuadMaterial::Flat : QuadMaterial::Sprite));
    }
    test::Image before = Draw(frame);
    const int runs = Runs(frame.overlay);
    BatchOrder().Apply(frame.overlay, {4.0f / 160, 4.0f / 90});
    ASSERT_LT(Runs(frame.overlay), runs);
    test::Image after = Draw(frame);
    EXPECT_TRUE(before.rgba == after.rgba);
  }
}

}  // namespace
}  // namespace eng
