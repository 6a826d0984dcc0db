/*
 * Checks the component that lets an element of a scene be hidden, turned, moved, tinted and given
 * its picture on demand. The fixture builds a small room with a front and a back side, and the
 * tests hang elements below them. Most calls act at once on the node's sprite, hit box or
 * transform, while picture loading and the end of a drag happen in the world's frame. Questions
 * such as OnScene, GetParent and GetBackParent are answered by the nodes above the element, so
 * where a test places it matters.
 */
#include "game/core/object_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/input.h"
#include "engine/scene/scene_loader.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"
#include "game_test_support.h"

namespace game {
namespace {

class ObjectControllerTest : public testing::GameTest {
 protected:
  // The SceneController sits on the room itself, so elements below either side find it by going
  // up, while nodes created without a parent find none.
  void SetUp() override {
    GameTest::SetUp();
    scene = world->CreateNode("room_1");
    scene->Add<SceneController>();
    front = world->CreateNode("front", scene);
    back = world->CreateNode("back", scene);
  }
  // An element with a sprite and a hit box of the given size.
  ObjectController* Element(const std::string& name, eng::Node* parent, eng::Vec2 size = {2, 2}) {
    eng::Node* n = world->CreateNode(name, parent);
    n->Add<eng::Sprite>();
    n->Add<eng::HitBox>()->size = size;
    // Added last, so the sprite and the hit box are already on the node when the controller
    // arrives.
    return n->Add<ObjectController>();
  }
  eng::Node* scene = nullptr;
  eng::Node* front = nullptr;
  eng::Node* back = nullptr;
};

// Compares with a tolerance, because positions that went through a rotation carry rounding errors.
void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(ObjectControllerTest, HideTakesThePictureAndHitBoxButLeavesTheText) {
  ObjectController* el = Element("bed", front);
  el->Hide();
  EXPECT_FALSE(el->SR->enabled);
  EXPECT_FALSE(el->CO->enabled);
  EXPECT_FALSE(el->IsVisible());
  EXPECT_TRUE(el->GetNode()->ActiveSelf());
  el->Show();
  EXPECT_TRUE(el->IsVisible());
  EXPECT_TRUE(el->CO->enabled);

  eng::Node* label = world->CreateNode("label", front);
  // This node has text but no sprite. Hide switches off its hit box only, so the text renderer
  // stays enabled and the element still counts as visible.
  label->Add<eng::TextMesh>()->text = "hi";
  label->Add<eng::HitBox>();
  auto* oc = label->Add<ObjectController>();
  oc->Hide();
  EXPECT_FALSE(oc->CO->enabled);
  EXPECT_TRUE(oc->MR->enabled);
  EXPECT_TRUE(oc->IsVisible());
}

TEST_F(ObjectControllerTest, HideAllReachesInactiveElementsBelow) {
  ObjectController* top = Element("wardrobe", front);
  ObjectController* inner = Element("door_inner", top->GetNode());
  inner->GetNode()->SetActive(false);
  eng::Node* later = world->CreateNode("later", top->GetNode());
  later->SetActive(false);
  later->Add<eng::Sprite>();
  // Its node was inactive before the controller was added. HideAll must reach its sprite all the
  // same, which is why the check below asks the node for the sprite instead of going through SR.
  auto* sleeping = later->Add<ObjectController>();  // never woke
  top->HideAll();
  EXPECT_FALSE(top->SR->enabled);
  EXPECT_FALSE(inner->SR->enabled);
  EXPECT_FALSE(later->Get<eng::Sprite>()->enabled);
  top->ShowAll();
  EXPECT_TRUE(sleeping->IsVisible());
}

TEST_F(ObjectControllerTest, RotateLocalTurnsAboutThePivot) {
  ObjectController* el = Element("hatch", front);
  el->sp = {1, 1, 0};
  // The pivot is a fraction of the hit box, so 0.5, 0.5 is its centre, and turning about the
  // centre leaves the element at its rest position.
  el->RotateLocal({0.5f, 0.5f}, 30, false);
  ExpectNear(el->GetNode()->localPosition, el->sp);
  EXPECT_NEAR(el->GetNode()->LocalEuler().z, 30, 1e-3f);

  // Pivot 0, 0 is the lower left corner, at (0, 0) for a 2 x 2 box centred on (1, 1). A quarter
  // turn takes the centre from (1, 1) to (-1, 1), two units to the left. With false the angle is
  // absolute: the 30 degrees set before are not added.
  el->RotateLocal({0, 0}, 90, false);
  ExpectNear(el->GetNode()->localPosition, el->sp + eng::Vec3{-2, 0, 0});

  struct Pose {
    eng::Vec3 pos;
    eng::Quat rot;
  };
  // With true as the last argument a turn adds to the current one, so two steps of 10 degrees must
  // end in the same pose as a single turn to 20.
  auto pose = [&](bool twice) {
    el->GetNode()->localRotation = {};
    if (twice) {
      el->RotateLocal({0.2f, 0.9f}, 10, true);
      el->RotateLocal({0.2f, 0.9f}, 10, true);
    } else {
      el->RotateLocal({0.2f, 0.9f}, 20, false);
    }
    return Pose{el->GetNode()->localPosition, el->GetNode()->localRotation};
  };
  Pose a = pose(true), b = pose(false);
  ExpectNear(a.pos, b.pos);
  // A quaternion and its negative describe the same rotation, so only the magnitudes are compared.
  EXPECT_NEAR(std::fabs(a.rot.z), std::fabs(b.rot.z), 1e-5f);
  EXPECT_NEAR(std::fabs(a.rot.w), std::fabs(b.rot.w), 1e-5f);
}

TEST_F(ObjectControllerTest, MoveLocalIsRelativeToTheRestPosition) {
  ObjectController* el = Element("bear_head", front);
  // A position unlike sp in every axis, to show that it is ignored: the result is (1 + 0.5, 2 - 1,
  // 3), with z also taken from sp.
  el->GetNode()->localPosition = {5, 5, 2};
  el->sp = {1, 2, 3};
  el->MoveLocal({0.5f, -1});
  EXPECT_EQ(el->GetNode()->localPosition, (eng::Vec3{1.5f, 1, 3}));
}

TEST_F(ObjectControllerTest, RestPositionComesFromTheDataOrTheWakeUp) {
  eng::ComponentRegistry& r = eng::ComponentRegistry::Global();
  eng::SceneLoader loader(r, [](const std::string&) { return std::nullopt; });
  auto tree = loader.LoadText(R"({"name": "root", "children": [
      {"name": "given", "pos": [4, 4, 0], "components": [{"type": "ObjectController", "sp": [1, 2, 0],
       "resource": "Pictures/dot", "protect": true, "rescode": "1234", "p": 2, "closed": true}]},
      {"name": "taken", "pos": [3, -1, 0], "components": [{"type": "ObjectController"}]}]})",
                              "test");
  ASSERT_NE(tree, nullptr);
  // The rest position is read after the tree has joined the world. The first node keeps the sp
  // from its data although it stands at (4, 4, 0); the second has none and takes its own position.
  eng::Node* root = world->Adopt(std::move(tree));
  auto* given = root->Child(0)->Get<ObjectController>();
  auto* taken = root->Child(1)->Get<ObjectController>();
  EXPECT_EQ(given->sp, (eng::Vec3{1, 2, 0}));
  EXPECT_EQ(given->resource, "Pictures/dot");
  EXPECT_TRUE(given->protect);
  EXPECT_TRUE(given->closed);
  EXPECT_EQ(given->rescode, "1234");
  EXPECT_EQ(given->p, 2);
  EXPECT_EQ(taken->sp, (eng::Vec3{3, -1, 0}));
  EXPECT_EQ(taken->rescode, "0000");
  EXPECT_EQ(taken->p, -1);

  // A copy keeps the rest position of its original, wherever that stands now.
  taken->MoveLocal({5, 5});
  // The original now stands at (8, 4, 0). Had the copy taken its rest position from there, it
  // would differ from (3, -1, 0).
  eng::Node* copy = world->Instantiate(*taken->GetNode());
  EXPECT_EQ(copy->Get<ObjectController>()->sp, (eng::Vec3{3, -1, 0}));
}

TEST_F(ObjectControllerTest, CopyTakesItsOwnComponents) {
  ObjectController* el = Element("lamp", front);
  eng::Node* copy = world->Instantiate(*el->GetNode(), back);
  auto* oc = copy->Get<ObjectController>();
  EXPECT_EQ(oc->SR, copy->Get<eng::Sprite>());
  copy->SetActive(false);
  eng::Node* sleeping = world->Instantiate(*copy, back);  // inactive, never woke
  // This copy has never been awake, so Hide must find the sprite on its own node. Acting on a
  // sprite of the element it was copied from would darken oc or el, which the checks below rule
  // out.
  sleeping->Get<ObjectController>()->Hide();
  EXPECT_TRUE(el->SR->enabled);
  EXPECT_TRUE(oc->SR->enabled);
  EXPECT_FALSE(sleeping->Get<eng::Sprite>()->enabled);
}

TEST_F(ObjectControllerTest, PictureLoadsLazilyAndAgainAfterBeingDropped) {
  ObjectController* el = Element("dot", front);
  el->resource = "Pictures/dot";
  ObjectController* missing = Element("ghost", front);
  missing->resource = "Pictures/no_such_picture";
  ObjectController* hidden = Element("hidden", front);
  hidden->resource = "Pictures/dot";
  hidden->Hide();
  // The frame loads pictures for visible elements only. A name without a file leaves the picture
  // null and does not disturb the others.
  Frame();
  ASSERT_NE(el->SR->picture, nullptr);
  EXPECT_EQ(el->SR->picture->width, 15);
  EXPECT_EQ(missing->SR->picture, nullptr);
  EXPECT_EQ(hidden->SR->picture, nullptr);
  // Clearing the pointer is all it takes to drop a picture; the next frame finds it null and loads
  // it again from resource.
  el->SR->picture = nullptr;
  hidden->Show();
  Frame();
  EXPECT_NE(el->SR->picture, nullptr);
  EXPECT_NE(hidden->SR->picture, nullptr);
}

TEST_F(ObjectControllerTest, DragEndsWhenThePointerIsUp) {
  ObjectController* el = Element("switch", front);
  el->drag = true;
  // While the pointer is held a frame leaves the flag alone; the first frame without it clears the
  // flag.
  eng::Input().pointer.held = true;
  Frame();
  EXPECT_TRUE(el->drag);
  eng::Input().pointer.held = false;
  Frame();
  EXPECT_FALSE(el->drag);
}

TEST_F(ObjectControllerTest, OnSceneNeedsAnActiveSceneAndNoMapOrCamera) {
  ObjectController* el = Element("bed", front);
  EXPECT_TRUE(el->OnScene());
  auto* cc = NodeWith<CameraController>("cam");
  // No level start runs in this test, so the camera reference is set by hand. The check above
  // shows that OnScene also copes with a null one.
  Global::CC = cc;
  cc->inmap = true;
  EXPECT_FALSE(el->OnScene());
  cc->inmap = false;
  EXPECT_TRUE(el->OnScene());
  scene->SetActive(false);
  EXPECT_FALSE(el->OnScene());
  EXPECT_FALSE(el->ReallyVisible());
  EXPECT_EQ(el->GetParent(), scene->Get<SceneController>());  // found through inactive nodes
  ObjectController* outside = Element("loose", nullptr);
  EXPECT_FALSE(outside->OnScene());
  EXPECT_EQ(outside->GetParent(), nullptr);
}

TEST_F(ObjectControllerTest, SidesAboveAnElement) {
  // A back inside the front: the search goes upwards and stops at the nearest side, so honey
  // belongs to this node and not to the front around it.
  eng::Node* nestedBack = world->CreateNode("back", front);
  ObjectController* deep = Element("honey", nestedBack);
  ObjectController* onFront = Element("window", front);
  ObjectController* loose = Element("loose", scene);
  EXPECT_EQ(deep->GetBackParent(), nestedBack);
  EXPECT_TRUE(deep->GetBack());
  EXPECT_EQ(onFront->GetBackParent(), front);
  EXPECT_FALSE(onFront->GetBack());
  EXPECT_EQ(loose->GetBackParent(), nullptr);
}

TEST_F(ObjectControllerTest, AddChartSitsAtTheUpperLeftCornerAboveTheElement) {
  eng::Node* holder = world->CreateNode("shelf", back);
  ObjectController* el = Element("tv", holder, {2, 1});
  el->GetNode()->localPosition = {1, 2, 0};
  el->SR->order = 4;
  // The box is 2 wide and 1 high around (1, 2), so its upper left corner is (0, 2.5), and the
  // offsets give (0.1, 2.7). The chart hangs below the side, not below the shelf, and takes the
  // sprite's order plus one to be drawn above it.
  eng::Node* chart = el->AddChart(0.1f, 0.2f);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Name(), "chart_tv");
  EXPECT_EQ(chart->Parent(), back);
  ExpectNear(chart->localPosition, {0.1f, 2.7f, 0});
  EXPECT_EQ(chart->Get<eng::SortGroup>()->order, 5);
  // Outside both sides there is nothing to attach a chart to, so the result is null.
  EXPECT_EQ(Element("loose", scene)->AddChart(0, 0), nullptr);
}

TEST_F(ObjectControllerTest, SetColorTintsSpriteAndText) {
  eng::Node* n = world->CreateNode("sign", front);
  auto* sprite = n->Add<eng::Sprite>();
  auto* text = n->Add<eng::TextMesh>();
  auto* oc = n->Add<ObjectController>();
  oc->SetColor(Utils::ycol);
  EXPECT_EQ(sprite->color, Utils::ycol);
  EXPECT_EQ(text->color, Utils::ycol);
  // Has no sprite, text or hit box, so each call below must cope with missing parts, and with
  // nothing to draw the element counts as not visible.
  ObjectController* bare = world->CreateNode("bare", front)->Add<ObjectController>();
  bare->SetColor(Utils::ycol);  // nothing to tint, nothing happens
  bare->Hide();
  bare->RotateLocal({0, 0}, 45, false);
  EXPECT_FALSE(bare->IsVisible());
}

}  // namespace
}  // namespace game
