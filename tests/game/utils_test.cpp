/*
 * Checks the static helpers that search the node tree, pick under a ray, measure, and handle
 * strings and numbers, plus the Container's loading of templates and materials. Tests build small
 * trees in the fixture's world and compare the nodes or values returned. The picking tests share a
 * fixture that lines boxes up along one ray.
 */
#include "game/core/utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/text_mesh.h"
#include "game/core/container.h"
#include "game/core/object_controller.h"
#include "game_test_support.h"

namespace game {
namespace {

using UtilsTest = testing::GameTest;

TEST_F(UtilsTest, NodeSearchesByNameAndPart) {
  eng::Node* root = world->CreateNode("scene");
  eng::Node* a = world->CreateNode("a", root);
  eng::Node* ax = world->CreateNode("x", a);
  eng::Node* b = world->CreateNode("b_door_x", root);
  eng::Node* bx = world->CreateNode("x", b);
  // The inactive branch holds the first x, so a search that skipped inactive nodes would return bx
  // instead of ax.
  a->SetActive(false);
  bx->Add<ObjectController>();

  EXPECT_EQ(Utils::FindChild(root, "scene"), root);
  EXPECT_EQ(Utils::FindChild(root, "x"), ax);  // depth first, inactive included
  EXPECT_EQ(Utils::FindChild(b, "x"), bx);
  EXPECT_EQ(Utils::FindChild(root, "y"), nullptr);
  EXPECT_EQ(Utils::FindChild(nullptr, "x"), nullptr);
  EXPECT_EQ(Utils::FindChildCon(root, "door"), b);
  EXPECT_EQ(Utils::FindParent(bx, "x"), bx);
  EXPECT_EQ(Utils::FindParent(bx, "scene"), root);
  EXPECT_EQ(Utils::FindParent(bx, "a"), nullptr);
  EXPECT_EQ(Utils::FindParentCon(bx, "door"), b);
  EXPECT_EQ(Utils::FindOC(b, "x"), bx->Get<ObjectController>());
  EXPECT_EQ(Utils::FindOC(a, "x"), nullptr);
}

// Boxes share x and y and differ in z. Pick's ray starts at z = -10 and runs towards +z, so a
// larger z is a farther hit: 10 away at z 0, 11 at z 1.
class FindTopTest : public testing::GameTest {
 protected:
  eng::Node* Box(const std::string& name, float z, int spriteOrder, bool trigger = false) {
    eng::Node* n = world->CreateNode(name, parent);
    n->localPosition = {0, 0, z};
    n->Add<eng::HitBox>()->trigger = trigger;
    n->Add<eng::Sprite>()->order = spriteOrder;
    return n;
  }
  eng::Node* Pick(const std::string& lim = "") {
    return Utils::FindTop(*world, {{0, 0, -10}, {0, 0, 1}}, lim);
  }
  eng::Node* parent = nullptr;
};

TEST_F(FindTopTest, EqualScoresGoToTheFartherHit) {
  Box("near", 0, 2);
  eng::Node* far = Box("far", 1, 2);
  EXPECT_EQ(Pick(), far);
}

TEST_F(FindTopTest, HigherScoreWinsWhateverItsDistance) {
  eng::Node* near = Box("near", 0, 3);
  Box("far", 1, 2);
  EXPECT_EQ(Pick(), near);
}

TEST_F(FindTopTest, NegativeScoreAloneIsNeverPicked) {
  Box("below", 0, -1);
  EXPECT_EQ(Pick(), nullptr);
}

TEST_F(FindTopTest, SortGroupsOfAncestorsCount) {
  // Box reads parent when called, so it is set just around the grouped box. That box's own order 0
  // would lose to 4; the group's 5 lifts it above, though plain is farther.
  parent = world->CreateNode("side");
  parent->Add<eng::SortGroup>()->order = 5;
  eng::Node* grouped = Box("grouped", 0, 0);
  parent = nullptr;
  Box("plain", 1, 4);
  EXPECT_EQ(Pick(), grouped);
}

TEST_F(FindTopTest, TriggersAndOtherLayersAreLeftOut) {
  // Order 9 would beat the others if triggers took part.
  Box("trigger", 1, 9, true);
  eng::Node* scene = Box("scene", 0, 1);
  eng::Node* overlay = Box("overlay", 2, 0);
  overlay->SetLayer(eng::Layer::UI);
  EXPECT_EQ(Pick("Default"), scene);
  EXPECT_EQ(Pick("UI"), overlay);
  EXPECT_EQ(Pick("NoSuchLayer"), nullptr);
  EXPECT_EQ(Pick(), scene);  // without a layer, the score decides
}

// The expected values follow a factor of 1 + lens * dx * dx, dx being the horizontal offset from
// 0.5; it multiplies x's offset once and y's twice. At lens -1 and (1, 1) the factor is 0.75, so x
// is 0.5 + 0.5 * 0.75 = 0.875. With dx 0 nothing moves.
TEST_F(UtilsTest, UnprojectUndoesTheLens) {
  struct Case {
    float lens;
    eng::Vec2 in, out;
  } cases[] = {
      {0.5f, {1, 0.5f}, {1.0625f, 0.5f}},
      {0.5f, {0.5f, 0.1f}, {0.5f, 0.1f}},
      {0.5f, {0.5f, 0.9f}, {0.5f, 0.9f}},
      {-1, {1, 1}, {0.875f, 0.5f + 0.5f * 0.75f * 0.75f}},
  };
  for (const Case& c : cases) {
    Global::Lens = c.lens;
    eng::Vec2 p = Utils::Unproject(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-6f) << c.lens;
    EXPECT_NEAR(p.y, c.out.y, 1e-6f) << c.lens;
  }
}

TEST_F(UtilsTest, CalcBoundsMeasuresUnrotatedAndDividesByOwnScale) {
  eng::Node* parent = world->CreateNode("parent");
  parent->localScale = {3, 3, 1};
  eng::Node* n = world->CreateNode("sprite", parent);
  auto* s = n->Add<eng::Sprite>();
  s->hasSize = true;
  s->size = {2, 1};
  n->localScale = {2, 2, 1};
  // This quarter turn would swap the measured sides to 3 and 6 if it were not taken out while
  // measuring; the last check on this node proves it is put back.
  n->SetLocalEuler({0, 0, 90});
  eng::Quat before = n->localRotation;
  eng::Vec3 b = Utils::CalcBounds(*n);
  EXPECT_NEAR(b.x, 6, 1e-4f);  // 2 units x 2 x 3 in the world, over its own 2
  EXPECT_NEAR(b.y, 3, 1e-4f);
  EXPECT_EQ(n->localRotation, before);

  eng::Node* text = world->CreateNode("label");
  auto* t = text->Add<eng::TextMesh>();
  t->text = "HELLO";
  eng::Vec2 local = t->LocalBounds().Size();
  ASSERT_GT(local.x, 0);
  eng::Vec3 tb = Utils::CalcBounds(*text);
  EXPECT_NEAR(tb.x, local.x, 1e-4f);
  EXPECT_NEAR(tb.y, 1, 1e-4f);  // one line is one unit high at size 1

  EXPECT_EQ(Utils::CalcBounds(*world->CreateNode("empty")), eng::Vec3{});
}

TEST_F(UtilsTest, RepExBlanksAllButTheWord) {
  EXPECT_EQ(Utils::RepEx("ab cd\nef", "cd"), "   cd\n  ");
  EXPECT_EQ(Utils::RepEx("cd cd", "cd"), "cd   ");
  // Letters, not bytes, become spaces, so the word stays where it was drawn.
  EXPECT_EQ(Utils::RepEx("да нет", "нет"), "   нет");
  EXPECT_EQ(Utils::RepEx("ab\nc", "zz"), "  \n ");
}

// A minus directly before the digits counts, as in x-12, but a lone minus or one between digits
// yields 0.
TEST_F(UtilsTest, GetNumsReadsTheDigits) {
  struct Case {
    const char* s;
    int n;
  } cases[] = {{"cell_num7", 7}, {"door", 0}, {"pie16", 16}, {"x-12", -12}, {"-", 0}, {"1-2", 0}};
  for (const Case& c : cases) EXPECT_EQ(Utils::GetNums(c.s), c.n) << c.s;
}

TEST_F(UtilsTest, SmallHelpers) {
  // A plain half step would give 0.9975; this close to the target the value snaps to it, so
  // repeated calls do arrive.
  EXPECT_EQ(Utils::Upto(0.995f, 1, 0.5f), 1);
  EXPECT_FLOAT_EQ(Utils::Upto(0, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Utils::Upto(2, 1, 0.25f), 1.75f);
  EXPECT_EQ(Utils::ReplaceAtIndex(2, '?', "4821"), "48?1");
  int plus = 0, yes = 0;
  for (int i = 0; i < 1000; ++i) {
    float s = Utils::RndSign();
    ASSERT_TRUE(s == 1 || s == -1);
    plus += s > 0;
    yes += Utils::RndBool();
  }
  // The deviation for 1000 fair draws is about 16, so bounds 100 off the mean hardly ever fail by
  // chance.
  EXPECT_GT(plus, 400);
  EXPECT_LT(plus, 600);
  EXPECT_GT(yes, 400);
  EXPECT_LT(yes, 600);
}

TEST_F(UtilsTest, ContainerLoadsOnceAndRetriesWhatIsMissing) {
  const eng::Node* chart = Container::GetPrefab("chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Name(), "chart");
  EXPECT_EQ(chart->ChildCount(), 16u);
  EXPECT_EQ(Container::GetPrefab("chart"), chart);

  auto glow = Container::GetMaterial("glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->flat);
  EXPECT_EQ(glow->color, (eng::Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(Container::GetMaterial("glow"), glow);
  EXPECT_EQ(Container::GetMaterial("chart"), nullptr);  // the name is a template's

  auto dir = std::filesystem::temp_directory_path() / ("nw-container-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  eng::GlobalAssets().SetRoot(dir);
  // These misses must not be remembered, or the template written next would not be found.
  EXPECT_EQ(Container::GetPrefab("latecomer"), nullptr);
  EXPECT_EQ(Container::GetMaterial("latecolor"), nullptr);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(dir / "Prefabs" / "latecomer.json") << R"({"name": "latecomer"})";
  const eng::Node* late = Container::GetPrefab("latecomer");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->Name(), "latecomer");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
