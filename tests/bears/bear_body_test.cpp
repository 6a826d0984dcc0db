// A bear's body: creation from its template by kind, colouring in the dark,
// visibility, colour fades and removal.
#include "bears/bears_fixture.h"

namespace game::testing {
namespace {

using BearBodyTest = BearTest;

struct KindCase {
  const char* kind;
  float mspeed;
};

// Every kind lands beside its node at its scale, one sort step in front of
// it and a quarter of the node's height lower; the sister and the skeleton
// take their own approach speed, which the template keeps for later copies.
TEST_F(BearBodyTest, AddPlacesEachKindBesideItsNode) {
  const KindCase cases[] = {
      {"bear", 1},      {"bearsister", 0.75f}, {"beardoctor", 1},      {"bearmask", 1},
      {"bearuncle", 1}, {"bearlumber", 1},     {"bearskeleton", 1.5f}, {"bearshadow", 1}};
  eng::Node* door = In("motel_center", "door_room_1");
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    BearController* b = AddBear(c.kind, "motel_center", "door_room_1", "stand", {0.4f, 0.4f, 0.4f});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetNode()->Name(), c.kind);
    EXPECT_EQ(b->GetNode()->Parent(), door->Parent());
    EXPECT_FLOAT_EQ(b->mspeed, c.mspeed);
    EXPECT_FLOAT_EQ(Template(c.kind)->mspeed, c.mspeed);
    EXPECT_EQ(b->ate, 0);
    EXPECT_EQ(b->iniscale, (eng::Vec3{0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(b->GetNode()->Get<eng::SortGroup>()->order, 3 + 1);
    EXPECT_NEAR(b->GetNode()->localPosition.x, -3, 1e-5);
    EXPECT_NEAR(b->GetNode()->localPosition.y, -0.25f * 2.4f, 1e-5);
    // Any other act leaves it standing, visible and still.
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(b->mask != nullptr, std::string(c.kind) == "bearmask");
    b->DestroyBear();
  }
  std::vector<nlohmann::json> adds = Events("bear");
  ASSERT_FALSE(adds.empty());
  EXPECT_EQ(adds.front()["event"], "add");
  EXPECT_EQ(adds.front()["act"], "stand");
  EXPECT_EQ(adds.front()["scene"], "motel_center");
}

TEST_F(BearBodyTest, AddAtAMissingNodeDoesNothing) {
  EXPECT_EQ(AddBear("bear", "motel_center", "no_such_node", "seq"), nullptr);
  EXPECT_TRUE(Events("bear").empty());
  // The name still chose the template's speed.
  Template("bearskeleton")->Add(Scene("motel_center"), {1, 1, 1}, "no_such_node", "seq");
  EXPECT_FLOAT_EQ(Template("bearskeleton")->mspeed, 1.5f);
}

// In the dark only the eyes show; notoc keeps the lit colours.
TEST_F(BearBodyTest, DarkSceneLeavesOnlyTheEyes) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  ASSERT_NE(b, nullptr);
  b->leye->SetColor({1, 0, 0, 1});
  Frame();
  EXPECT_EQ(b->body->SR->color, (eng::Color{1, 1, 1, 1}));

  Lights("room_1", false);
  ASSERT_TRUE(Scene("room_1")->CheckDark());
  Frame();
  for (ObjectController* part : b->srs) {
    SCOPED_TRACE(part->GetNode()->Name());
    if (part == b->leye)
      EXPECT_EQ(part->SR->color, (eng::Color{1, 0, 0, 1}));
    else if (part == b->reye)
      EXPECT_EQ(part->SR->color, (eng::Color{1, 1, 1, 1}));
    else
      EXPECT_EQ(part->SR->color, (eng::Color{0, 0, 0, 1}));
  }

  b->notoc = true;
  b->head->toc = {0.5f, 0.5f, 0.5f, 1};
  Frame();
  EXPECT_EQ(b->head->SR->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(b->body->SR->color, (eng::Color{1, 1, 1, 1}));
}

TEST_F(BearBodyTest, VisibilityAndSides) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "window", "stand");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->GetBack());
  EXPECT_EQ(b->GetBackParent(), In("room_1", "back"));
  EXPECT_EQ(b->GetParent(), Scene("room_1"));
  EXPECT_TRUE(b->IsVisible());
  EXPECT_FALSE(b->IsReallyVisible());  // the back side is not shown
  b->nose->Hide();
  EXPECT_FALSE(b->IsVisible());
  b->Show();
  EXPECT_TRUE(b->IsVisible());
  b->Hide();
  for (ObjectController* part : b->srs) EXPECT_FALSE(part->IsVisible());
  b->Show();
  // Each show of a bear not wholly shown is traced.
  EXPECT_EQ(BearEvents(), (std::vector<std::string>{"add", "show", "show"}));
}

// A fade of 0.01 s at 60 fps lands on its end colour in its first step; a
// fade of no time changes nothing.
TEST_F(BearBodyTest, ColourFadeTiming) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  eng::RoutineHandle h =
      b->Own(b->ToColor({1, 1, 1, 1}, {0, 0, 0, 1}, 0.01f, b->eyes, std::nullopt), "ToColor");
  EXPECT_TRUE(h);
  EXPECT_EQ(b->body->toc, (eng::Color{0, 0, 0, 1}));
  EXPECT_EQ(b->leye->toc, (eng::Color{1, 1, 1, 1}));
  Frame();
  EXPECT_FALSE(Running("ToColor", b));

  b->Own(b->ToColor({1, 1, 1, 1}, {1, 0, 0, 1}, 0, std::nullopt, b->eyes), "ToColor");
  EXPECT_EQ(b->leye->toc, (eng::Color{1, 1, 1, 1}));

  // Half-way through a one-second fade of the eyes alone.
  b->Own(b->ToColor({1, 1, 1, 1}, {1, 0, 0, 1}, 1, std::nullopt, b->eyes), "ToColor");
  Frames(29);
  EXPECT_NEAR(b->reye->toc.g, 0.5f, 0.001f);
  EXPECT_NEAR(b->reye->SR->color.g, 0.5f, 0.001f);
  EXPECT_EQ(b->body->toc, (eng::Color{0, 0, 0, 1}));
}

// A motion routine of no length runs until its owner's routines stop; Still
// brings every pose field back to rest.
TEST_F(BearBodyTest, MotionRoutines) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  eng::Vec3 rest = b->face->sp;
  b->Own(b->FaceMove(0, 0.5f, 1), "FaceMove");
  Seconds(1);
  EXPECT_TRUE(Running("FaceMove", b));
  EXPECT_GT(b->faceA, 1.0f);
  EXPECT_NEAR(b->face->GetNode()->localPosition.x, rest.x + 0.75f * b->faceA, 1e-4);
  Global::CP->StopAllContains("", b);
  b->Own(b->Still(), "Still");
  EXPECT_TRUE(Within(3, [&] { return !Running("Still", b); }));
  EXPECT_EQ(b->faceA, 0);
  EXPECT_EQ(b->face->GetNode()->localPosition, rest);

  eng::Vec3 start = b->GetNode()->localPosition;
  b->Own(b->MoveTo({1, 0, 0}, 1), "MoveTo");
  Seconds(0.5);
  EXPECT_NEAR(b->GetNode()->localPosition.x, start.x + 0.5f, 0.02f);
  Seconds(1);
  EXPECT_FALSE(Running("MoveTo", b));
}

// Removal: the skeleton's unlocks every yard door; clearing spares the one
// excepted and the templates.
TEST_F(BearBodyTest, DestroyAndClear) {
  In("motel_center", "door_room_1")->Get<ObjectController>()->locked = true;
  In("motel_center", "door_room_3")->Get<ObjectController>()->locked = true;
  BearController* skeleton = AddBear("bearskeleton", "room_1", "door_motel_center", "seq");
  ASSERT_TRUE(Running("Seq", skeleton));
  skeleton->DestroyBear();
  EXPECT_FALSE(In("motel_center", "door_room_1")->Get<ObjectController>()->locked);
  EXPECT_FALSE(In("motel_center", "door_room_3")->Get<ObjectController>()->locked);
  EXPECT_FALSE(Running("Seq", skeleton));
  Frame();
  EXPECT_TRUE(Bears("room_1").empty());

  BearController* keep = AddBear("bear", "room_1", "door_motel_center", "seq");
  AddBear("bearsister", "motel_center", "door_room_1", "seq");
  AddBear("bearmask", "room_2", "window", "stand");
  BearController::ClearBears(keep);
  Frame();
  EXPECT_EQ(Bears("room_1"), std::vector<BearController*>{keep});
  EXPECT_TRUE(Bears("motel_center").empty());
  EXPECT_TRUE(Bears("room_2").empty());
  EXPECT_NE(Template("bearsister"), nullptr);
  BearController::ClearBears(nullptr);
  Frame();
  EXPECT_TRUE(Bears("room_1").empty());
}

}  // namespace
}  // namespace game::testing
