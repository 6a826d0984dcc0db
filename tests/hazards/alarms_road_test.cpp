// The failure at 6:00 as a player meets it, on the shipped content: the built
// binary runs a night headless, and the trace tells how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AlarmsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_alarms_road_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  testing_support::BinaryRun Launch(const std::string& script) {
    return testing_support::RunBinary(dir,
                                      {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "5",
                                       "--size", "1600x900", "--data", (dir / "data").string()},
                                      script);
  }
  static std::vector<json> Events(const testing_support::BinaryRun& r, const std::string& ev) {
    std::vector<json> out;
    for (const json& j : r.trace)
      if (j.is_object() && j["ev"] == ev) out.push_back(j);
    return out;
  }

  fs::path dir;
};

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
idle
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
