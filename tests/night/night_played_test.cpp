// Nights as their scripts have them and as a player plays them, on the
// shipped content: the built binary runs headless scripts (a fixed seed, no
// drawing) and the trace tells when each tutorial message and chore came, by
// the night clock, and how the night ended.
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

class NightPlayedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_night_played_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  void WritePrefs(const std::string& text) { std::ofstream(dir / "data" / "prefs.json") << text; }
  Night Launch(const std::string& script) {
    return {testing_support::RunBinary(dir,
                                       {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "7",
                                        "--size", "1600x900", "--data", (dir / "data").string()},
                                       script)};
  }

  fs::path dir;
};

// From the menu's story door through the letter into the yard of the
// highest night open.
constexpr const char* kIntoTheNight = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
state
)";

TEST_F(NightPlayedTest, TheTutorialMessagesComeAtTheirTimes) {
  Night r = Launch(std::string(kIntoTheNight) + "wait 80\nstate\n");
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

TEST_F(NightPlayedTest, NightOnesAlarmsComeAtQuarterPastOneAndHalfPastFour) {
  Night r = Launch(std::string(kIntoTheNight) + R"(clock 70
state
wait 7
clock 265
state
wait 7
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 4u);
  auto onAt = [&](const char* room, const json& from) {
    for (const json& a : r.Events("alarm"))
      if (a["room"] == room && a["on"] == true) return Night::ClockAt(a, from);
    return -1.0;
  };
  double first = onAt("room_1", s[1]);
  EXPECT_GE(first, 75 - 0.02);
  EXPECT_LE(first, 76 + 0.02);
  double barn = onAt("room_barn", s[2]);
  EXPECT_GE(barn, 270 - 0.02);
  EXPECT_LE(barn, 271 + 0.02);
  // The bear's event at 3:05, due at the jump, raises the club's alarm as
  // the bear comes.
  EXPECT_GE(onAt("room_club", s[2]), 265);
  // room_1's alarm has no code; the barn's needs the code from the phone.
  EXPECT_EQ(s[1]["alarms"], json::array());
  EXPECT_EQ(s[2]["codes"]["room_1"]["code"], "0000");
  const std::string code = s[3]["codes"]["room_barn"]["code"];
  EXPECT_EQ(code.size(), 4u);
  EXPECT_NE(code, "0000");
  EXPECT_EQ(s[3]["codes"]["room_barn"]["p"], -1);
}

TEST_F(NightPlayedTest, TheFixHintComesOnFacingTheHatchSideOfTheAlarmedRoom) {
  Night r = Launch(std::string(kIntoTheNight) + R"(clock 70
wait 8
# the alarm hint has brought the phone up
idle
swipe down cell_body
idle
tap door_room_1
idle
wait 2
state
swipe left
idle
wait 1.2
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1]["scene"], "room_1");
  EXPECT_EQ(s[1]["back"], false);
  EXPECT_EQ(s[2]["back"], true);
  EXPECT_EQ(s[2]["dark"], false) << "the alarm's flashlight lights it";
  long fix = -1;
  for (const json& m : r.Events("message"))
    if (m["id"] == "helpfix") fix = m["frame"].get<long>();
  EXPECT_GT(fix, s[1]["frame"].get<long>()) << "not while facing the front";
  EXPECT_LT(fix, s[2]["frame"].get<long>());
}

TEST_F(NightPlayedTest, AnAlarmLeftRaisedLosesTheNightAtSix) {
  Night r = Launch(std::string(kIntoTheNight) + R"(clock 70
wait 7
clock 360
wait 5
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.States().size(), 2u);
  EXPECT_EQ(r.States()[1]["scene"], "screen_failed");
  EXPECT_EQ(r.States()[1]["fail"], 1);
  ASSERT_EQ(r.Events("end").size(), 1u);
  EXPECT_EQ(r.Events("end")[0]["result"], "fail");
  EXPECT_EQ(r.Events("end")[0]["reason"], 1);
}

TEST_F(NightPlayedTest, StillInTheForestAtSixLosesNightTwo) {
  WritePrefs(R"({"level": 2})");
  Night r = Launch(std::string(kIntoTheNight) + R"(swipe left
idle
tap door_motel_polyana
idle
swipe right
idle
tap door_room_prohod
idle
state
clock 360
wait 5
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]["night"], 2);
  EXPECT_EQ(s[1]["scene"], "room_prohod");
  EXPECT_EQ(s[1]["fmap"].get<std::string>().size(), 2u) << "night 2's way has two turns";
  EXPECT_EQ(s[2]["scene"], "screen_failed");
  ASSERT_EQ(r.Events("end").size(), 1u);
  EXPECT_EQ(r.Events("end")[0]["result"], "fail");
  EXPECT_EQ(r.Events("end")[0]["reason"], 4);
}

}  // namespace
