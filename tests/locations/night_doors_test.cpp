// Doors during a night on a small level of our own (tests/data/doors): the
// yard with two scenes and the clearing, the forest passage with its hut,
// the hut's interior and three rooms, over the overlay of a whole phone.
// Taps reach the current scene as the pointer input hands them over, and the
// trace's events tell what was shown and heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "game/bears/bear_controller.h"
#include "game/core/coroutine_pool.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {
namespace {

class NightDoorsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    savedLocale_ = Locale::Instance();
    Locale::Instance() = Locale::FromText(
        "nottoday \"Not tonight\" templocked \"Something holds it\" cell_msg1 \"Watchman's phone\"");
    eng::GlobalAssets().SetRoot(std::filesystem::path(NW_TEST_DATA) / "doors");
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(3);
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& fields) {
      if (ev == "sound") sounds.push_back(fields["name"]);
      if (ev == "scene") shown.push_back(fields["name"]);
    });
    savedLog_ = eng::SetLogSink([this](const std::string& line) { logged.push_back(line); });
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    cc = Global::CC;
    cell = Global::Cell;
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(cell, nullptr);
    // As a night starts: every location set up, the phone out, the yard shown.
    for (SceneController* s : Global::Scenes)
      if (s->GetNode()->Name() != "motel_day") s->Init();
    SceneController::HideAll();
    Scene("motel_center")->Show(false);
    cell->GetNode()->SetActive(true);
    Frame();
    Idle();
  }
  void TearDown() override {
    eng::SetEventSink(nullptr);
    eng::SetLogSink(savedLog_);
    Locale::Instance() = savedLocale_;
    GameTest::TearDown();
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  SceneController* Current() { return cc->CurrentScene; }
  std::string Here() { return Current()->GetNode()->Name(); }
  eng::Node* In(const std::string& scene, const std::string& name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  }
  ObjectController* Door(const std::string& scene, const std::string& name) {
    eng::Node* n = In(scene, name);
    return n ? n->Get<ObjectController>() : nullptr;
  }
  // Shows a scene as a door would have left it, with every sound so far
  // ended (the fixture's clips are longer than a walk, and a sound finding
  // every player busy is dropped).
  void Stand(const std::string& scene, bool back = false) {
    Global::Sound->StopAll();
    SceneController::HideAll();
    Scene(scene)->Show(back);
    Idle();
    sounds.clear();
    shown.clear();
  }
  void Idle() {
    for (int i = 0; i < 600 && (cc->inflip || cc->inblack || cell->inmove); ++i) Frame();
  }
  // A tap on the named node of the current scene (the first one in the
  // scene), without waiting.
  void Press(const std::string& name) {
    eng::Node* t = Utils::FindChild(Current()->GetNode(), name);
    ASSERT_NE(t, nullptr) << name << " in " << Here();
    Global::CP->Run(Current()->Process(t).Kind("Process"));
  }
  // A tap and the walk it starts, to its end.
  void Through(const std::string& name) {
    Press(name);
    Frame();
    Idle();
    Frame();
  }
  void Forest(const std::string& turns) {
    for (char c : turns) Through(c == 'f' ? "door_forest_forward" : "door_forest_back");
  }
  int Heard(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }
  eng::Color FadeColour() {
    eng::Node* screen = Utils::FindChild(Global::Effects, "BlackScreen");
    return screen->Get<eng::Sprite>()->InstanceMaterial().color;
  }
  std::string Info() { return Global::Itext->GetNode()->Get<ObjectController>()->resource; }
  bool InfoShown() { return Global::Info->ActiveSelf(); }

  eng::RecordingAudio audio;
  CameraController* cc = nullptr;
  CellController* cell = nullptr;
  std::vector<std::string> sounds;
  std::vector<std::string> shown;
  std::vector<std::string> logged;

 private:
  Locale savedLocale_;
  eng::LogSink savedLog_;
};

// ---- The forest ------------------------------------------------------------

TEST_F(NightDoorsTest, TheWayForwardBackForwardLeadsOutToTheClearing) {
  cell->fmap = "fbf";
  cell->ftrack = "bb";
  Stand("motel_polyana");
  // Entering the passage starts the way afresh.
  Through("door_room_prohod");
  EXPECT_EQ(Here(), "room_prohod");
  EXPECT_EQ(cell->ftrack, "");

  const std::vector<std::pair<std::string, std::string>> steps = {
      {"room_prohod", "f"}, {"room_prohod", "fb"}, {"motel_polyana", "fbf"}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Forest(std::string(1, "fbf"[i]));
    EXPECT_EQ(Here(), steps[i].first) << "after step " << i + 1;
    EXPECT_EQ(cell->ftrack, steps[i].second) << "after step " << i + 1;
  }
  EXPECT_EQ(Heard("evil"), 0);
  EXPECT_EQ(Heard("steps"), 4);
  EXPECT_EQ(FadeColour().r, 0.0f);
  EXPECT_FALSE(Scene("room_prohod")->GetNode()->ActiveSelf());
}

TEST_F(NightDoorsTest, AWrongTurnEmptiesTheTrackWithEvilAndADarkRedFade) {
  cell->fmap = "fbf";
  Stand("room_prohod");
  Forest("f");
  EXPECT_EQ(Heard("evil"), 0);
  EXPECT_EQ(FadeColour().r, 0.0f);

  Press("door_forest_forward");
  Frames(10);
  // The fade towards the passage runs through dark red, not black.
  EXPECT_TRUE(cc->inblack);
  EXPECT_EQ(FadeColour().r, 0.5f);
  EXPECT_GT(FadeColour().a, 0.0f);
  Idle();
  Frame();
  EXPECT_EQ(Here(), "room_prohod");
  EXPECT_EQ(cell->ftrack, "");
  EXPECT_EQ(Heard("evil"), 1);
  // The way is walked from its start again.
  Forest("fbf");
  EXPECT_EQ(Here(), "motel_polyana");
  EXPECT_EQ(Heard("evil"), 1);
}

TEST_F(NightDoorsTest, WalkingThroughTheForestKeepsTheSideInView) {
  cell->fmap = "bb";
  Stand("motel_polyana", true);
  Through("door_room_prohod");
  EXPECT_TRUE(Current()->back);
  Forest("b");
  EXPECT_EQ(Here(), "room_prohod");
  EXPECT_TRUE(Current()->back);
  Scene("motel_polyana")->back = false;
  Forest("b");
  EXPECT_EQ(Here(), "motel_polyana");
  EXPECT_TRUE(Current()->back);
}

TEST_F(NightDoorsTest, TheHutStandsHalfwayOnlyOnWaysLongerThanTwoTurns) {
  struct Case {
    std::string fmap, walked;
    bool back, hut;
  };
  const Case cases[] = {
      {"ffbb", "ff", false, true}, {"ffbb", "ff", true, true}, {"ffbb", "f", false, false},
      {"bfb", "b", true, true},    {"fb", "f", false, false},  {"ff", "f", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmap + " after " + c.walked + (c.back ? " on the back" : " on the front"));
    cell->fmap = c.fmap;
    Stand("motel_polyana", c.back);
    Through("door_room_prohod");
    eng::Node* hut = In("room_prohod", "hizhina");
    EXPECT_FALSE(hut->Get<ObjectController>()->IsVisible()) << "on entering";
    Forest(c.walked);
    ASSERT_EQ(Here(), "room_prohod");
    ObjectController* oc = hut->Get<ObjectController>();
    ObjectController* inner = In("room_prohod", "door_room_izba")->Get<ObjectController>();
    EXPECT_EQ(oc->IsVisible(), c.hut);
    EXPECT_EQ(inner->IsVisible(), c.hut);
    EXPECT_EQ(Heard("snd2"), c.hut ? 1 : 0);
    if (c.hut) {
      EXPECT_EQ(hut->Parent()->Name(), c.back ? "back" : "front");
      EXPECT_FLOAT_EQ(hut->localPosition.x, c.back ? 3.6f : -3.6f);
      EXPECT_FLOAT_EQ(hut->localPosition.y, -0.5f);
    }
    // One more step on, the hut is gone again.
    if (c.hut) {
      Forest(std::string(1, c.fmap[c.walked.size()]));
      ASSERT_EQ(Here(), "room_prohod");
      EXPECT_FALSE(oc->IsVisible());
    }
  }
}

TEST_F(NightDoorsTest, TheHutIsVisitedAndLeftBackIntoThePassage) {
  cell->fmap = "ffbb";
  Stand("room_prohod");
  Forest("ff");
  Through("door_room_izba");
  EXPECT_EQ(Here(), "room_izba");
  EXPECT_FALSE(Current()->back);
  Through("door_room_prohod");
  EXPECT_EQ(Here(), "room_prohod");
  // Coming back from the hut starts the way afresh, and the hut is not halfway.
  EXPECT_EQ(cell->ftrack, "");
  EXPECT_FALSE(In("room_prohod", "hizhina")->Get<ObjectController>()->IsVisible());
  EXPECT_EQ(Heard("steps"), 4);
  EXPECT_EQ(Heard("lock"), 0);
}

// A routine owned by one of the bears, to see whether leaving stops it.
eng::Routine Lurk() {
  for (;;) co_await eng::NextFrame();
}

TEST_F(NightDoorsTest, LeavingTheForestClearsItsBearsButTheLumberjack) {
  cell->fmap = "f";
  auto side = [&](const std::string& scene, const char* name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  };
  // Bears go at once and are freed at the end of the frame: they are looked
  // for again by name, their routines by registered name.
  std::vector<std::string> lurking;
  auto bearAt = [&](const std::string& scene, const char* at, const std::string& name) {
    BearController* bear = world->CreateNode(name, side(scene, at))->Add<BearController>();
    Global::CP->Run(Lurk().Kind("Lurk"), bear);
    lurking.push_back(CoroutinePool::Key("Lurk", bear));
    return bear;
  };
  auto registered = [&](const std::string& key) {
    std::vector<std::string> names = Global::CP->Names();
    return std::find(names.begin(), names.end(), key) != names.end();
  };
  bearAt("room_izba", "front", "bearlumber");
  world->CreateNode("honey", side("room_izba", "front"));
  // A bear eating in the passage, with a second jar beside the first.
  bearAt("room_prohod", "front", "bear");
  world->CreateNode("honey", side("room_prohod", "front"));
  world->CreateNode("honey_spare", side("room_prohod", "front"));
  bearAt("room_izba", "back", "bearsister")->GetNode()->SetActive(false);
  world->CreateNode("back_honey", side("room_izba", "back"));
  // Scenery that is only named like a bear, with no bear in it.
  world->CreateNode("bear_rug", side("room_prohod", "back"));
  Stand("room_prohod");
  Global::Sound->Play("eat");
  ASSERT_TRUE(Global::Sound->IsPlaying("eat"));

  Press("door_forest_forward");
  EXPECT_FALSE(Global::Sound->IsPlaying("eat"));
  Frame();
  Idle();
  Frame();
  EXPECT_EQ(Here(), "motel_polyana");
  // The bears and the first jar on each one's side are gone.
  EXPECT_EQ(In("room_prohod", "bear"), nullptr);
  EXPECT_EQ(In("room_prohod", "honey"), nullptr);
  EXPECT_NE(In("room_prohod", "honey_spare"), nullptr);
  EXPECT_EQ(In("room_izba", "bearsister"), nullptr);
  EXPECT_EQ(In("room_izba", "back_honey"), nullptr);
  EXPECT_TRUE(registered(lurking[0]));
  EXPECT_FALSE(registered(lurking[1]));
  EXPECT_FALSE(registered(lurking[2]));
  EXPECT_NE(In("room_izba", "bearlumber"), nullptr);
  EXPECT_NE(In("room_izba", "honey"), nullptr);
  EXPECT_NE(In("room_prohod", "bear_rug"), nullptr);
}

// ---- Doors that do not open ------------------------------------------------

TEST_F(NightDoorsTest, ADoorInADarkRoomDoesNothingNotEvenASound) {
  Stand("room_1");
  Current()->Switcher(In("room_1", "switch_lamp"));
  ASSERT_TRUE(Current()->CheckDark());
  sounds.clear();
  Press("door_motel_center");
  Frames(3);
  EXPECT_EQ(Here(), "room_1");
  EXPECT_FALSE(cc->inblack);
  EXPECT_TRUE(sounds.empty());
  // With the light on again the door opens.
  Current()->Switcher(In("room_1", "switch_off_lamp"));
  ASSERT_FALSE(Current()->CheckDark());
  Through("door_motel_center");
  EXPECT_EQ(Here(), "motel_center");
}

TEST_F(NightDoorsTest, ClosedAndLockedDoorsSayWhyAndStayShut) {
  struct Case {
    const char* scene;
    const char* door;
    bool closed, locked;
    const char* info;
    const char* sound;
  };
  const Case cases[] = {
      {"motel_center", "door_room_2", true, false, "nottoday", "locked"},
      {"motel_center", "door_room_2", false, true, "templocked", "locked"},
      {"motel_center", "door_room_2", true, true, "templocked", "locked"},
      {"motel_polyana", "door_room_prohod", true, false, "nottoday", "evil"},
      {"room_prohod", "door_room_izba", true, false, "nottoday", "locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + "/" + c.door + (c.closed ? " closed" : "") +
                 (c.locked ? " locked" : ""));
    Stand(c.scene);
    Global::Info->SetActive(false);
    ObjectController* door = Door(c.scene, c.door);
    door->closed = c.closed;
    door->locked = c.locked;
    Press(c.door);
    Frames(2);
    EXPECT_EQ(Here(), c.scene);
    EXPECT_FALSE(cc->inblack);
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(Info(), c.info);
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    door->closed = door->locked = false;
  }
}

// ---- Walking ---------------------------------------------------------------

TEST_F(NightDoorsTest, StepsOutdoorsAndInTheForestALockAtARoomsDoor) {
  cell->fmap = "ff";
  struct Case {
    const char* from;
    const char* door;
    const char* to;
    const char* sound;
  };
  const Case cases[] = {
      {"motel_center", "door_motel_left", "motel_left", "steps"},
      {"motel_center", "door_room_1", "room_1", "lock"},
      {"room_1", "door_motel_center", "motel_center", "lock"},
      {"motel_polyana", "door_room_prohod", "room_prohod", "steps"},
      {"room_prohod", "door_forest_forward", "room_prohod", "steps"},
      {"room_prohod", "door_room_izba", "room_izba", "steps"},
      {"room_izba", "door_room_prohod", "room_prohod", "steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Stand(c.from);
    Through(c.door);
    EXPECT_EQ(Here(), c.to);
    EXPECT_EQ(sounds.front(), c.sound);
    EXPECT_EQ(Heard("steps") + Heard("lock"), 1);
    EXPECT_EQ(shown, std::vector<std::string>{c.to});
    EXPECT_FALSE(cell->top);
  }
}

TEST_F(NightDoorsTest, TheTargetsSideFollowsWhereThePlayerComesFrom) {
  struct Case {
    const char* from;
    bool fromBack;
    const char* door;
    const char* to;
    bool toBackBefore;
    bool toBack;
  };
  const Case cases[] = {
      // A room is entered facing its front.
      {"motel_center", true, "door_room_3", "room_3", true, false},
      // From the yard to the yard the view keeps its side.
      {"motel_center", true, "door_motel_left", "motel_left", false, true},
      {"motel_center", false, "door_motel_left", "motel_left", true, false},
      // Out of a room the yard is where it was left.
      {"room_1", false, "door_motel_center", "motel_center", true, true},
      {"room_1", true, "door_motel_center", "motel_center", false, false},
      // Into the forest and into the hut.
      {"motel_polyana", true, "door_room_prohod", "room_prohod", false, true},
      {"room_prohod", true, "door_room_izba", "room_izba", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.fromBack ? " back" : " front") + " -> " + c.to);
    Stand(c.from, c.fromBack);
    Scene(c.to)->back = c.toBackBefore;
    Through(c.door);
    EXPECT_EQ(Here(), c.to);
    EXPECT_EQ(Current()->back, c.toBack);
  }
}

// ---- Faults of the data ----------------------------------------------------

TEST_F(NightDoorsTest, ADoorIntoNowhereLeavesThePlayerWhereHeStands) {
  cell->ftrack = "fb";
  Stand("motel_center");
  for (int i = 0; i < 2; ++i) {
    Press("door_room_nowhere");
    Frames(2);
    EXPECT_EQ(Here(), "motel_center");
    EXPECT_TRUE(Current()->GetNode()->ActiveSelf());
    EXPECT_FALSE(cc->inblack);
    EXPECT_FALSE(Utils::FindChild(Global::Effects, "BlackScreen")->ActiveSelf());
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(cell->ftrack, "fb");
  // Told once, naming the door and where it meant to lead.
  ASSERT_EQ(
      std::count_if(logged.begin(), logged.end(),
                    [](const std::string& l) { return l.find("door_room_nowhere") != std::string::npos; }),
      1);
  // The yard's other doors still work.
  Through("door_room_1");
  EXPECT_EQ(Here(), "room_1");
}

TEST_F(NightDoorsTest, AForestWithoutAWayLetsThePlayerStraightThrough) {
  cell->fmap = "";
  for (const char* door : {"door_forest_forward", "door_forest_back"}) {
    SCOPED_TRACE(door);
    Stand("room_prohod");
    Through(door);
    EXPECT_EQ(Here(), "motel_polyana");
    EXPECT_EQ(Heard("evil"), 0);
    EXPECT_EQ(Heard("steps"), 1);
    EXPECT_EQ(FadeColour().r, 0.0f);
    EXPECT_EQ(cell->ftrack, "");
    EXPECT_FALSE(In("room_prohod", "hizhina")->Get<ObjectController>()->IsVisible());
  }
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& l) { return l.find("forest") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace game::testing
