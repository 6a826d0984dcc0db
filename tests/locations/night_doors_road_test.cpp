// Doors as a player walks through them on the shipped content: the built
// binary runs a headless script from the menu into the yard, into a room and
// out again, and the trace tells what was shown and heard on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class NightDoorsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_doors_road_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // One launch over this test's preference folder, which starts from prefs.
  testing_support::BinaryRun Launch(const std::string& prefs, const std::string& script) {
    std::ofstream(dir / "data" / "prefs.json") << prefs;
    return testing_support::RunBinary(dir,
                                      {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "5",
                                       "--size", "1600x900", "--data", (dir / "data").string()},
                                      script);
  }

  fs::path dir;
};

std::vector<json> States(const testing_support::BinaryRun& r) {
  std::vector<json> out;
  for (const json& j : r.trace)
    if (j.is_object() && j["ev"] == "state") out.push_back(j);
  return out;
}

// From the menu's story door through the letter into the yard.
constexpr const char* kIntoTheYard = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
)";

// What happened between two state lines, as "scene NAME" and "sound NAME".
std::vector<std::vector<std::string>> Legs(const std::vector<json>& trace) {
  std::vector<std::vector<std::string>> legs(1);
  for (const json& j : trace) {
    if (!j.is_object()) continue;
    if (j["ev"] == "state") legs.emplace_back();
    if (j["ev"] == "scene") legs.back().push_back("scene " + j["name"].get<std::string>());
    if (j["ev"] == "sound" && j["name"] != "whoosh" && j["name"] != "paper")
      legs.back().push_back("sound " + j["name"].get<std::string>());
  }
  return legs;
}

bool Holds(const std::vector<std::string>& leg, const std::string& item) {
  return std::find(leg.begin(), leg.end(), item) != leg.end();
}

TEST_F(NightDoorsRoadTest, FromTheYardIntoARoomAndBackThroughItsDoors) {
  const std::string script = std::string(kIntoTheYard) + R"(state
tap door_room_1
idle
state
lights off
tap door_motel_center
frames 40
state
lights on
tap door_motel_center
idle
state
tap door_motel_left
idle
state
)";
  testing_support::BinaryRun r =
      testing_support::RunBinary(dir,
                                 {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "5",
                                  "--size", "1600x900", "--data", (dir / "data").string()},
                                 script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> states;
  for (const json& j : r.trace)
    if (j.is_object() && j["ev"] == "state") states.push_back(j);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states[0]["scene"], "motel_center");
  EXPECT_EQ(states[1]["scene"], "room_1");
  EXPECT_EQ(states[1]["back"], false);
  // In the dark the door is not found.
  EXPECT_EQ(states[2]["scene"], "room_1");
  EXPECT_EQ(states[2]["dark"], true);
  EXPECT_EQ(states[3]["scene"], "motel_center");
  EXPECT_EQ(states[4]["scene"], "motel_left");

  std::vector<std::vector<std::string>> legs = Legs(r.trace);
  ASSERT_EQ(legs.size(), 6u);
  // Into the room: a door's lock, then the room.
  EXPECT_EQ(legs[1].front(), "sound lock");
  EXPECT_TRUE(Holds(legs[1], "scene room_1"));
  // The dark: nothing from the door, no scene shown.
  EXPECT_FALSE(Holds(legs[2], "sound lock"));
  EXPECT_FALSE(Holds(legs[2], "sound steps"));
  for (const std::string& item : legs[2]) EXPECT_NE(item.rfind("scene ", 0), 0u) << item;
  // Out again, and along the yard on foot.
  EXPECT_TRUE(Holds(legs[3], "sound lock"));
  EXPECT_TRUE(Holds(legs[3], "scene motel_center"));
  EXPECT_TRUE(Holds(legs[4], "sound steps"));
  EXPECT_FALSE(Holds(legs[4], "sound lock"));
  EXPECT_TRUE(Holds(legs[4], "scene motel_left"));
}

// Night 3 opens the forest and the hut and lays a way of four turns; the
// same seed and the same taps before the night lay the same way, so a first
// launch reads it and a second one walks it.
TEST_F(NightDoorsRoadTest, OnNightThreeTheForestsWayLeadsPastTheHutToTheClearing) {
  const std::string prefs = R"({"level": 3, "survival": 1, "survivalfirst": 1})";
  testing_support::BinaryRun first = Launch(prefs, std::string(kIntoTheYard) + "state\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(States(first).size(), 1u);
  const std::string way = States(first)[0]["fmap"];
  ASSERT_EQ(way.size(), 4u);
  auto turn = [](char c) {
    return std::string(c == 'f' ? "tap door_forest_forward" : "tap door_forest_back") + "\nidle\n";
  };
  std::string script = std::string(kIntoTheYard) + R"(state
# room_1 is closed on night 3
tap door_room_1
frames 5
state
tapxy 0.5 0.5
frames 2
swipe left
idle
tap door_motel_polyana
idle
swipe left
idle
tap door_room_prohod
idle
state
)";
  script += turn(way[0]) + turn(way[1]) + "state\n";
  script += "tap door_room_izba\nidle\nstate\ntap door_room_prohod\nidle\nstate\n";
  script += turn(way[0] == 'f' ? 'b' : 'f') + "state\n";
  for (char c : way) script += turn(c);
  script += "state\n";
  testing_support::BinaryRun r = Launch(prefs, script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = States(r);
  ASSERT_EQ(s.size(), 8u);
  for (const json& j : s) EXPECT_EQ(j["fmap"], way);
  const std::vector<std::pair<std::string, std::string>> where = {{"motel_center", ""},
                                                                  {"motel_center", ""},
                                                                  {"room_prohod", ""},
                                                                  {"room_prohod", way.substr(0, 2)},
                                                                  {"room_izba", way.substr(0, 2)},
                                                                  {"room_prohod", ""},
                                                                  {"room_prohod", ""},
                                                                  {"motel_polyana", way}};
  for (std::size_t i = 0; i < where.size(); ++i) {
    EXPECT_EQ(s[i]["scene"], where[i].first) << "state " << i;
    EXPECT_EQ(s[i]["ftrack"], where[i].second) << "state " << i;
  }

  std::vector<std::vector<std::string>> legs = Legs(r.trace);
  ASSERT_EQ(legs.size(), 9u);
  // The closed room: its door's refusal and no walk.
  EXPECT_EQ(legs[1], std::vector<std::string>{"sound locked"});
  // The hut shows on arriving halfway, after the second turn's steps.
  const std::vector<std::string>& half = legs[3];
  auto snd2 = std::find(half.begin(), half.end(), "sound snd2");
  ASSERT_NE(snd2, half.end());
  EXPECT_EQ(std::count(half.begin(), snd2, "sound steps"), 2);
  EXPECT_EQ(std::count(half.begin(), half.end(), "sound snd2"), 1);
  EXPECT_FALSE(Holds(half, "sound evil"));
  // Into the hut and out: the way starts again.
  EXPECT_TRUE(Holds(legs[4], "scene room_izba"));
  EXPECT_FALSE(Holds(legs[5], "sound snd2"));
  // The wrong turn.
  EXPECT_TRUE(Holds(legs[6], "sound evil"));
  // The whole way: past the hut again and out into the clearing.
  EXPECT_FALSE(Holds(legs[7], "sound evil"));
  EXPECT_TRUE(Holds(legs[7], "sound snd2"));
  std::vector<std::string> scenes;
  for (const std::string& item : legs[7])
    if (item.rfind("scene ", 0) == 0) scenes.push_back(item);
  EXPECT_EQ(scenes, (std::vector<std::string>{"scene room_prohod", "scene room_prohod", "scene room_prohod",
                                              "scene motel_polyana"}));
  // The forest is walked on foot; no door of a room is on the way.
  for (std::size_t i = 2; i < legs.size(); ++i)
    for (const std::string& item : legs[i]) EXPECT_NE(item, "sound lock") << "leg " << i;
}

}  // namespace
