// Doors as a player walks through them on the shipped content: the built
// binary runs a headless script from the menu into the yard, into a room and
// out again, and the trace tells what was shown and heard on the way.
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

class NightDoorsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_doors_road_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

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
  const std::string script = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
state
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

}  // namespace
