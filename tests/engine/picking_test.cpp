// Ray tests against hit boxes, the pointer pick's score rule, and the draw
// order that the same sort groups give.
#include "engine/scene/picking.h"

#include <gtest/gtest.h>

#include <cmath>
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

// --- Tap areas: every control is hit within a finger's width of its centre.

struct TapCase {
  const char* what;
  float x;             // the press, along the row of boxes at y = 0
  const char* picked;  // "" for nothing
};

// A row of small controls with the phone-like panel under them. The ray
// reaches the boxes at distance 10 and the tap area's half size is 0.5 there.
class TapAreas : public PickingTest, public ::testing::WithParamInterface<TapCase> {
 protected:
  Node* Control(const std::string& name, float x, Vec2 size, int order, bool surface = false) {
    HitBox* b = Box(name, {x, 0, 0}, size);
    b->surface = surface;
    b->GetNode()->Add<Sprite>()->order = order;
    return b->GetNode();
  }
  void SetUp() override {
    Control("panel", -3, {2, 2}, 1, true);  // a surface under "small": x -4 .. -2
    Control("small", -3, {0.2f, 0.2f}, 5);
    Control("lid", 0, {2, 2}, 9, true);  // a surface over "hidden"
    Control("hidden", 0.9f, {0.2f, 0.2f}, 5);
    Control("left", 3, {0.2f, 0.2f}, 5);
    Control("right", 3.6f, {0.2f, 0.2f}, 5);
    Control("door", 6.4f, {1, 1}, 0);  // x 5.9 .. 6.9, drawn lower than "near"
    Control("near", 5.6f, {0.2f, 0.2f}, 5);
    Control("table", 9, {0.2f, 0.2f}, 5, true);  // a surface: no tap area
  }
  Node* Pick(float x) {
    return PickTop(RaycastAll(world, {{x, 0, -10}, {0, 0, 1}, std::nullopt, false, 0.05f}));
  }
};

TEST_P(TapAreas, PressPicks) {
  const TapCase& c = GetParam();
  Node* n = Pick(c.x);
  EXPECT_EQ(n ? n->Name() : "", c.picked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapAreas,
    ::testing::Values(TapCase{"its_own_box", -3.05f, "small"},
                      TapCase{"its_tap_area_over_a_lower_surface", -3.45f, "small"},
                      TapCase{"the_surface_beyond_the_tap_area", -3.6f, "panel"},
                      TapCase{"nothing_beyond_the_tap_area", 2.3f, ""},
                      TapCase{"a_higher_surface_keeps_a_control_hidden", 0.9f, "lid"},
                      TapCase{"a_higher_surface_keeps_the_tap_area_too", 0.6f, "lid"},
                      TapCase{"overlapping_tap_areas_split_at_the_nearer_centre", 3.25f, "left"},
                      TapCase{"the_other_side_of_the_split", 3.35f, "right"},
                      TapCase{"a_control_box_drawn_lower_keeps_its_presses", 5.95f, "door"},
                      TapCase{"the_tap_area_short_of_that_box", 5.85f, "near"},
                      TapCase{"a_surface_has_no_tap_area", 9.3f, ""}),
    [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.what); });

TEST_F(PickingTest, TapAreasGrowWithDistanceAndOnlyWhenAskedFor) {
  Box("button", {0, 0, 0}, {0.2f, 0.2f});
  Box("far button", {0, 5, 10}, {0.2f, 0.2f});
  auto pick = [&](Vec2 at, float tap) {
    Node* n = PickTop(RaycastAll(world, {{at.x, at.y, -10}, {0, 0, 1}, std::nullopt, false, tap}));
    return n ? n->Name() : std::string();
  };
  EXPECT_EQ(pick({0.45f, 0.45f}, 0.05f), "button") << "a square, corners included";
  EXPECT_EQ(pick({0.45f, 0}, 0), "") << "no tap area asked for";
  EXPECT_EQ(pick({0.9f, 5}, 0.05f), "far button") << "twice as far, twice as large in the world";
  EXPECT_EQ(pick({1.1f, 5}, 0.05f), "");
}

// The overlay's pick against the world's, through two cameras as the game has them.
TEST_F(PickingTest, ScreenPickPutsTheOverlayFirstButNeverOverAWorldControlsBox) {
  auto camera = [&](const char* name, const char* layer) {
    Node* n = world.CreateNode(name);
    n->localPosition = {0, 0, -10};
    Camera* c = n->Add<Camera>();
    c->layers = {layer};
    return c;
  };
  Camera* ui = camera("ui", "UI");
  Camera* scene = camera("scene", "Default");
  Node* button = Box("button", {0, 0, 0}, {0.2f, 0.2f})->GetNode();
  button->SetLayer(Layer::UI);
  button->Add<Sprite>()->order = 1;
  Box("door", {0.5f, 0, 0}, {0.4f, 0.4f});
  Box("table", {-0.5f, 0, 0}, {0.4f, 0.4f})->surface = true;
  // Above the button, a world door hidden under an overlay panel.
  Box("hidden door", {0, 0.75f, 0}, {0.4f, 0.4f});
  HitBox* panel = Box("panel", {0, 0.9f, 0}, {0.6f, 0.8f});
  panel->surface = true;
  panel->GetNode()->SetLayer(Layer::UI);
  // The screen is 2 * 10 * tan(30 deg) = 11.55 units high at the boxes; a tap
  // area is 45/360 of that: 1.44 across, 0.72 each way.
  const float high = 20 * std::tan(30 * kDeg2Rad), wide = high * ui->aspect;
  auto pick = [&](float x, float y = 0) {
    ScreenPick p = PickScreen(world, ui, scene, 0, {0.5f + x / wide, 0.5f + y / high});
    EXPECT_FALSE(p.ui && p.world);
    return p.ui ? "ui " + p.ui->Name() : p.world ? "world " + p.world->Name() : std::string();
  };
  EXPECT_EQ(pick(0.05f), "ui button");
  EXPECT_EQ(pick(0.5f), "world door") << "the door's own box keeps its presses";
  EXPECT_EQ(pick(-0.5f), "ui button") << "a world surface yields to the overlay's tap area";
  EXPECT_EQ(pick(0.8f), "world door") << "past the button's tap area, in the door's";
  EXPECT_EQ(pick(1.3f), "");
  EXPECT_EQ(pick(0, 0.6f), "ui button") << "over the overlay's panel the world is out of sight";
  EXPECT_EQ(pick(0, 0.9f), "ui panel") << "past the button's tap area, the panel's own";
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
