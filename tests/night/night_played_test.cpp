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

class NightPlayedTest : public testing_support::ShippedGameRun {
 protected:
  void WritePrefs(const std::string& text) { std::ofstream(dir / "data" / "prefs.json") << text; }
  Night Launch(const std::string& script) { return {ShippedGameRun::Launch(script, 7)}; }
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

TEST_F(NightPlayedTest, TheCodeHintComesAtTheBarnsHatchAfterFour) {
  Night r = Launch(std::string(kIntoTheNight) + R"(clock 265
wait 7
idle
swipe down cell_body
idle
tap door_motel_right
idle
tap door_room_barn
idle
state
swipe left
idle
wait 1.2
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1]["scene"], "room_barn");
  EXPECT_EQ(s[2]["back"], true);
  long code = -1;
  for (const json& m : r.Events("message"))
    if (m["id"] == "helpcode") code = m["frame"].get<long>();
  EXPECT_GT(code, s[1]["frame"].get<long>()) << "not while facing the front";
  EXPECT_LT(code, s[2]["frame"].get<long>());
}

// Night 1 as a player meets it: the alarm of 1:15, walked to through the
// doors and cleared by holding the hatch shut; the telephone answered; later
// chores left undone lose the night at 6:00.
TEST_F(NightPlayedTest, NightOneAsAPlayerPlaysIt) {
  Night r = Launch(std::string(kIntoTheNight) + R"(clock 70
wait 8
# the alarm hint has brought the phone up
idle
swipe down cell_body
idle
tap door_room_1
idle
swipe left
idle
# so has the fix hint, on facing the hatch
wait 1.5
idle
swipe down cell_body
idle
state
hold luk 2.5
wait 1
state
swipe right
idle
tap door_motel_center
idle
tap door_room_2
idle
state
# the telephone's call is due by 2:30; it rings on the back wall
clock 150
wait 1.5
state
swipe left
idle
tap trubka
frames 2
state
clock 300
wait 2
clock 360
# the time-up bear lunges before the failure screen
wait 16
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 7u);

  // In room_1 facing the hatch, its alarm raised and lit by the flashlight.
  EXPECT_EQ(s[1]["scene"], "room_1");
  EXPECT_EQ(s[1]["back"], true);
  EXPECT_EQ(s[1]["dark"], false);
  EXPECT_EQ(s[1]["alarms"], json::array({"room_1"}));
  // Held shut, the hatch ends the alarm (it has no code).
  EXPECT_EQ(s[2]["alarms"], json::array());
  std::vector<json> alarms = r.Events("alarm");
  ASSERT_GE(alarms.size(), 2u);
  EXPECT_EQ(alarms[0]["room"], "room_1");
  EXPECT_EQ(alarms[0]["on"], true);
  EXPECT_EQ(alarms[1]["room"], "room_1");
  EXPECT_EQ(alarms[1]["on"], false);
  bool fixed = false;
  for (const json& snd : r.Events("sound")) fixed = fixed || snd["name"] == "fix";
  EXPECT_TRUE(fixed);

  // Through the yard into room_2.
  EXPECT_EQ(s[3]["scene"], "room_2");

  // The call rings room_2's telephone with its chart full; the player turns
  // to it and answers.
  EXPECT_EQ(s[4]["events"][1]["who"], "call");
  EXPECT_EQ(s[4]["events"][1]["happened"], true);
  EXPECT_GE(s[4]["appliances"]["trubka"].get<double>(), 18);
  long rang = -1, hung = -1;
  for (const json& snd : r.Events("sound")) {
    long frame = snd["frame"].get<long>();
    if (snd["name"] == "phone" && rang < 0 && frame > s[3]["frame"].get<long>()) rang = frame;
    if (snd["name"] == "hangup" && hung < 0) hung = frame;
  }
  EXPECT_GT(rang, s[3]["frame"].get<long>()) << "it rings";
  EXPECT_LE(rang, s[4]["frame"].get<long>());
  EXPECT_GT(hung, s[4]["frame"].get<long>()) << "answered with a tap";
  EXPECT_LT(s[5]["appliances"]["trubka"].get<double>(), 1) << "its count starts again";

  // The club's bear and the barn's alarm came while the player stayed in
  // room_2: two alarms stand at 6:00.
  EXPECT_EQ(s[6]["scene"], "screen_failed");
  EXPECT_EQ(s[6]["fail"], 1);
  std::vector<json> end = r.Events("end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["result"], "fail");
  EXPECT_EQ(end[0]["reason"], 1);
}

TEST_F(NightPlayedTest, AnAlarmLeftRaisedLosesTheNightAtSix) {
  Night r = Launch(std::string(kIntoTheNight) + R"(clock 70
wait 7
clock 360
# the time-up bear lunges before the failure screen
wait 16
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
# the time-up bear lunges before the failure screen
wait 16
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
