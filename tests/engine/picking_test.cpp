// Ray tests against hit boxes, the pointer pick's score rule, and the draw
// order that the same sort groups give.
#include "engine/scene/picking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_builder.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

class PickingTest : public ::testing::Test {
 protected:
  HitBox* Box(const std::string& name, Vec3 pos, Vec2 size = {1, 1}, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent);
    n->localPosition = pos;
    HitBox* b = n->Add<HitBox>();
    b->size = size;
    return b;
  }
  // Along +z from in front of everything, as the cameras look.
  std::vector<RayHit> Cast(Vec2 at = {0, 0}, std::optional<Layer> layer = std::nullopt,
                           bool triggers = false) {
    return RaycastAll(world, {{at.x, at.y, -10}, {0, 0, 1}, layer, triggers});
  }
  static std::vector<std::string> NamesOf(const std::vector<RayHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.node->Name());
    return out;
  }

  World world;
};

using Names = std::vector<std::string>;

TEST_F(PickingTest, HitsComeNearestFirstWithDistanceAndPoint) {
  Box("far", {0, 0, 3});
  Box("near", {0, 0, 1});
  Box("mid", {0.3f, 0, 2});
  Box("aside", {5, 0, 2});
  Box("behind", {0, 0, -20});
  auto hits = Cast({0.2f, 0.1f});
  ASSERT_EQ(NamesOf(hits), (Names{"near", "mid", "far"}));
  EXPECT_NEAR(hits[0].distance, 11, 1e-4);
  EXPECT_NEAR(hits[2].distance, 13, 1e-4);
  EXPECT_NEAR(hits[1].point.x, 0.2f, 1e-5);
  EXPECT_NEAR(hits[1].point.y, 0.1f, 1e-5);
  EXPECT_NEAR(hits[1].point.z, 2, 1e-5);
  EXPECT_EQ(hits[0].box, hits[0].node->Get<HitBox>());
}

TEST_F(PickingTest, LayerFilterKeepsOneLayerAndAnUnknownLayerMatchesNothing) {
  Box("world", {0, 0, 1});
  Box("button", {0, 0, 0})->GetNode()->SetLayer(Layer::UI);
  EXPECT_EQ(NamesOf(Cast({0, 0}, Layer::UI)), (Names{"button"}));
  EXPECT_EQ(NamesOf(Cast({0, 0}, Layer::Default)), (Names{"world"}));
  EXPECT_EQ(NamesOf(Cast({0, 0}, std::nullopt)), (Names{"button", "world"}));
  EXPECT_TRUE(Cast({0, 0}, LayerFromName("Water")).empty());
}

TEST_F(PickingTest, TriggersDisabledBoxesAndNodesOutOfTheGameAreNeverHit) {
  Box("trigger", {0, 0, 1})->trigger = true;
  Box("disabled", {0, 0, 2})->enabled = false;
  Box("inactive", {0, 0, 3})->GetNode()->SetActive(false);
  Node* off = world.CreateNode("off");
  off->SetActive(false);
  Box("under inactive", {0, 0, 4}, {1, 1}, off);
  world.Destroy(Box("destroyed", {0, 0, 5})->GetNode());
  Box("plain", {0, 0, 6});
  EXPECT_EQ(NamesOf(Cast()), (Names{"plain"}));
  EXPECT_EQ(NamesOf(Cast({0, 0}, std::nullopt, true)), (Names{"trigger", "plain"}))
      << "tools may ask for triggers";
  EXPECT_EQ(PickTop(RaycastAll(world, {{0, 0, -10}, {0, 0, 1}, std::nullopt, false}))->Name(), "plain");
}

struct PlaneCase {
  const char* what;
  Vec3 euler;
  Vec3 scale;
  Vec2 size, offset;
  Vec2 ray;        // where the ray crosses z = 0
  float distance;  // < 0: a miss
};

class RotatedPlane : public PickingTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(RotatedPlane, BoxLiesInItsNodesPlane) {
  const PlaneCase& c = GetParam();
  HitBox* b = Box("box", {0, 0, 0}, c.size);
  b->offset = c.offset;
  b->GetNode()->SetLocalEuler(c.euler);
  b->GetNode()->localScale = c.scale;
  auto hits = Cast(c.ray);
  if (c.distance < 0) {
    EXPECT_TRUE(hits.empty()) << "hit at " << hits[0].distance;
  } else {
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-3);
  }
}

// Turned 60 degrees about y, a point x of the box's plane lies at world
// (x cos 60, 0, -x sin 60): the ray at world x 0.4 meets local x 0.8.
INSTANTIATE_TEST_SUITE_P(
    Table, RotatedPlane,
    ::testing::Values(
        PlaneCase{"turned_y_inside", {0, 60, 0}, {1, 1, 1}, {2, 2}, {}, {0.4f, 0}, 10 - 0.8f * 0.8660254f},
        PlaneCase{"turned_y_outside", {0, 60, 0}, {1, 1, 1}, {2, 2}, {}, {0.6f, 0}, -1},
        PlaneCase{"edge_on", {0, 90, 0}, {1, 1, 1}, {2, 2}, {}, {0.3f, 0}, -1},
        PlaneCase{"turned_z_along_bar", {0, 0, 45}, {1, 1, 1}, {2, 0.2f}, {}, {0.5f, 0.5f}, 10},
        PlaneCase{"turned_z_across_bar", {0, 0, 45}, {1, 1, 1}, {2, 0.2f}, {}, {0.5f, -0.5f}, -1},
        PlaneCase{"scaled_up", {}, {2, 2, 1}, {1, 1}, {}, {0.9f, 0}, 10},
        PlaneCase{"not_scaled", {}, {1, 1, 1}, {1, 1}, {}, {0.9f, 0}, -1},
        PlaneCase{"offset_hit", {}, {1, 1, 1}, {1, 1}, {1, 0}, {1.2f, 0}, 10},
        PlaneCase{"offset_miss", {}, {1, 1, 1}, {1, 1}, {1, 0}, {0, 0}, -1},
        PlaneCase{"facing_away", {180, 0, 0}, {1, 1, 1}, {1, 1}, {}, {0.2f, 0.2f}, 10}),
    [](const ::testing::TestParamInfo<PlaneCase>& p) { return std::string(p.param.what); });

TEST_F(PickingTest, RotatedParentCarriesItsChildsPlane) {
  Node* parent = world.CreateNode("parent");
  parent->localPosition = {0, 0, 2};
  parent->SetLocalEuler({0, 60, 0});
  HitBox* b = Box("child", {1, 0, 0}, {1, 1}, parent);  // centre at world (0.5, 0, 2 - 0.866)
  auto hits = Cast({0.5f, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].box, b);
  EXPECT_NEAR(hits[0].distance, 12 - 0.8660254f, 1e-3);
}

// --- The pointer pick: the farthest of the best scores wins; negative never.

struct ScoreCase {
  const char* what;
  std::vector<int> spriteOrders;  // one box per entry, nearest first; kNone: no sprite
  std::vector<int> groupOrders;   // a sort group on a parent of each box; kNone: no group
  int winner;                     // index, or -1 for none
};
constexpr int kNone = 1 << 20;

class PickTopScore : public PickingTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(PickTopScore, PicksTheRightHit) {
  const ScoreCase& c = GetParam();
  std::vector<Node*> boxes;
  for (std::size_t i = 0; i < c.spriteOrders.size(); ++i) {
    Node* parent = world.CreateNode("holder" + std::to_string(i));
    if (c.groupOrders[i] != kNone) parent->Add<SortGroup>()->order = c.groupOrders[i];
    Node* n = Box("box" + std::to_string(i), {0, 0, float(i)}, {1, 1}, parent)->GetNode();
    if (c.spriteOrders[i] != kNone) n->Add<Sprite>()->order = c.spriteOrders[i];
    boxes.push_back(n);
  }
  Node* top = PickTop(Cast());
  EXPECT_EQ(top, c.winner < 0 ? nullptr : boxes[std::size_t(c.winner)]) << (top ? top->Name() : "none");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickTopScore,
    ::testing::Values(ScoreCase{"tie_goes_to_the_farther", {kNone, kNone}, {kNone, kNone}, 1},
                      ScoreCase{"equal_sprite_orders_farther", {3, 3}, {kNone, kNone}, 1},
                      ScoreCase{"higher_nearer_wins", {2, 1}, {kNone, kNone}, 0},
                      ScoreCase{"higher_farther_wins", {1, 2}, {kNone, kNone}, 1},
                      ScoreCase{"negative_alone_is_none", {-1}, {kNone}, -1},
                      ScoreCase{"negative_far_never_beats_zero", {0, -1}, {kNone, kNone}, 0},
                      ScoreCase{"group_adds_to_sprite", {2, 1}, {kNone, 3}, 1},
                      ScoreCase{"group_alone_counts", {kNone, kNone}, {1, kNone}, 0},
                      ScoreCase{"group_makes_it_negative", {4, kNone}, {-5, -1}, -1},
                      ScoreCase{"three_deep_middle_wins", {0, 5, 5}, {kNone, 1, kNone}, 1}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) { return std::string(p.param.what); });

TEST_F(PickingTest, ScoreSumsGroupsOnEveryAncestor) {
  Node* outer = world.CreateNode("outer");
  outer->Add<SortGroup>()->order = 10;
  Node* inner = world.CreateNode("inner", outer);
  inner->Add<SortGroup>()->order = -3;
  Node* leaf = Box("leaf", {}, {1, 1}, inner)->GetNode();
  leaf->Add<Sprite>()->order = 2;
  leaf->Add<SortGroup>()->order = 1;
  EXPECT_EQ(PickScore(*leaf), 10 - 3 + 1 + 2);
}

// --- Draw order: a sort group draws as one block among its siblings.

TEST(SortGroups, GroupDrawsAsOneBlockSortedByItsOwnPlace) {
  World world;
  Node* camNode = world.CreateNode("camera");
  camNode->localPosition = {0, 0, -10};
  Camera* cam = camNode->Add<Camera>();
  int next = 1;
  auto sprite = [&](const char* name, int order, float z, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent);
    n->localPosition = {0, 0, z};
    Sprite* s = n->Add<Sprite>();
    s->material = std::make_shared<Material>();
    s->material->flat = true;
    s->hasSize = true;
    s->order = order;
    s->color = {float(next++), 0, 0, 1};  // which sprite a quad came from
    return n;
  };
  sprite("E", 0, 8);
  Node* group = world.CreateNode("G");
  group->localPosition = {0, 0, 5};
  group->Add<SortGroup>()->order = 0;
  sprite("A", 1, -4, group);  // world z 1: nearer than every sprite outside
  sprite("C", 2, 4, group);   // world z 9: farther than every sprite outside
  sprite("B", 0, 5);          // as far as the group: tree order
  sprite("D", 0, 3);
  sprite("F", 1, 0);
  for (int i = 0; i < 20; ++i) sprite("filler", 0, float(i % 7) - 2);

  auto renderer = MakeNullRenderer();
  TextureCache textures(*renderer);
  DrawBuilder builder;
  DrawList out;
  builder.Build(world, *cam, {1, 1}, textures, out);
  std::string order;
  const char* names = "?EACBDF";
  for (auto& q : out.quads)
    if (q.color.r < 7) order += names[int(q.color.r)];
  // Order 0 first, farther first: E (18 from the camera), the group (15)
  // with its members by their own orders, B (15, after the group in the
  // tree), D (13); then order 1: F.
  EXPECT_EQ(order, "EACBDF");
  ASSERT_EQ(out.quads.size(), 26u);
}

}  // namespace
}  // namespace eng
