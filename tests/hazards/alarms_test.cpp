// Alarms of rooms: raising and clearing, the codes and the hidden digit, the
// hatch and the garbage held by the player, how loud an alarm is heard from
// elsewhere, and the failure decision at 6:00 with the road to the failure
// screen. The night level gets two alarm rooms of its own
// (tests/data/alarms/alarm_rooms.json): room_alarm1 with wires, a hatch,
// lamps, digit labels and garbage, room_alarm2 with a hatch and a wire but no
// digit label; the yard and room_alarm1 hold lock lamps of each other's rooms.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/scene/particles.h"
#include "game/core/pie_chart.h"
#include "game/core/sound.h"
#include "night/night_fixture.h"

namespace game {
namespace {

// Moves the children of from below into: a node without components that is
// already there (a side, the overlay, the map) is merged into, anything else
// is added.
void Graft(eng::Node& into, eng::Node& from) {
  while (from.ChildCount() > 0) {
    eng::Node* c = from.Child(0);
    eng::Node* same = nullptr;
    for (std::size_t i = 0; i < into.ChildCount() && !same; ++i)
      if (into.Child(i)->Name() == c->Name()) same = into.Child(i);
    if (same && c->Components().empty()) {
      Graft(*same, *c);
      c->Detach();
    } else {
      into.AddChild(c->Detach());
    }
  }
}

class AlarmTest : public testing::NightTest {
 protected:
  void SetUp() override {
    NightTest::SetUp();
    world->SetSceneSource([](const std::string& name) {
      eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                              [](const std::string& path) { return eng::GlobalAssets().ReadText(path); });
      std::unique_ptr<eng::Node> root = loader.Load("Scenes/" + name);
      if (root && name == "Level") {
        std::ifstream in(std::filesystem::path(NW_TEST_DATA) / "alarms" / "alarm_rooms.json");
        std::stringstream text;
        text << in.rdbuf();
        std::unique_ptr<eng::Node> rooms = loader.LoadText(text.str(), "alarm_rooms.json");
        if (rooms) Graft(*root, *rooms);
      }
      return root;
    });
    LoadLevel();
    Locale::Instance().Set("fail1", "An alarm was left on");
    Locale::Instance().Set("fail4", "Lost in the forest");
    eng::GlobalRandom().Seed(11);
    // A night that only resets the level: no script's events get in the way.
    StartNight(0);
    Idle();
    audio.ClearCalls();
    events.clear();
  }
  void TearDown() override {
    eng::Input().pointer = {};
    NightTest::TearDown();
  }

  ObjectController* O(const std::string& scene, const std::string& name) {
    eng::Node* n = In(scene, name);
    return n ? n->Get<ObjectController>() : nullptr;
  }
  ObjectController* Ind(const std::string& room) {
    return Utils::FindOC(Global::Map->GetNode(), "ind_" + room);
  }
  bool Runs(const char* routine, eng::Node* owner) const { return bool(Global::CP->Get(routine, owner)); }
  eng::Node* Lock(const std::string& scene, const std::string& room) {
    return Utils::FindChildCon(Scene(scene)->GetNode(), "lock_" + room);
  }

  // The player walks into a room and faces one side of it.
  void Enter(const std::string& room, bool back) {
    Scene(room)->Show(back);
    Idle();
  }
  // The player presses on an element and keeps the pointer down for s
  // seconds; Release lets go.
  void Hold(ObjectController* oc, double s) {
    eng::Input().pointer.held = true;
    oc->drag = true;
    Seconds(s);
  }
  void Release() {
    eng::Input().pointer.held = false;
    Frame();
  }
  // The camera controller takes the map's state from its node each frame.
  void OpenMap(bool open) { Global::Map->GetNode()->SetActive(open); }
  // The angle of a hatch, -180..180 degrees.
  static float Angle(ObjectController* oc) {
    float z = oc->GetNode()->LocalEuler().z;
    return z > 180 ? z - 360 : z;
  }
  eng::Node* Chart(const std::string& room, const std::string& element) {
    return Utils::FindChild(O(room, element)->GetBackParent(), "chart_" + element);
  }
  std::vector<float> Volumes(const std::string& clip) const {
    std::vector<float> out;
    for (const auto& c : audio.CallsOf(eng::AudioOp::kPlay))
      if (c.clip == clip) out.push_back(c.volume);
    return out;
  }
  std::vector<nlohmann::json> AlarmLines() const { return Events("alarm"); }

  // An alarm raised with a code of kind how, as the night's events raise them.
  void Raise(const std::string& room, const std::string& how) {
    SceneController::GenCode(room, how);
    SceneController::SetAlarm(room);
  }
};

// ---- Codes -----------------------------------------------------------------

TEST_F(AlarmTest, CodesAreFourDigitsFromOneToEightAndNocodeIsFourZeros) {
  ObjectController* ind = Ind("room_alarm1");
  std::set<char> seen;
  for (const char* how : {"code", "number", "musor"})
    for (int i = 0; i < 200; ++i) {
      SceneController::GenCode("room_alarm1", how);
      ASSERT_EQ(ind->rescode.size(), 4u) << how;
      for (char d : ind->rescode) {
        EXPECT_TRUE(d >= '1' && d <= '8') << how << " gave " << ind->rescode;
        seen.insert(d);
      }
      EXPECT_EQ(ind->p >= 0, std::string(how) != "code");
    }
  EXPECT_EQ(seen.size(), 8u) << "every digit 1-8 comes up";

  SceneController::GenCode("room_alarm1", "nocode");
  EXPECT_EQ(ind->rescode, "0000");
  EXPECT_EQ(ind->p, -1);
  // A kind the scripts do not know leaves the code and hides no digit.
  SceneController::GenCode("room_alarm1", "number");
  std::string before = ind->rescode;
  SceneController::GenCode("room_alarm1", "whatever");
  EXPECT_EQ(ind->rescode, before);
  EXPECT_EQ(ind->p, -1);
}

TEST_F(AlarmTest, TheHiddenDigitIsShownRedAndTiltedOnExactlyOneLabel) {
  ObjectController* ind = Ind("room_alarm1");
  const char* labels[] = {"label_num1", "label_num2", "label_num3"};
  std::set<int> positions, chosen;
  for (int i = 0; i < 60; ++i) {
    SceneController::GenCode("room_alarm1", "number");
    ASSERT_GE(ind->p, 0);
    ASSERT_LE(ind->p, 2) << "the fourth digit is never the hidden one";
    positions.insert(ind->p);
    int shown = 0;
    for (int l = 0; l < 3; ++l) {
      eng::Node* label = In("room_alarm1", labels[l]);
      const std::string text = Text(label);
      if (text.empty()) continue;
      ++shown;
      chosen.insert(l);
      EXPECT_EQ(text, std::string(1, ind->rescode[std::size_t(ind->p)]));
      EXPECT_TRUE(label->Get<eng::TextMesh>()->color.Near({1, 0, 0, 1}));
      EXPECT_LE(std::abs(Angle(label->Get<ObjectController>())), 20.001f);
    }
    EXPECT_EQ(shown, 1) << "draw " << i;
  }
  EXPECT_EQ(positions, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));

  // The phone's code pad leaves that digit out.
  Enter("room_alarm1", true);
  cell->Show(true);
  EXPECT_EQ(cell->rescode, ind->rescode);
  EXPECT_EQ(Text(Phone("label_cell_code")), Utils::ReplaceAtIndex(std::size_t(ind->p), '?', ind->rescode));

  // Clearing the digits empties every label.
  SceneController::HideNums("room_alarm1");
  for (const char* l : labels) EXPECT_EQ(Text(In("room_alarm1", l)), "");
}

TEST_F(AlarmTest, GarbageCodesPutTheGarbageOutWithItsBlinkingMarker) {
  SceneController::GenCode("room_alarm1", "number");
  EXPECT_FALSE(O("room_alarm1", "musor1")->IsVisible()) << "a number alone puts nothing out";
  SceneController::GenCode("room_alarm1", "musor");
  for (const char* m : {"musor1", "musor2"}) {
    EXPECT_TRUE(O("room_alarm1", m)->IsVisible()) << m;
    EXPECT_TRUE(Runs("Flash", Utils::FindChildCon(In("room_alarm1", m), "lua"))) << m;
  }
  SceneController::UnSetMusor("room_alarm1");
  for (const char* m : {"musor1", "musor2"}) {
    eng::Node* lua = Utils::FindChildCon(In("room_alarm1", m), "lua");
    EXPECT_FALSE(O("room_alarm1", m)->IsVisible()) << m;
    EXPECT_FALSE(Runs("Flash", lua)) << m;
    EXPECT_FALSE(lua->Get<ObjectController>()->IsVisible()) << m;
  }
}

// Rooms that the data leaves without what a code needs: nothing crashes, and
// a digit that no label can show is not hidden from the phone.
TEST_F(AlarmTest, CodesForRoomsWithoutLabelsOrIndicatorStaySolvable) {
  ObjectController* ind = Ind("room_alarm2");
  for (const char* how : {"number", "musor"}) {
    SceneController::GenCode("room_alarm2", how);
    EXPECT_EQ(ind->rescode.size(), 4u) << how;
    EXPECT_EQ(ind->p, -1) << how << ": the phone shows the whole code";
  }
  Raise("room_alarm2", "number");
  Enter("room_alarm2", true);
  cell->Show(true);
  EXPECT_EQ(Text(Phone("label_cell_code")), ind->rescode);

  // No map indicator, or no scene at all: nothing to hold a code.
  for (const char* room : {"motel_right", "room_nowhere"})
    for (const char* how : {"nocode", "code", "number", "musor"}) SceneController::GenCode(room, how);
  EXPECT_FALSE(SceneController::GetAlarm("motel_right"));
  SceneController::SetAlarm("motel_right");
  Frames(2);
  EXPECT_FALSE(SceneController::GetAlarm("motel_right")) << "a scene without an indicator gets no alarm";
}

// ---- Raising and clearing ----------------------------------------------------

TEST_F(AlarmTest, ARaisedAlarmSparksOpensTheHatchAndBlinksEverywhere) {
  Raise("room_alarm1", "code");
  EXPECT_EQ(Plays("electro"), 1);
  EXPECT_TRUE(SceneController::GetAlarm("room_alarm1"));
  EXPECT_FALSE(SceneController::GetAlarm("room_alarm2"));
  EXPECT_TRUE(SceneController::GetAlarms());
  ASSERT_EQ(AlarmLines().size(), 1u);
  EXPECT_EQ(AlarmLines()[0], (nlohmann::json{{"room", "room_alarm1"}, {"on", true}}));

  EXPECT_TRUE(Runs("Flash", Ind("room_alarm1")->GetNode()));
  EXPECT_TRUE(Runs("FlashAlarm", In("room_alarm1", "light_lua")));
  EXPECT_FALSE(O("room_alarm1", "light_lamp1")->IsVisible()) << "the lamps go out";
  EXPECT_NEAR(Angle(O("room_alarm1", "luk")), -100, 0.01f) << "the hatch swings open";
  for (const char* wire : {"prov", "prov2"}) {
    eng::Node* sparks = Utils::FindChild(In("room_alarm1", wire), "electro_room_alarm1");
    ASSERT_NE(sparks, nullptr) << wire;
    EXPECT_TRUE(sparks->ActiveSelf());
    EXPECT_EQ(sparks->Get<eng::Particles>()->order, In("room_alarm1", wire)->Get<eng::Sprite>()->order + 1);
  }
  Enter("room_alarm1", true);
  EXPECT_FALSE(Utils::FindChild(In("room_alarm1", "prov"), "electro_room_alarm1")
                   ->Get<eng::Particles>()
                   ->Live()
                   .empty())
      << "sparks fly";
  // The lock lamps of the room's doors blink in every scene that has one.
  EXPECT_TRUE(Runs("Flash", Lock("motel_center", "room_alarm1")));
  EXPECT_TRUE(Runs("Flash", Lock("room_alarm2", "room_alarm1")));
  EXPECT_FALSE(Runs("Flash", Lock("motel_center", "room_alarm2")));

  // In the room, the player sees it by the flashlight.
  EXPECT_TRUE(Global::Flashlight->ActiveSelf());

  // The light blinks while its side is shown.
  ObjectController* lua = O("room_alarm1", "light_lua");
  int changes = 0;
  bool was = lua->IsVisible();
  for (int i = 0; i < 120; ++i) {
    Frame();
    if (lua->IsVisible() != was) ++changes;
    was = lua->IsVisible();
  }
  EXPECT_GE(changes, 6);
}

TEST_F(AlarmTest, AnAlarmRaisedWhileThePlayerIsInTheRoomLightsTheFlashlightOnceTheMapCloses) {
  Enter("room_alarm1", false);
  OpenMap(true);
  Raise("room_alarm1", "code");
  Frames(3);
  EXPECT_FALSE(Global::Flashlight->ActiveSelf());
  OpenMap(false);
  Frame();
  EXPECT_TRUE(Global::Flashlight->ActiveSelf());
}

TEST_F(AlarmTest, TwoAlarmsAreClearedOneByOne) {
  Raise("room_alarm1", "musor");
  Raise("room_alarm2", "code");
  Enter("room_alarm1", true);
  Frames(2);
  ASSERT_TRUE(Global::Flashlight->ActiveSelf());

  cell->FinishAlarm();  // the right code typed in room_alarm1
  EXPECT_FALSE(SceneController::GetAlarm("room_alarm1"));
  EXPECT_TRUE(SceneController::GetAlarm("room_alarm2"));
  EXPECT_TRUE(SceneController::GetAlarms()) << "the phone's alarm lamp stays on";
  ASSERT_EQ(AlarmLines().size(), 3u);
  EXPECT_EQ(AlarmLines()[2], (nlohmann::json{{"room", "room_alarm1"}, {"on", false}}));

  // Only the cleared room's light, lamps, sparks, garbage and locks stop.
  EXPECT_FALSE(Runs("FlashAlarm", In("room_alarm1", "light_lua")));
  EXPECT_FALSE(O("room_alarm1", "light_lua")->IsVisible());
  EXPECT_FALSE(Ind("room_alarm1")->IsVisible());
  EXPECT_TRUE(O("room_alarm1", "light_lamp1")->IsVisible());
  EXPECT_FALSE(O("room_alarm1", "musor1")->IsVisible());
  Frame();  // destroyed nodes are freed at the end of the frame
  EXPECT_EQ(Utils::FindChildCon(In("room_alarm1", "prov"), "electro"), nullptr);
  EXPECT_FALSE(Runs("Flash", Lock("motel_center", "room_alarm1")));
  EXPECT_TRUE(Lock("motel_center", "room_alarm1")->Get<ObjectController>()->IsVisible());

  EXPECT_TRUE(Runs("FlashAlarm", In("room_alarm2", "light_lua")));
  EXPECT_NE(Utils::FindChildCon(In("room_alarm2", "prov"), "electro"), nullptr);
  EXPECT_TRUE(Runs("Flash", Lock("motel_center", "room_alarm2")));
  EXPECT_TRUE(Runs("Flash", Lock("room_alarm1", "room_alarm2")));
  EXPECT_FALSE(O("room_alarm2", "light_lamp1")->IsVisible());
  EXPECT_FALSE(Global::Flashlight->ActiveSelf()) << "the flashlight goes off all the same";

  Enter("room_alarm2", true);
  cell->FinishAlarm();
  EXPECT_FALSE(SceneController::GetAlarms());
  EXPECT_EQ(AlarmLines().size(), 4u);
}

TEST_F(AlarmTest, AnAlarmRaisedTwiceIsClearedOnce) {
  Raise("room_alarm1", "code");
  Raise("room_alarm1", "code");
  EXPECT_EQ(Plays("electro"), 1) << "one sound while it plays";
  EXPECT_EQ(AlarmLines().size(), 1u);
  EXPECT_EQ(Global::CP->GetContains("", Ind("room_alarm1")->GetNode()).size(), 1u);
  EXPECT_EQ(In("room_alarm1", "prov")->ChildCount(), 1u) << "one spray of sparks";
  SceneController::UnSetAlarm("room_alarm1");
  EXPECT_FALSE(SceneController::GetAlarm("room_alarm1"));
  EXPECT_FALSE(Runs("Flash", Lock("motel_center", "room_alarm1")));
}

// ---- The hatch and the garbage ---------------------------------------------

TEST_F(AlarmTest, AHatchLetGoEarlyFallsOpenAndItsChartGoes) {
  Raise("room_alarm1", "nocode");
  Enter("room_alarm1", true);
  ObjectController* luk = O("room_alarm1", "luk");
  Hold(luk, 0.8);
  EXPECT_NEAR(Angle(luk), -60, 1.5f);
  eng::Node* chart = Chart("room_alarm1", "luk");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(Plays("fix"), 1) << "one sound while it plays";
  Release();
  EXPECT_NEAR(Angle(luk), -100, 0.01f);
  Frame();
  EXPECT_EQ(Chart("room_alarm1", "luk"), nullptr);
  EXPECT_TRUE(SceneController::GetAlarm("room_alarm1"));
}

TEST_F(AlarmTest, AHatchHeldShutClearsANocodeAlarmAtOnce) {
  Raise("room_alarm1", "nocode");
  Enter("room_alarm1", true);
  ObjectController* luk = O("room_alarm1", "luk");
  Hold(luk, 1.9);
  EXPECT_TRUE(SceneController::GetAlarm("room_alarm1"));
  Seconds(0.2);  // two seconds in all: -100 to 0 at 50 degrees a second
  EXPECT_FALSE(SceneController::GetAlarm("room_alarm1"));
  EXPECT_EQ(luk->GetNode()->localRotation, eng::Quat{});
  EXPECT_EQ(Plays("camout"), 1);
  EXPECT_TRUE(O("room_alarm1", "light_lamp1")->IsVisible());
  EXPECT_FALSE(Global::Flashlight->ActiveSelf());
  EXPECT_FALSE(cell->top || cell->inmove) << "no code pad for a nocode alarm";
  Release();
  Seconds(0.5);
  EXPECT_EQ(luk->GetNode()->localRotation, eng::Quat{}) << "a shut hatch stays shut";
}

TEST_F(AlarmTest, AHatchHeldShutOpensTheCodePadForACodedAlarm) {
  Raise("room_alarm1", "code");
  Enter("room_alarm1", true);
  ObjectController* luk = O("room_alarm1", "luk");
  Hold(luk, 2.2);
  Release();
  EXPECT_TRUE(SceneController::GetAlarm("room_alarm1")) << "the code is still to be typed";
  EXPECT_TRUE(Phone("codes")->ActiveSelf());
  const std::string code = Ind("room_alarm1")->rescode;
  EXPECT_EQ(cell->rescode, code);
  EXPECT_EQ(Text(Phone("label_cell_code")), code);
  Idle();
  EXPECT_TRUE(cell->top);
  for (char d : code) {
    Tap(std::string("cell_num") + d);
    Seconds(0.2);
  }
  Seconds(0.3);
  EXPECT_FALSE(SceneController::GetAlarm("room_alarm1"));
  EXPECT_EQ(luk->GetNode()->localRotation, eng::Quat{});
}

TEST_F(AlarmTest, GarbageGoesAfterOneSecondOfHoldingWithoutABreak) {
  Raise("room_alarm1", "musor");
  Enter("room_alarm1", true);
  ObjectController* musor = O("room_alarm1", "musor2");
  eng::Node* lua = Utils::FindChildCon(musor->GetNode(), "lua");
  Hold(musor, 0.9);
  EXPECT_TRUE(musor->IsVisible());
  EXPECT_NE(Chart("room_alarm1", "musor2"), nullptr);
  EXPECT_GE(Plays("clean"), 1);
  Release();
  Frame();
  EXPECT_EQ(Chart("room_alarm1", "musor2"), nullptr);
  EXPECT_EQ(musor->GetNode()->localRotation, eng::Quat{}) << "upright again";
  // Holding again starts the count afresh.
  Hold(musor, 0.9);
  EXPECT_TRUE(musor->IsVisible());
  Seconds(0.15);
  EXPECT_FALSE(musor->IsVisible());
  EXPECT_FALSE(Runs("Flash", lua));
  EXPECT_FALSE(lua->Get<ObjectController>()->IsVisible());
  Release();
  EXPECT_TRUE(O("room_alarm1", "musor1")->IsVisible()) << "each piece is cleaned by itself";
  EXPECT_TRUE(SceneController::GetAlarm("room_alarm1")) << "cleaning does not clear the alarm";
}

// ---- Loudness --------------------------------------------------------------

TEST_F(AlarmTest, AnAlarmIsHeardLoudInItsRoomAndFaintElsewhere) {
  Raise("room_alarm1", "code");
  Seconds(1);
  // From the yard, the alarm is faint.
  ASSERT_FALSE(Volumes("alarm").empty());
  EXPECT_FLOAT_EQ(Volumes("alarm").front(), 0.1f);
  EXPECT_EQ(Volumes("alarm").size(), 1u) << "a sound that plays is not started again";
  // In the room, the next start is loud; the one playing keeps its volume.
  Enter("room_alarm1", false);
  EXPECT_EQ(Volumes("alarm").size(), 1u);
  Global::Sound->Stop("alarm");
  Frames(2);
  ASSERT_EQ(Volumes("alarm").size(), 2u);
  EXPECT_FLOAT_EQ(Volumes("alarm")[1], 1.0f);
  // With the map open, no light is on screen.
  OpenMap(true);
  Frame();  // what the lights reported before the map opened
  Global::Sound->Stop("alarm");
  Frames(2);
  ASSERT_EQ(Volumes("alarm").size(), 3u);
  EXPECT_FLOAT_EQ(Volumes("alarm")[2], 0.1f);
  OpenMap(false);
}

TEST_F(AlarmTest, PhonesAndAlarmsAreSoundedFromLastFramesLoudness) {
  // Loudness 10 or more is loud, anything above 0 faint; both are cleared.
  SceneController::alarmV = 10;
  SceneController::phoneV = 0.3f;
  SceneController::AlarmCall();
  EXPECT_EQ(Volumes("alarm"), std::vector<float>{1.0f});
  EXPECT_EQ(Volumes("phone"), std::vector<float>{0.1f});
  EXPECT_EQ(SceneController::alarmV, 0);
  EXPECT_EQ(SceneController::phoneV, 0);
  SceneController::AlarmCall();
  EXPECT_EQ(Volumes("alarm").size(), 1u) << "nothing reported, nothing started";
}

// ---- The failure at 6:00 ---------------------------------------------------

struct FuckupCase {
  bool alarm;
  const char* scene;
  bool failed;
  int reason;  // Global::currentFail afterwards
};

class FuckupTest : public AlarmTest, public ::testing::WithParamInterface<FuckupCase> {};

TEST_P(FuckupTest, DecidesTheNightAndItsReason) {
  const FuckupCase& c = GetParam();
  Global::currentFail = 3;  // whatever was there before
  if (c.alarm) Raise("room_alarm2", "code");
  Scene(c.scene)->Show(false);
  EXPECT_EQ(SceneController::GetFuckup(), c.failed);
  EXPECT_EQ(Global::currentFail, c.reason);
}

INSTANTIATE_TEST_SUITE_P(Ends, FuckupTest,
                         ::testing::Values(FuckupCase{false, "motel_center", false, 3},
                                           FuckupCase{true, "motel_center", true, 1},
                                           FuckupCase{true, "room_alarm1", true, 1},
                                           FuckupCase{false, "room_prohod", true, 4},
                                           FuckupCase{true, "room_prohod", true, 4},  // 4 wins over 1
                                           FuckupCase{true, "room_izba", true, 4}));

TEST_F(AlarmTest, AnAlarmLeftAtSixEndsOnTheFailureScreenWithReasonOne) {
  Raise("room_alarm2", "code");
  Enter("room_alarm1", false);
  cell->clock = 360;
  Seconds(2.5);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("motel_right")) << "the time-up stage first";
  EXPECT_TRUE(Events("end").empty());
  Seconds(GameController::kTimeUpBeat);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("screen_failed"));
  EXPECT_EQ(Text(In("screen_failed", "label_why")), "AN ALARM WAS LEFT ON");
  EXPECT_FALSE(cc->nocontrol);
  EXPECT_FALSE(Utils::FindChild(Global::Effects, "Rain")->ActiveSelf());
  auto ends = Events("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], (nlohmann::json{{"result", "fail"}, {"reason", 1}}));
  EXPECT_TRUE(PrefWrites("level").empty());
}

TEST_F(AlarmTest, StillInTheForestAtSixIsLostWithReasonFour) {
  Enter("room_prohod", false);
  cell->clock = 360;
  Seconds(2.5 + GameController::kTimeUpBeat);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("screen_failed"));
  EXPECT_EQ(Text(In("screen_failed", "label_why")), "LOST IN THE FOREST");
  auto ends = Events("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], (nlohmann::json{{"result", "fail"}, {"reason", 4}}));
}

TEST_F(AlarmTest, TheFailureScreenShowsTheReasonAndGivesTapsBack) {
  Enter("room_alarm1", false);
  Global::currentFail = 1;
  cc->nocontrol = true;
  GameController::ShowFailed();
  EXPECT_FALSE(Scene("room_alarm1")->GetNode()->ActiveSelf());
  EXPECT_EQ(Global::CC->CurrentScene, Scene("screen_failed"));
  EXPECT_EQ(Text(In("screen_failed", "label_why")), "AN ALARM WAS LEFT ON");
  EXPECT_FALSE(cc->nocontrol);
  ASSERT_EQ(Events("end").size(), 1u);
  EXPECT_EQ(Events("end")[0], (nlohmann::json{{"result", "fail"}, {"reason", 1}}));
}

}  // namespace
}  // namespace game
