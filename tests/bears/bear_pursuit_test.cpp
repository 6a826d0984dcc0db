// The chase: the path the bear records and walks, its steps, and the window
// watch that a dark, silent room turns into the bear's defeat.
#include "bears/bears_fixture.h"

namespace game::testing {
namespace {

class BearPursuitTest : public BearTest {
 protected:
  // A bear that has shown itself in the yard, before its approach stages.
  BearController* ShownInTheYard(BearController* b) {
    Frames(2);
    EXPECT_TRUE(b->IsVisible());
    return b;
  }
};

// Every side the player visits becomes an entry, once.
TEST_F(BearPursuitTest, TrackingRecordsEachSideOnce) {
  Go("motel_center");
  BearController* b = AddBear("bear", "motel_center", "door_room_1", "stand");
  b->Own(b->Tracking(), "Tracking");
  Frames(3);
  Go("motel_center", true);
  Frames(3);
  Go("room_1");
  Go("room_1", true);
  Frames(3);
  ASSERT_EQ(b->track.size(), 4u);
  EXPECT_EQ(b->track[0].name, "motel_center");
  EXPECT_FALSE(b->track[0].back);
  EXPECT_TRUE(b->track[1].back);
  EXPECT_EQ(b->track[3].name, "room_1");
  EXPECT_TRUE(b->track[3].back);
}

// Walking sides A, B, C to the player's D: 2 s a step, footsteps growing
// louder, none for the last; the bear stands with the player at the end.
TEST_F(BearPursuitTest, FollowWalksThePathWithGrowingSteps) {
  Go("room_2");
  BearController* b = AddBear("bear", "motel_center", "door_room_1", "stand");
  b->Hide();
  b->track = {{"motel_center", true}, {"motel_right", false}, {"room_1", true}, {"room_2", false}};
  b->Own(b->Follow(), "Follow");
  b->Own(b->Tracking(), "Tracking");
  std::vector<double> stepTimes;
  std::vector<float> volumes;
  double start = world->Time();
  std::size_t calls = 0;
  ASSERT_TRUE(Within(12, [&] {
    const auto plays = audio.CallsOf(eng::AudioOp::kPlay);
    for (; calls < plays.size(); ++calls)
      if (plays[calls].clip == "crunch") {
        stepTimes.push_back(world->Time() - start);
        volumes.push_back(plays[calls].volume);
      }
    return !Running("Follow", b);
  }));
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_NEAR(volumes[0], 1.0f / 3, 1e-4);
  EXPECT_NEAR(volumes[1], 0.5f, 1e-4);
  EXPECT_NEAR(volumes[2], 1.0f, 1e-4);
  EXPECT_NEAR(stepTimes[1] - stepTimes[0], 2, 0.05);
  EXPECT_EQ(b->GetParent(), Scene("room_2"));
  EXPECT_EQ(b->GetNode()->Get<eng::SortGroup>()->order, 900);
  EXPECT_FALSE(b->IsVisible());  // walking, it does not show
}

// Coming back to the bear's own room cuts the rest of its path at once.
TEST_F(BearPursuitTest, ReturningToTheBearCutsItsPath) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  b->track = {{"motel_center", false}, {"motel_center", true}, {"room_2", false}};
  b->Own(b->Follow(), "Follow");
  EXPECT_TRUE(Within(0.1, [&] { return !Running("Follow", b); }));
  EXPECT_TRUE(b->track.empty());
  EXPECT_EQ(b->GetParent(), Scene("room_1"));
}

// Two bears on one path: the side held by the first is skipped when more
// follow, and waited for when it is the last.
TEST_F(BearPursuitTest, ASideHeldByAnotherBearIsSkipped) {
  Go("room_2");
  AddBear("bearsister", "room_1", "door_motel_center", "stand");
  BearController* b = AddBear("bear", "motel_center", "door_room_1", "stand");
  b->track = {{"room_1", false}, {"room_2", false}};
  b->Own(b->Follow(), "Follow");
  ASSERT_TRUE(Within(6, [&] { return !Running("Follow", b); }));
  EXPECT_EQ(b->GetParent(), Scene("room_2"));
  EXPECT_EQ(Plays("crunch"), 0);

  BearController* c = AddBear("bearmask", "motel_center", "door_room_1", "stand");
  c->track = {{"room_1", false}};
  c->Own(c->Follow(), "Follow");
  Seconds(5);
  EXPECT_TRUE(Running("Follow", c));
  EXPECT_EQ(c->GetParent(), Scene("motel_center"));
}

struct WatchCase {
  const char* kind;
  const char* room;
  bool dark;
  bool watches;  // shows at the window
  bool gone;     // gives up for good
};

// Coming from the yard into the player's dark, silent room, a bear looks in
// through the window and gives up; light lets it in. The shadow's first
// watch never drives it off; the lumberjack watches only into the hut, and
// there whatever the light.
TEST_F(BearPursuitTest, WindowWatchByKind) {
  const WatchCase cases[] = {
      {"bear", "room_1", true, true, true},
      {"bear", "room_1", false, false, false},
      {"bearshadow", "room_1", true, true, false},
      {"bearlumber", "room_1", true, false, false},
      {"bearlumber", "room_izba", false, true, false},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.room + (c.dark ? " dark" : " lit"));
    GameController::ended = false;
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    cc = Global::CC;
    Go("motel_center");
    BearController* b = ShownInTheYard(AddBear(c.kind, "motel_center", "door_room_1", "seq"));
    Lights(c.room, !c.dark);
    Go(c.room, true);
    bool watched = false, cameIn = false;
    eng::Node* window = In(c.room, "window");
    // A bear that gives up is freed: its end is read from the trace.
    auto gone = [&] { return !BearEvents().empty() && BearEvents().back() == "destroy"; };
    Within(30, [&] {
      if (gone()) return true;
      if (b->IsVisible() && b->GetNode()->localScale.x == 0.45f && b->GetNode()->Parent() == window->Parent())
        watched = true;
      cameIn = b->stage >= 1;
      return cameIn;
    });
    EXPECT_EQ(watched, c.watches);
    EXPECT_EQ(gone(), c.gone);
    EXPECT_EQ(cameIn, !c.gone);
    if (!c.gone && std::string(c.kind) == "bearshadow") {
      EXPECT_EQ(b->tri, 1);
    }
  }
}

// Light switched on during the watch ends it at once and the bear comes in,
// leaving the bear as the reason.
TEST_F(BearPursuitTest, LightDuringTheWatchLetsTheBearIn) {
  Go("motel_center");
  BearController* b = ShownInTheYard(AddBear("bear", "motel_center", "door_room_1", "seq"));
  Lights("room_1", false);
  Go("room_1", true);
  ASSERT_TRUE(Within(20, [&] { return Running("Watch", b); }));
  Seconds(1);
  Global::currentFail = 1;
  Lights("room_1", true);
  Frames(2);
  EXPECT_FALSE(Running("Watch", b));
  EXPECT_FALSE(b->hided);
  EXPECT_EQ(Global::currentFail, 3);
  EXPECT_TRUE(Within(5, [&] { return b->stage == 1; }));
  EXPECT_NE(BearEvents().back(), "destroy");
}

// A dark room is not silent while one of its appliances is loud.
TEST_F(BearPursuitTest, SilenceTest) {
  Lights("room_1", false);
  Global::currentFail = 1;
  EXPECT_TRUE(BearController::CheckSilence(Scene("room_1")));
  EXPECT_EQ(Global::currentFail, 1);
  Noise("room_1", "budilnik", true);
  EXPECT_FALSE(BearController::CheckSilence(Scene("room_1")));
  EXPECT_EQ(Global::currentFail, 3);
  Noise("room_1", "budilnik", false);
  Lights("room_1", true);
  Global::currentFail = 1;
  EXPECT_FALSE(BearController::CheckSilence(Scene("room_1")));
  EXPECT_EQ(Global::currentFail, 3);
  // Once the night is over, its reason stands.
  Global::currentFail = 2;
  GameController::ended = true;
  EXPECT_FALSE(BearController::CheckSilence(Scene("room_1")));
  EXPECT_EQ(Global::currentFail, 2);
}

// What a kind does to the room it comes into: the doctor rings its phone,
// the masked bear raises an alarm in a lit room only.
TEST_F(BearPursuitTest, ArrivalEffectsByKind) {
  Go("room_2");
  BearController* doctor = AddBear("beardoctor", "motel_center", "door_room_1", "stand");
  doctor->track = {{"room_1", false}};
  doctor->Own(doctor->Follow(), "Follow");
  ASSERT_TRUE(Within(4, [&] { return !Running("Follow", doctor); }));
  ObjectController* handset = In("room_1", "trubka")->Get<ObjectController>();
  EXPECT_FLOAT_EQ(handset->time, SceneController::timeTrubka);
  doctor->DestroyBear();

  for (bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "lit");
    SceneController::UnSetAlarm("room_1");
    Lights("room_1", !dark);
    BearController* mask = AddBear("bearmask", "motel_center", "door_room_1", "stand");
    mask->track = {{"room_1", false}};
    mask->Own(mask->Follow(), "Follow");
    ASSERT_TRUE(Within(4, [&] { return !Running("Follow", mask); }));
    EXPECT_EQ(SceneController::GetAlarm("room_1"), !dark);
    mask->DestroyBear();
    Frame();
  }
}

}  // namespace
}  // namespace game::testing
