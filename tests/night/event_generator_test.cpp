// The timed events of a night: when they become due, what each kind does,
// what makes an event wait, the hint conditions, and the chances they draw.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/components.h"
#include "game/bears/bear_controller.h"
#include "night/night_fixture.h"

namespace game {
namespace {

class EventGeneratorTest : public testing::NightTest {
 protected:
  // The sink goes in after the base set-up, so what the level load logs there is not counted by
  // LogLines.
  void SetUp() override {
    NightTest::SetUp();
    previousSink_ = eng::SetLogSink([this](const std::string& line) { logged.push_back(line); });
    // A night with no script of its own: the level reset, the phone out.
    StartNight(0);
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so the previous one has to be back before the
    // fixture goes away.
    eng::SetLogSink(previousSink_);
    NightTest::TearDown();
  }

  // One event, started as a script starts its records.
  int Event(const char* start, std::vector<std::string> who, std::vector<std::string> rooms,
            std::vector<std::string> hows = {}) {
    // StartEvent appends to the schedule, so the new event sits at the last index. Tests keep that
    // index, which stays valid as later events are added.
    gc->StartEvent(start, "", std::move(who), std::move(rooms), std::move(hows));
    return int(gc->schedule.size()) - 1;
  }
  // at() throws for a slot that is not there, which fails the test instead of reading past the
  // end.
  bool Happened(int slot) const { return gc->schedule.at(std::size_t(slot)).happened; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : Events("message")) out.push_back(m["id"].get<std::string>());
    return out;
  }

  // A scene object with a picture below the scene's front side.
  ObjectController* Put(const std::string& scene, const std::string& name) {
    // The node gets no BearController, so even one named like a bear does not count as a bear.
    // PutBear makes the real ones.
    eng::Node* n = world->CreateNode(name, In(scene, "front"));
    n->Add<eng::Sprite>();
    return n->Add<ObjectController>();
  }
  eng::Node* PutBear(const std::string& scene, const std::string& name) {
    eng::Node* n = world->CreateNode(name, In(scene, "front"));
    n->Add<BearController>();
    return n;
  }
  void SetDark(const std::string& scene, bool dark) {
    // A room counts as dark by the colour of its ambience object, so black here is enough to hold
    // an alarm back.
    In(scene, "ambience")
        ->Get<ObjectController>()
        ->SetColor(dark ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1});
  }
  void ShowScene(const std::string& scene, bool back = false) {
    // Hiding everything first leaves one scene shown. Idle then lets the fade run out, so the hint
    // conditions are asked of a settled view.
    SceneController::HideAll();
    Scene(scene)->Show(back);
    Idle();
  }
  int LogLines(const std::string& part) const {
    int n = 0;
    // The comparison adds 0 or 1, so a line is counted once however often it holds the text.
    for (const std::string& l : logged) n += l.find(part) != std::string::npos;
    return n;
  }

  // Grows through the whole test; nothing clears it between steps.
  std::vector<std::string> logged;

 private:
  eng::LogSink previousSink_;
};

TEST_F(EventGeneratorTest, TimesAreMinutesAndSecondsOfClockTime) {
  struct Case {
    const char* text;
    float seconds;
  };
  // Seconds need no leading zero: "0:1" is 1 second, not 10. With minutes, "5:05" is 5 * 60 + 5 =
  // 305.
  for (Case c : {Case{"0:1", 1}, {"5:05", 305}, {"0:27", 27}, {"1:15", 75}, {"6:00", 360}, {"0:00", 0}})
    EXPECT_EQ(GameController::GetSeconds(c.text), c.seconds) << c.text;
  // Text that is no time reads as 0:00 and is reported, never thrown.
  for (const char* bad : {"", "75", "1:", ":5", "a:05", "1:0x", "1:15:00"})
    EXPECT_EQ(GameController::GetSeconds(bad), 0) << bad;
  // At least one report is asked for, not seven, so the test leaves open whether repeated bad text
  // is reported again.
  EXPECT_GE(LogLines("no m:ss time"), 1);
}

TEST_F(EventGeneratorTest, TimeChanceDrawsInItsWindowAndExactlyWithoutOne) {
  // An empty end and an end equal to the start both leave no window, so the result is exactly 1 *
  // 60 + 15 = 75.
  EXPECT_EQ(GameController::TimeChance("1:15", ""), 75);
  EXPECT_EQ(GameController::TimeChance("1:15", "1:15"), 75);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 400; ++i) {
    float t = GameController::TimeChance("2:00", "2:30");
    ASSERT_GE(t, 120);
    ASSERT_LE(t, 150);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  // With even draws over 30 seconds, the chance that none of 400 lands in the first two is
  // (28/30)^400, about 1 in 10^12. A failure therefore points at the range, not at bad luck.
  EXPECT_LT(lo, 122) << "the whole window is drawn from";
  EXPECT_GT(hi, 148);
}

TEST_F(EventGeneratorTest, ListChanceDrawsEveryElementAndNothingFromAnEmptyList) {
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[GameController::ListChance({"a", "b", "c"})];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(GameController::ListChance({}), "");
  EXPECT_EQ(GameController::ListChance({}), "");
  // Two draws from an empty list were made above, yet one line is logged.
  EXPECT_EQ(LogLines("empty list"), 1) << "reported once";
}

TEST_F(EventGeneratorTest, WhatChanceNeverTakesTheLastSpotFound) {
  EXPECT_EQ(GameController::WhatChance("room_1"), "nothing");
  EXPECT_EQ(GameController::WhatChance("no_such_room"), "nothing");
  Put("room_1", "chair");
  EXPECT_EQ(GameController::WhatChance("room_1"), "chair") << "one spot: that one";
  Put("room_1", "bed");
  Put("room_1", "bed_shadow");
  Put("room_1", "light_table");
  // Of the four objects only chair and bed count as spots; bed_shadow and light_table are passed
  // over. Bed is the last one found and is left out, so chair is the only possible draw.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(GameController::WhatChance("room_1"), "chair");
  Put("room_1", "kadka");
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(GameController::WhatChance("room_1"));
  // Kadka is now last and is left out in turn, which frees bed. Comparing whole sets proves both
  // that kadka is never drawn and that the other two are.
  EXPECT_EQ(drawn, (std::set<std::string>{"chair", "bed"}));
}

TEST_F(EventGeneratorTest, BearSizesByKind) {
  struct Case {
    const char* kind;
    float s;
  };
  // All these kinds begin with "bear", so a lookup by part of the name could give bearlumber the
  // plain bear's 0.4 instead of 0.55.
  for (Case c : {Case{"bear", 0.4f},
                 {"bearsister", 0.35f},
                 {"bearlumber", 0.55f},
                 {"bearskeleton", 0.4f},
                 {"bearuncle", 0.45f},
                 {"bearmask", 0.5f},
                 {"beardoctor", 0.4f},
                 {"bearshadow", 0.4f}}) {
    eng::Vec3 v = GameController::BearSize(c.kind);
    EXPECT_FLOAT_EQ(v.x, c.s) << c.kind;
    EXPECT_FLOAT_EQ(v.y, c.s) << c.kind;
    EXPECT_FLOAT_EQ(v.z, c.s) << c.kind;
  }
}

TEST_F(EventGeneratorTest, BearsAreFoundByKindAnywhereAndByWordInARoom) {
  EXPECT_FALSE(GameController::CheckBear("bearsister"));
  PutBear("motel_center", "bearsister");
  EXPECT_TRUE(GameController::CheckBear("bearsister"));
  EXPECT_FALSE(GameController::CheckBear("bear")) << "the kind is the whole name";
  // The same node that CheckBear("bear") missed is found here, because this check looks for the
  // word inside the name.
  EXPECT_TRUE(GameController::CheckThisThere("bear", "motel_center"));
  EXPECT_FALSE(GameController::CheckThisThere("bear", "room_1"));
  EXPECT_FALSE(GameController::CheckThisThere("bear", "no_such_room"));
}

TEST_F(EventGeneratorTest, AnEventAtMidnightHappensAtTheFirstPoll) {
  // For a message event the rooms list carries the message's id, not a room.
  Event("0:00", {"message"}, {"intro"});
  // At 60 frames a second, 58 frames stop just short of the first poll and 61 are past it. Even an
  // event due at 0:00 waits for that poll.
  Frames(58);
  EXPECT_TRUE(Messages().empty());
  Frames(3);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"intro"}));
  // Either flag will do, since the slide may still be running three frames later.
  EXPECT_TRUE(cell->top || cell->inmove) << "the phone comes up";
}

TEST_F(EventGeneratorTest, AnEventIsDueByTheClockAndPolledEverySecond) {
  int slot = Event("1:15", {"message"}, {"helpalarm"});
  cell->clock = 70;
  Seconds(4);
  EXPECT_TRUE(Messages().empty()) << "0:74";
  // The clock goes from 74 to 75.5 here: one second to reach 1:15 and half a second of slack for
  // the poll that notices it.
  Seconds(1.5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"helpalarm"}));
  EXPECT_TRUE(Happened(slot));
  Seconds(3);
  EXPECT_EQ(Messages().size(), 1u) << "once";
  // Routines are looked up by their kind name, so an empty result means that no event is being
  // polled any more.
  EXPECT_TRUE(Global::CP->GetContains("Generator").empty()) << "the routine has ended";
}

TEST_F(EventGeneratorTest, NothingHappensOnceTheNightHasEnded) {
  int slot = Event("0:00", {"message"}, {"intro"});
  // Set before the first poll. The event is due by then, but the poll finds the night over and the
  // routine ends without marking the event as happened.
  GameController::ended = true;
  Seconds(3);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Happened(slot));
  EXPECT_TRUE(Global::CP->GetContains("Generator").empty());
}

TEST_F(EventGeneratorTest, AnAlarmWaitsWhileItsOnlyRoomIsDark) {
  SetDark("room_1", true);
  int slot = Event("0:00", {"alarm"}, {"room_1"}, {"code"});
  Seconds(5);
  EXPECT_FALSE(Happened(slot));
  EXPECT_EQ(Global::CP->GetContains("Generator").size(), 1u) << "still polling";
  SetDark("room_1", false);
  // One poll interval and a little slack: the waiting event looks at the room again each second,
  // so the light is noticed at the next poll.
  Seconds(1.1);
  EXPECT_TRUE(Happened(slot));
  EXPECT_TRUE(Global::CP->GetContains("Generator").empty());
}

TEST_F(EventGeneratorTest, AnEventInARoomTheLevelLacksWaitsAndIsReportedOnce) {
  int slot = Event("0:00", {"alarm"}, {"room_nowhere"});
  Seconds(4);
  EXPECT_FALSE(Happened(slot));
  // Several polls have failed on the missing room by now, but only the first may log it, or a
  // waiting event would fill the log.
  EXPECT_EQ(LogLines("room_nowhere"), 1);
  // An empty rooms list leaves nothing to draw from, and the event waits just as it does for an
  // unknown room.
  int empty = Event("0:00", {"call"}, {});
  Seconds(2);
  EXPECT_FALSE(Happened(empty));
}

TEST_F(EventGeneratorTest, ACallRingsTheRoomsTelephoneWithAFullChart) {
  int slot = Event("0:00", {"call"}, {"room_1"});
  Seconds(3);
  EXPECT_FALSE(Happened(slot)) << "no telephone: waits";
  // Added only after some polls have failed, to show that the waiting event looks for the
  // telephone afresh each time.
  ObjectController* phone = Put("room_1", "trubka");
  Seconds(1.1);
  EXPECT_TRUE(Happened(slot));
  EXPECT_EQ(phone->time, SceneController::timeTrubka);
}

TEST_F(EventGeneratorTest, ASwitchEventFlickersTheRoomsLightsEverySecond) {
  ObjectController* on = Put("room_1", "switch_lamp");
  ObjectController* off = Put("room_1", "switch_off_lamp");
  // Both objects start visible, so one is hidden to make a proper pair. The first poll swaps them
  // and the second swaps them back.
  off->Hide();
  int slot = Event("0:00", {"switch"}, {"room_1"});
  Seconds(1.1);
  EXPECT_TRUE(Happened(slot));
  EXPECT_FALSE(on->IsVisible());
  EXPECT_TRUE(off->IsVisible());
  Seconds(1);
  EXPECT_TRUE(on->IsVisible()) << "pressed again a second later";
  EXPECT_FALSE(off->IsVisible());
  // The event is marked as happened at the first flicker, yet its routine lives on, unlike that of
  // a message or an alarm.
  EXPECT_EQ(Global::CP->GetContains("Generator").size(), 1u) << "until the night ends";
}

TEST_F(EventGeneratorTest, ABearOfAKindThatIsOutWaitsUntilItIsGone) {
  // The bear stands in another scene than the event's room, so it is the kind that blocks the
  // event, not the place.
  eng::Node* out = PutBear("motel_center", "bearsister");
  int slot = Event("0:00", {"bearsister"}, {"room_1"}, {"nocode"});
  Seconds(3);
  EXPECT_FALSE(Happened(slot));
  world->Destroy(out);
  Seconds(1.1);
  EXPECT_TRUE(Happened(slot));
}

TEST_F(EventGeneratorTest, ABearWaitsForARoomWithoutAnotherBear) {
  // A different kind on purpose: the check by kind lets the event pass, so only the occupied room
  // can hold it back.
  eng::Node* there = PutBear("room_1", "beardoctor");
  int slot = Event("0:00", {"bear"}, {"room_1"}, {"nocode"});
  Seconds(3);
  EXPECT_FALSE(Happened(slot));
  world->Destroy(there);
  Seconds(1.1);
  EXPECT_TRUE(Happened(slot));
}

TEST_F(EventGeneratorTest, HideIsNeverHintedBeforeRun) {
  ShowScene("room_1");
  EXPECT_FALSE(gc->HintMet("ifhide")) << "no run hint yet";
  EXPECT_FALSE(gc->HintMet("ifrun")) << "no bear";
  PutBear("room_1", "bear");
  EXPECT_TRUE(gc->HintMet("ifrun"));
  // HintMet is more than a question: a met ifrun is recorded in ifs, and ifhide relies on that
  // record. Asking in another order changes the answers.
  EXPECT_EQ(gc->ifs, (std::vector<std::string>{"ifrun"}));
  EXPECT_TRUE(gc->HintMet("ifhide"));
  ShowScene("motel_center");
  EXPECT_FALSE(gc->HintMet("ifhide")) << "the yard is no room";
}

TEST_F(EventGeneratorTest, ANodeNamedLikeABearThatIsNoneShowsNoBear) {
  ShowScene("room_1");
  // Put in before the real bear, because the search stops at the first name holding the word and
  // then finds no BearController on it.
  Put("room_1", "bear_poster");
  PutBear("room_1", "bear");
  EXPECT_FALSE(gc->HintMet("ifrun")) << "the first node with the word is the poster";
  EXPECT_TRUE(gc->ifs.empty());
  EXPECT_FALSE(gc->HintMet("bearposter"));
}

TEST_F(EventGeneratorTest, TheRunAndHideHintsComeInOrderOnceABearShows) {
  // As night 1 has them: both due at 3:00, run first.
  Event("3:00", {"message"}, {"helprun"}, {"ifrun"});
  // The run event was started first and is polled first, so its record is there when this one is
  // checked in the same round. The other way round, the hide message would come a second later.
  Event("3:00", {"message"}, {"helphide"}, {"ifhide"});
  ShowScene("room_1");
  // 180 seconds is 3:00, so from here on only the conditions hold the two messages back.
  cell->clock = 180;
  Seconds(3);
  EXPECT_TRUE(Messages().empty());
  PutBear("room_1", "bear");
  Seconds(1.1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"helprun", "helphide"}));
}

TEST_F(EventGeneratorTest, TheFirstSightOfABearKindIsToldTwoSecondsLater) {
  int slot = Event("0:00", {"message"}, {"beardoctor"}, {"beardoctor"});
  ShowScene("room_1");
  Seconds(2);
  PutBear("room_1", "beardoctor");
  Seconds(1.1);
  // The poll at 3 s sees the bear and marks the event, but the message follows at about 5 s. The
  // checks stand at 3.1 s and 5.1 s, one on each side of it.
  EXPECT_TRUE(Happened(slot));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(gc->ifs, (std::vector<std::string>{"beardoctor"}));
  Seconds(2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"beardoctor"}));
}

TEST_F(EventGeneratorTest, HintConditionsOfTheMapThePathAndNoBearsOut) {
  ShowScene("room_prohod");
  EXPECT_TRUE(gc->HintMet("ifpath"));
  EXPECT_FALSE(gc->HintMet("iftrain"));
  EXPECT_FALSE(gc->HintMet("ifmap"));
  // The map is switched on directly while the passage stays the shown scene, so ifmap depends on
  // the map's own node.
  Global::Map->GetNode()->SetActive(true);
  EXPECT_TRUE(gc->HintMet("ifmap"));
  EXPECT_TRUE(gc->HintMet("ifgj"));
  PutBear("room_1", "bearmask");
  EXPECT_FALSE(gc->HintMet("ifgj")) << "a bear is out, in a scene not shown";
  EXPECT_FALSE(gc->HintMet("iffix")) << "no alarm here";
  EXPECT_FALSE(gc->HintMet("ifcode"));
  // An unknown condition counts as not met rather than as no condition.
  EXPECT_FALSE(gc->HintMet("whatever"));
}

}  // namespace
}  // namespace game
