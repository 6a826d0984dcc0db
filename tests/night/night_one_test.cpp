// The first story night as its script has it, on the shipped content: the
// built binary runs headless scripts (a fixed seed, no drawing) and the trace
// tells when each tutorial message and chore came, by the night clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Night : testing_support::BinaryRun {
  std::vector<json> Events(const std::string& ev) const {
    std::vector<json> out;
    for (const json& j : trace)
      if (j["ev"] == ev) out.push_back(j);
    return out;
  }
  std::vector<json> States() const { return Events("state"); }
  // The night clock when line e was written, from a state line's clock: the
  // clock runs with game time outside the hut.
  static double ClockAt(const json& e, const json& state) {
    return state["clock"].get<double>() + e["time"].get<double>() - state["time"].get<double>();
  }
};

class NightOneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_night1_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  Night Launch(const std::string& script) {
    return {testing_support::RunBinary(dir,
                                       {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "7",
                                        "--size", "1600x900", "--data", (dir / "data").string()},
                                       script)};
  }

  fs::path dir;
};

// From the menu's story door through the letter into the yard of night 1.
constexpr const char* kIntoNightOne = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
state
)";

TEST_F(NightOneTest, TheTutorialMessagesComeAtTheirTimes) {
  Night r = Launch(std::string(kIntoNightOne) + "wait 80\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.States().size(), 2u);
  const json start = r.States()[0];
  ASSERT_EQ(start["scene"], "motel_center");
  ASSERT_EQ(start["night"], 1);
  ASSERT_LT(start["clock"].get<double>(), 5);

  struct Expected {
    const char* id;
    double at;
  };
  const std::vector<Expected> expected = {
      {"intro", 5}, {"helpnav", 20}, {"helpdoors", 35}, {"helpalarm", 77}};
  std::vector<json> messages = r.Events("message");
  ASSERT_EQ(messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(messages[i]["id"], expected[i].id);
    double at = Night::ClockAt(messages[i], start);
    // Due at its time, sent at the first poll from then on.
    EXPECT_GE(at, expected[i].at - 0.02) << expected[i].id;
    EXPECT_LE(at, expected[i].at + 1.02) << expected[i].id;
  }
  EXPECT_EQ(r.States()[1]["phone_up"], true) << "each message brings the phone up";

  // The script's events, as started: the alarm at 1:15 has become due.
  const json events = r.States()[1]["events"];
  ASSERT_EQ(events.size(), 15u);
  EXPECT_EQ(events[0]["who"], "alarm");
  EXPECT_EQ(events[0]["time"], 75);
  EXPECT_EQ(events[0]["happened"], true);
  EXPECT_EQ(events[3]["time"], 270);
  EXPECT_EQ(events[3]["happened"], false);
  EXPECT_EQ(r.States()[1]["openrooms"].size(), 4u) << "room_1, room_2, room_club and room_barn, a door each";
  EXPECT_EQ(r.States()[1]["fmap"].get<std::string>().size(), 1u);
}

}  // namespace
