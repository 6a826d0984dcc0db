// A bear meets the player: knocking until the player stands in its lit room,
// the approach stages and the attack that ends the night, honey, and the
// lunge of the time-up scene.
#include "bears/bears_fixture.h"
#include "engine/prefs/global_prefs.h"
#include "game/core/pref_keys.h"
#include "game/devices/map_controller.h"

namespace game::testing {
namespace {

using BearEncounterTest = BearTest;

// The knocking bear stays hidden while the player is elsewhere or in its
// dark room, and jumps out once the light is on.
TEST_F(BearEncounterTest, KnocksUntilItsRoomIsLit) {
  Go("motel_center");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "seq");
  ASSERT_NE(b, nullptr);
  ObjectController* door = In("room_1", "door_motel_center")->Get<ObjectController>();
  EXPECT_FALSE(b->IsVisible());
  Seconds(1);
  EXPECT_EQ(Plays("knock"), 0);  // heard only in its own room

  Lights("room_1", false);
  Go("room_1");
  Seconds(1);
  EXPECT_GT(Plays("knock"), 0);
  EXPECT_GT(Plays("tick"), 0);
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(Running("Shatal", door));
  EXPECT_NE(door->GetNode()->localRotation, eng::Quat{});

  Lights("room_1", true);
  Frames(2);
  EXPECT_TRUE(b->IsVisible());
  EXPECT_FALSE(Running("Shatal", door));
  EXPECT_EQ(door->GetNode()->localRotation, eng::Quat{});
  EXPECT_EQ(door->GetNode()->localPosition, door->sp);
  EXPECT_TRUE(Running("Following", b));
  EXPECT_EQ(BearEvents(), (std::vector<std::string>{"add", "show"}));
}

// The knocks are heard only while the knocking bear's room is the current
// scene and the map is shut; its door rocks only while its side is shown.
TEST_F(BearEncounterTest, KnocksAreHeardAndSeenOnlyWhereThePlayerIs) {
  Lights("room_1", false);
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "seq");
  ASSERT_NE(b, nullptr);
  ObjectController* door = In("room_1", "door_motel_center")->Get<ObjectController>();
  eng::Node* map = Global::Map ? Global::Map->GetNode() : nullptr;
  ASSERT_NE(map, nullptr);
  struct Case {
    const char* what;
    bool back, mapOpen;
    bool heard, rocks;
  };
  // Silent cases first: a knock still sounding is not started again.
  for (Case c : {Case{"its side, the map open", false, true, false, true},
                 Case{"the room's other side", true, false, true, false}}) {
    SCOPED_TRACE(c.what);
    Go("room_1", c.back);
    map->SetActive(c.mapOpen);
    Frame();
    int knocks = Plays("knock");
    eng::Quat before = door->GetNode()->localRotation;
    Seconds(1);
    EXPECT_EQ(Plays("knock") > knocks, c.heard);
    EXPECT_EQ(door->GetNode()->localRotation != before, c.rocks);
    EXPECT_FALSE(b->IsVisible());
  }
  map->SetActive(false);
}

// A bear's drum beat is started once: a second start beats no extra time.
TEST_F(BearEncounterTest, BoomStartedTwiceBeatsOnce) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  int beats = Plays("snd1");
  Global::CP->Run(b->Boom().Kind("Boom"));
  Global::CP->Run(b->Boom().Kind("Boom"));
  Seconds(3.1);
  EXPECT_EQ(Plays("snd1") - beats, 3) << "at 0, 1.5 and 3 seconds";
}

// A bear on the other side of the room turns the view to itself first.
TEST_F(BearEncounterTest, TurnsTheViewToItsSide) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "window", "seq");
  EXPECT_TRUE(Within(0.1, [&] { return cc->inflip; }));
  EXPECT_FALSE(b->IsVisible());
  Idle();
  Frames(2);
  EXPECT_TRUE(cc->CurrentScene->back);
  EXPECT_TRUE(b->IsVisible());
}

struct ChaseCase {
  const char* kind;
  int stages;       // approach stages shown before the attack
  const char* cry;  // heard when it first blackens
};

// A player who stays in the lit room sees the bear come closer stage by
// stage and is caught: the night ends on the failure screen with reason 3,
// even when another reason stood before.
TEST_F(BearEncounterTest, StayingPutEndsInTheAttack) {
  const ChaseCase cases[] = {{"bear", 3, "evil"},
                             {"bearsister", 3, "hihihi"},
                             {"bearmask", 3, "hohoho"},
                             {"bearuncle", 1, "evil"},
                             {"bearskeleton", 3, "evil"}};
  for (const ChaseCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each kind on a freshly loaded level, as after a tap on the result screen.
    events.clear();
    int cries = Plays(c.cry);
    GameController::ended = false;
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    cc = Global::CC;
    Global::currentFail = 1;

    Go("room_1");
    BearController* b = AddBear(c.kind, "room_1", "door_motel_center", "seq");
    ASSERT_NE(b, nullptr);
    std::vector<float> scales;
    int stage = 0;
    bool ended = Within(40, [&] {
      if (b->stage != stage && b->stage <= 3) {
        stage = b->stage;
        scales.push_back(b->GetNode()->localScale.x);
      }
      return !Events("end").empty();
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(int(scales.size()), c.stages);
    if (c.stages == 3) {
      EXPECT_EQ(scales, (std::vector<float>{0.5f, 1, 1.5f}));
    }
    EXPECT_GT(Plays(c.cry), cries);
    EXPECT_TRUE(GameController::ended);
    EXPECT_EQ(Global::currentFail, 3);
    EXPECT_EQ(Events("end").back()["reason"], 3);
    EXPECT_EQ(FailText(), "A BEAR FOUND YOU");
    EXPECT_EQ(cc->CurrentScene, Scene("screen_failed"));
    EXPECT_FALSE(cc->nocontrol);
    EXPECT_TRUE(b->notoc);
    if (std::string(c.kind) == "bearskeleton") {
      // It locked the yard's door into the room it came into.
      EXPECT_TRUE(In("motel_center", "door_room_1")->Get<ObjectController>()->locked);
    }
  }
  // The first death by a bear leaves the honey hint for the menu.
  Scene("motel_day")->Init();
  EXPECT_EQ(eng::GlobalPrefs().GetInt(pref::kBearDeadFirst, 0), 1);
}

// The toy train's death has shown the failure screen already: the attack
// leaves it alone.
TEST_F(BearEncounterTest, AttackLeavesTheTrainsDeathAlone) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  GameController::parovozdeath = true;
  b->Own(b->Attack(), "Attack");
  EXPECT_TRUE(cc->nocontrol);
  Seconds(6);
  EXPECT_FALSE(Running("Attack", b));
  EXPECT_TRUE(Events("end").empty());
  EXPECT_FALSE(cc->inblack);
}

// A jar on the bear's side is eaten; one on the other side is not; the
// third jar ends the bear.
TEST_F(BearEncounterTest, EatsHoneyOnItsSide) {
  Go("room_1");
  BearController* b = AddBear("bear", "room_1", "door_motel_center", "stand");
  PutJar("room_1", true, "back_honey");
  b->Own(b->CheckHoney(), "CheckHoney");
  Frames(2);
  EXPECT_FALSE(Running("CheckHoney", b));
  EXPECT_TRUE(Holds("room_1", true, "back_honey"));
  EXPECT_FALSE(b->eat);

  eng::Node* jar = PutJar("room_1", false);
  jar->localPosition = {2, -1, 0};
  b->Hide();
  b->Own(b->CheckHoney(), "CheckHoney");
  EXPECT_TRUE(jar->Get<eng::HitBox>()->trigger);
  EXPECT_TRUE(b->IsVisible());
  EXPECT_NEAR(b->GetNode()->localPosition.x, 2, 1e-4);
  EXPECT_NEAR(b->GetNode()->localPosition.y, -1 + 1.5f * b->iniscale.y, 1e-4);
  Seconds(2);
  EXPECT_GT(Plays("eat"), 0);
  EXPECT_TRUE(Within(6, [&] { return !Running("CheckHoney", b); }));
  EXPECT_FALSE(Holds("room_1", false, "honey"));
  EXPECT_TRUE(b->eat);
  EXPECT_EQ(b->ate, 1);
  EXPECT_FALSE(b->IsVisible());

  b->ate = 2;
  PutJar("room_1", false);
  Frame();
  b->Own(b->CheckHoney(), "CheckHoney");
  EXPECT_TRUE(Within(8, [&] { return Bears("room_1").empty(); }));
  EXPECT_EQ(BearEvents().back(), "destroy");
  EXPECT_FALSE(Holds("room_1", false, "honey"));
}

// After a lost 6:00 a bear lunges out of the red yard and the failure screen
// keeps the reason the clock found.
TEST_F(BearEncounterTest, TimeUpBearEndsOnTheFailureScreen) {
  Go("motel_center");
  Global::currentFail = 4;
  GameController::ended = true;
  Global::CP->Run(gc->Fuckup().Kind("Fuckup"));
  EXPECT_TRUE(Within(30, [&] { return !Events("end").empty(); }));
  std::vector<nlohmann::json> bears = Events("bear");
  ASSERT_FALSE(bears.empty());
  EXPECT_EQ(bears.front()["act"], "fuckup");
  EXPECT_EQ(bears.front()["scene"], "motel_right");
  EXPECT_GT(Plays("snd3"), 0);
  EXPECT_GT(Plays("roar"), 0);
  EXPECT_EQ(Events("end").back()["reason"], 4);
  EXPECT_EQ(FailText(), "LOST IN THE FOREST");
  EXPECT_EQ(cc->CurrentScene, Scene("screen_failed"));
  // The drum keeps beating on the failure screen.
  int beats = Plays("snd1");
  Seconds(3.1);
  EXPECT_EQ(Plays("snd1") - beats, 2);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The first sight of a kind is told two seconds after it is seen, but not
// once the night has ended meanwhile.
TEST_F(BearTest, FirstSightHintNotAfterTheNightsEnd) {
  for (bool endsMeanwhile : {false, true}) {
    SCOPED_TRACE(endsMeanwhile ? "the night ends meanwhile" : "the night goes on");
    events.clear();
    GameController::ended = false;
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    cc = Global::CC;
    Global::Cell->GetNode()->SetActive(true);
    Frame();
    Go("room_1");
    AddBear("bearsister", "room_1", "door_motel_center", "stand");
    Global::CP->Run(Global::GC->Generator(0, {"message"}, {"bearsister"}, {"bearsister"}).Kind("Generator"));
    ASSERT_TRUE(Within(2, [&] { return !Global::GC->ifs.empty(); }));
    if (endsMeanwhile) GameController::ended = true;
    Seconds(2.5);
    EXPECT_EQ(Events("message").size(), endsMeanwhile ? 0u : 1u);
  }
}

}  // namespace
}  // namespace game::testing
