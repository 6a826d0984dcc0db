// The failure at 6:00 as a player meets it, on the shipped content: the built
// binary runs a night headless, and the trace tells how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AlarmsRoadTest : public testing_support::ShippedGameRun {
 protected:
  testing_support::BinaryRun Launch(const std::string& script) { return ShippedGameRun::Launch(script, 5); }
  static bool Has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  }
};

// Night 1 from the menu into the yard, then on to 1:15, when room 1's alarm
// goes off.
constexpr const char* kToTheFirstAlarm = R"(skip
idle
tap dver_play
idle
# the letter types itself; a tap continues once it has shown enough
wait 3
tap ambience
idle
clock 74
wait 3
state
)";

TEST_F(AlarmsRoadTest, AnAlarmLeftRaisedLosesTheNightWithReasonOne) {
  auto r = Launch(std::string(kToTheFirstAlarm) + R"(clock 359
wait 5
# the time-up bear lunges for some fifteen seconds before the failure screen
idle 20
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto alarms = Events(r, "alarm");
  ASSERT_FALSE(alarms.empty());
  EXPECT_EQ(alarms[0]["room"], "room_1");
  EXPECT_TRUE(alarms[0]["on"].get<bool>());
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["alarms"], json::array({"room_1"}));
  std::vector<std::string> sounds = Sounds(r);
  EXPECT_TRUE(Has(sounds, "electro"));
  EXPECT_TRUE(Has(sounds, "alarm")) << "heard from the yard";

  auto ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["result"], "fail");
  EXPECT_EQ(ends[0]["reason"], 1);
  EXPECT_EQ(states[1]["scene"], "screen_failed");
}

// The player goes to the room, holds the hatch shut (the first alarm needs no
// code) and the night is won.
TEST_F(AlarmsRoadTest, AnAlarmClearedAtTheHatchLeavesTheNightToBeWon) {
  auto r = Launch(std::string(kToTheFirstAlarm) + R"(show room_1 back
idle
hold luk 2.5
wait 0.5
state
clock 360
wait 4
idle
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto alarms = Events(r, "alarm");
  ASSERT_EQ(alarms.size(), 2u);
  EXPECT_EQ(alarms[1]["room"], "room_1");
  EXPECT_FALSE(alarms[1]["on"].get<bool>());
  std::vector<std::string> sounds = Sounds(r);
  EXPECT_TRUE(Has(sounds, "fix"));
  EXPECT_TRUE(Has(sounds, "camout"));
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(states[1]["alarms"].empty());
  auto ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["result"], "win");
  EXPECT_EQ(states[2]["scene"], "screen_win");
}

// Still in the forest passage when the clock strikes six: the time-up yard,
// then the failure screen with reason 4, and a tap leads back to the menu.
TEST_F(AlarmsRoadTest, StillInTheForestAtSixEndsOnTheFailureScreen) {
  auto r = Launch(R"(skip
idle
tap dver_play
idle
# the letter types itself; a tap continues once it has shown enough
wait 3
tap ambience
idle
show room_prohod
idle
clock 359
wait 5
# the time-up bear lunges for some fifteen seconds before the failure screen
idle 20
state
tap ambience
idle
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> scenes;
  for (const json& j : Events(r, "scene")) scenes.push_back(j["name"]);
  std::vector<std::string> tail(scenes.end() - std::min<std::size_t>(scenes.size(), 4), scenes.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"room_prohod", "motel_right", "screen_failed", "motel_day"}));

  auto ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["result"], "fail");
  EXPECT_EQ(ends[0]["reason"], 4);
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["scene"], "screen_failed");
  EXPECT_EQ(states[0]["fail"], 4);
  EXPECT_FALSE(states[0]["nocontrol"].get<bool>()) << "the failure screen takes taps";
  EXPECT_EQ(states[1]["scene"], "motel_day");
  EXPECT_EQ(states[1]["level"], 1) << "a lost night unlocks nothing";
}

}  // namespace
