// What the nights' scripts schedule: the story nights' fixed times, the size
// of a survival day (also for a day number no player can reach), and the
// two rooms whose lights flicker.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "game/core/pref_keys.h"
#include "night/night_fixture.h"

namespace game {
namespace {

// Starts story nights and survival days on a small test level and checks the events the controller
// puts in gc->schedule, along with the open rooms, the forest path and the train's time. Each
// started record also runs as a coroutine, so tests that start night after night stop the
// "Generator" ones between passes. Log lines go to a list while a test runs, which lets a test
// count warnings. Other tests ask the size, room and path functions directly, without starting a
// night.
class NightScriptsTest : public testing::NightTest {
 protected:
  // The sink goes in after the base set-up, so logged holds only what comes later. It captures
  // this, so TearDown must put the old sink back before the fixture is gone.
  void SetUp() override {
    NightTest::SetUp();
    previousSink_ = eng::SetLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    eng::SetLogSink(previousSink_);
    NightTest::TearDown();
  }
  // The pointers lead into gc->schedule and keep its order; use them before another night refills
  // it.
  std::vector<const GameController::ScheduledEvent*> Of(const std::string& who) const {
    std::vector<const GameController::ScheduledEvent*> out;
    for (const auto& e : gc->schedule)
      if (e.who == who) out.push_back(&e);
    return out;
  }
  // The day and the mode must be set before StartNight, since the night's size comes from the
  // stored day; -1 stands in place of a story night's number.
  void StartSurvivalDay(int d) {
    pref::StoreInt(pref::kDate, d);
    Global::currentMode = "survival";
    StartNight(-1);
  }

  std::vector<std::string> logged;

 private:
  eng::LogSink previousSink_;
};

TEST_F(NightScriptsTest, NightOneSchedulesItsChoresAtTheirTimes) {
  // The call's time is drawn between 120 and 150, so many seeds are tried; the other times must be
  // the same for each of them.
  for (int seed = 1; seed <= 20; ++seed) {
    eng::GlobalRandom().Seed(std::uint64_t(seed));
    StartNight(1);
    ASSERT_EQ(gc->schedule.size(), 15u);
    EXPECT_EQ(gc->schedule[0].who, "alarm");
    EXPECT_EQ(gc->schedule[0].time, 75);
    EXPECT_EQ(gc->schedule[1].who, "call");
    EXPECT_GE(gc->schedule[1].time, 120);
    EXPECT_LE(gc->schedule[1].time, 150);
    EXPECT_EQ(gc->schedule[2].who, "bear");
    EXPECT_EQ(gc->schedule[2].time, 185);
    EXPECT_EQ(gc->schedule[3].who, "alarm");
    EXPECT_EQ(gc->schedule[3].time, 270);
    std::vector<float> messages;
    for (const auto* e : Of("message")) messages.push_back(e->time);
    // The list is in schedule order, not time order: 0 follows 180, and 190 comes last.
    EXPECT_EQ(messages, (std::vector<float>{5, 20, 35, 77, 180, 180, 0, 0, 240, 190}));
    ASSERT_EQ(Of("switch").size(), 1u);
    EXPECT_EQ(Of("switch")[0]->time, 0);
    Global::CP->StopAllContains("Generator");
  }
  // Its rooms, train and path.
  EXPECT_EQ(SceneController::timeParovoz, 330);
  EXPECT_EQ(cell->fmap.size(), 1u);
  EXPECT_EQ(gc->openrooms, (std::vector<std::string>{"room_1", "room_1", "room_2"})) << "the fixture's doors";
}

TEST_F(NightScriptsTest, EveryStoryNightStartsEachOfItsRecords) {
  struct Case {
    int night;
    std::size_t records;
    float parovoz;
    std::size_t steps;
  };
  // The columns are the night, its schedule records, the train's time and the length of the path.
  for (Case c : {Case{1, 15, 330, 1},
                 {2, 15, 10, 2},
                 {3, 10, 330, 4},
                 {4, 13, 6, 5},
                 {5, 14, 6, 6},
                 {6, 17, 5, 6},
                 {7, 17, 5, 6}}) {
    StartNight(c.night);
    EXPECT_EQ(gc->schedule.size(), c.records) << c.night;
    // One coroutine per record, so night 3 must have exactly 10. Leftovers from the night before
    // would spoil this count, hence the stop at the end of the pass.
    EXPECT_EQ(Global::CP->GetContains("Generator").size(), c.records) << c.night;
    EXPECT_EQ(SceneController::timeParovoz, c.parovoz) << c.night;
    EXPECT_EQ(cell->fmap.size(), c.steps) << c.night;
    for (const auto& e : gc->schedule) {
      EXPECT_GE(e.time, 0) << c.night;
      EXPECT_LE(e.time, 315) << c.night;
    }
    Global::CP->StopAllContains("Generator");
  }
}

TEST_F(NightScriptsTest, SurvivalDaysGrowByTheCalendar) {
  struct Case {
    int day;
    int minSteps, maxSteps, hidden, start, waves;
  };
  // The start falls by 4 a day from 27 until it stays at 11 from day 5: day 3 gives 27 - 2 * 4 =
  // 19. Pairs such as 24 and 25, or 1500 and 1501, sit on both sides of a step in the wave count.
  for (Case c : {Case{1, 4, 4, 0, 27, 4},
                 {2, 4, 4, 0, 23, 5},
                 {3, 4, 4, 1, 19, 5},
                 {4, 4, 4, 1, 15, 5},
                 {5, 4, 7, 1, 11, 6},
                 {7, 4, 7, 1, 11, 6},
                 {8, 4, 7, 2, 11, 7},
                 {10, 4, 7, 2, 11, 8},
                 {19, 4, 7, 2, 11, 11},
                 {24, 4, 7, 2, 11, 11},
                 {25, 4, 7, 2, 11, 12},
                 {30, 4, 7, 2, 11, 12},
                 {35, 4, 7, 2, 11, 13},
                 {45, 4, 7, 2, 11, 14},
                 {499, 4, 7, 2, 11, 14},
                 {500, 4, 7, 2, 11, 15},
                 {1500, 4, 7, 2, 11, 15},
                 {1501, 4, 7, 2, 11, 16},
                 {10000, 4, 7, 2, 11, 24}}) {
    int lo = 99, hi = 0;
    // Only the number of steps is drawn. Forty draws must reach both ends of the range, so from
    // day 5 on a range narrower or wider than 4 to 7 fails.
    for (int i = 0; i < 40; ++i) {
      GameController::SurvivalDay d = GameController::SurvivalSize(c.day);
      ASSERT_EQ(d.hidden, c.hidden) << c.day;
      ASSERT_EQ(d.startSecs, c.start) << c.day;
      ASSERT_EQ(d.waves, c.waves) << c.day;
      lo = std::min(lo, d.steps);
      hi = std::max(hi, d.steps);
    }
    EXPECT_EQ(lo, c.minSteps) << c.day;
    EXPECT_EQ(hi, c.maxSteps) << c.day;
  }
}

TEST_F(NightScriptsTest, AnEditedDayNumberIsHeldToTheDaysPlayCanReach) {
  GameController::SurvivalDay biggest = GameController::SurvivalSize(GameController::kMaxSurvivalDay);
  // 10001 is just past the last day. The other two are so large that multiplying them by 4 would
  // overflow a 32-bit int, so the day has to be capped before such arithmetic.
  for (int day : {10001, 1 << 29, std::numeric_limits<int>::max()}) {
    GameController::SurvivalDay d = GameController::SurvivalSize(day);
    EXPECT_EQ(d.waves, biggest.waves) << day;
    EXPECT_EQ(d.startSecs, 11) << day;
    EXPECT_EQ(d.hidden, 2) << day;
  }
  // Zero and negative days get the size of day 1.
  for (int day : {0, -7, std::numeric_limits<int>::min()}) {
    GameController::SurvivalDay d = GameController::SurvivalSize(day);
    EXPECT_EQ(d.waves, 4) << day;
    EXPECT_EQ(d.startSecs, 27) << day;
    EXPECT_EQ(d.steps, 4) << day;
  }
  StartSurvivalDay(std::numeric_limits<int>::max());
  // 24 is the wave count of day 10000: the cap holds for a started night too, while the stored day
  // keeps its value.
  EXPECT_EQ(Of("bear").size(), 24u);
  EXPECT_EQ(Pref(pref::kDate, 1), std::numeric_limits<int>::max()) << "the calendar's day is left as it is";
}

TEST_F(NightScriptsTest, ASurvivalDayStartsItsWavesAndTwoSwitches) {
  struct Case {
    int day;
    std::size_t waves;
    float start;
  };
  for (Case c : {Case{1, 4, 27}, {8, 7, 11}, {30, 12, 11}}) {
    StartSurvivalDay(c.day);
    // Every wave has its bear (the kind drawn when it comes); alarms and
    // calls come with three waves in four and one in two.
    auto bears = Of("bear");
    EXPECT_EQ(bears.size(), c.waves) << c.day;
    EXPECT_LE(Of("alarm").size(), c.waves);
    EXPECT_LE(Of("call").size(), c.waves);
    for (const auto& e : gc->schedule) {
      if (e.who == "switch") continue;
      EXPECT_GE(e.time, c.start) << c.day << " " << e.who;
      // The latest times by kind are 5:05 for a bear, 5:15 for an alarm and 5:45 for a call.
      EXPECT_LE(e.time, e.who == "bear" ? 305 : e.who == "alarm" ? 315 : 345) << c.day << " " << e.who;
    }
    // Guards the size() - 2 below, which would wrap around on a shorter schedule.
    ASSERT_GE(gc->schedule.size(), 2u);
    EXPECT_EQ(gc->schedule.back().who, "switch");
    EXPECT_EQ(gc->schedule[gc->schedule.size() - 2].who, "switch");
    EXPECT_EQ(Of("switch").size(), 2u);
    EXPECT_TRUE(Of("message").empty()) << "a survival day sends no messages";
    EXPECT_EQ(SceneController::timeParovoz, 5);
    if (c.day == 1)
      EXPECT_EQ(cell->fmap.size(), 4u);
    else
      EXPECT_TRUE(cell->fmap.size() >= 4 && cell->fmap.size() <= 7) << cell->fmap;
    EXPECT_EQ(gc->openrooms, (std::vector<std::string>{"room_1", "room_3", "room_1", "room_2"}));
    Global::CP->StopAllContains("Generator");
  }
}

TEST_F(NightScriptsTest, SwitchRoomsDifferWheneverTheOpenRoomsAllow) {
  // Two of the three entries name the same room, so drawing two different positions is not enough;
  // the names must differ.
  gc->openrooms = {"room_1", "room_1", "room_2"};
  for (int i = 0; i < 50; ++i) {
    auto [a, b] = gc->SwitchRooms();
    ASSERT_NE(a, b);
  }
  // One room behind two doors, or none at all: both events flicker the one
  // room (or wait for a room that never comes), and drawing stops.
  gc->openrooms = {"room_1", "room_1"};
  EXPECT_EQ(gc->SwitchRooms(), std::make_pair(std::string("room_1"), std::string("room_1")));
  gc->openrooms = {};
  EXPECT_EQ(gc->SwitchRooms(), std::make_pair(std::string(), std::string()));
  // One warning in total over all the draws above.
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& l) { return l.find("two different open rooms") != l.npos; }),
            1);
}

TEST_F(NightScriptsTest, ANightWithOneOpenRoomRunsWithoutHanging) {
  // Without the passage's door to room_2, night 4 opens only room_1 here
  // (through two doors): its switch rooms cannot differ, and the night goes
  // on with both switch events in room_1.
  world->Destroy(In("room_prohod", "door_room_2"));
  Frame();
  StartNight(4);
  EXPECT_EQ(gc->openrooms, (std::vector<std::string>{"room_1", "room_1"}));
  ASSERT_EQ(gc->schedule.size(), 13u);
  // Long enough for both switch events to happen.
  Seconds(3);
  EXPECT_FALSE(GameController::ended);
  EXPECT_EQ(gc->schedule[9].who, "switch");
  EXPECT_TRUE(gc->schedule[9].happened && gc->schedule[10].happened);
}

// The path holds one character per step, so three steps give three; zero or negative steps give an
// empty path even when hidden steps are asked for.
TEST_F(NightScriptsTest, AForestPathOfNoStepsHidesNothing) {
  cell->GenPath(0, 2);
  EXPECT_EQ(cell->fmap, "");
  cell->GenPath(-3, 1);
  EXPECT_EQ(cell->fmap, "");
  cell->GenPath(3, 1);
  EXPECT_EQ(cell->fmap.size(), 3u);
}

}  // namespace
}  // namespace game
