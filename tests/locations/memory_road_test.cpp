// Memory through a whole night that visits every location, on the shipped
// game run through the binary with the null renderer (which counts texture
// bytes as the GL renderer does): night 7 opens every room, and the walk
// goes through each door of the yard, each room, the toy train, the forest
// passage with its hut and out to the clearing, the map and a camera, to
// 6:00. Heap and textures together stay within what a phone's browser
// allows at every step, although all the backdrops seen would take far more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kMB = 1 << 20;
constexpr double kBudget = 150 * kMB;

class MemoryRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_memory_road_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Night 7 from a first launch: every room open.
  testing_support::BinaryRun Launch(const std::string& script) {
    std::ofstream(dir / "data" / "prefs.json") << R"({"level": 7, "survival": 1, "survivalfirst": 1})";
    return testing_support::RunBinary(dir,
                                      {"--headless", "--assets", NW_ASSETS_DIR, "--seed", "5", "--size",
                                       "1600x900", "--data", (dir / "data").string()},
                                      script);
  }

  fs::path dir;
};

// From the menu's story door through the letter into the yard.
constexpr const char* kIntoTheYard = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
state
)";

// Every location but the forest's, each room lit so that its door is found.
constexpr const char* kYardAndRooms = R"(tap door_room_1
idle
lights on
state
tap door_motel_center
idle
tap door_room_2
idle
lights on
state
tap door_motel_center
idle
swipe left
idle
tap door_room_3
idle
lights on
state
tap door_motel_center
idle
tap door_room_4
idle
lights on
state
tap door_motel_center
idle
swipe left
idle
tap door_motel_left
idle
state
tap door_room_storage
idle
lights on
state
tap door_motel_left
idle
tap door_room_guard
idle
lights on
state
tap door_motel_left
idle
swipe left
idle
tap door_room_toilet
idle
lights on
state
tap door_motel_left
idle
tap door_motel_center
idle
swipe left
idle
tap door_motel_right
idle
state
tap door_room_club
idle
lights on
state
tap door_motel_right
idle
tap door_room_barn
idle
lights on
state
tap door_motel_right
idle
swipe left
idle
tap door_motel_center
idle
state
tap door_motel_polyana
idle
state
swipe left
idle
tap door_room_prohod
idle
state
)";

std::string Turns(const std::string& way) {
  std::string s;
  for (char c : way)
    s += std::string(c == 'f' ? "tap door_forest_forward" : "tap door_forest_back") + "\nidle\n";
  return s;
}

TEST_F(MemoryRoadTest, AWholeNightThroughEveryLocationStaysWithinAPhonesMemory) {
  // The same seed and taps lay the same way through the forest: read it first.
  testing_support::BinaryRun first = Launch(std::string(kIntoTheYard));
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  std::vector<json> yard = testing_support::EventsOf(first, "state");
  ASSERT_EQ(yard.size(), 1u);
  const std::string way = yard[0].value("fmap", "");
  ASSERT_GE(way.size(), 3u) << "a way with the hut halfway";

  std::string script = std::string(kIntoTheYard) + kYardAndRooms;
  // Half the way, into the hut and out, then the whole way to the clearing.
  script += Turns(way.substr(0, way.size() / 2)) + "state\ntap door_room_izba\nidle\nstate\n";
  script += "tap door_room_prohod\nidle\n" + Turns(way) + "state\n";
  // Back to the yard, a camera from the map, room 2's toy train, and 6:00.
  script += R"(swipe left
idle
tap door_motel_center
idle
tap label_cell_time
idle
tap open_map
frames 2
state
tap camera_room_3
wait 2
state
tap cam_close
idle
state
swipe left
idle
tap door_room_2
idle
lights on
tap door_toy_train
idle
state
clock 359
wait 20
state
)";
  testing_support::BinaryRun r = Launch(script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;

  std::set<std::string> seen;
  double most = 0;
  for (const json& s : testing_support::EventsOf(r, "state")) {
    const std::string where =
        s.value("viewer", json()).is_string() ? s["viewer"].get<std::string>() : s.value("scene", "");
    seen.insert(where);
    ASSERT_TRUE(s.contains("texture_bytes") && s.contains("picture_bytes")) << s.dump();
    const double textures = s["texture_bytes"].get<double>();
    EXPECT_GT(textures, 0) << where << ": the null renderer counts what it draws";
    // Decoded pixels are a part of the heap; where the C library tells the
    // whole heap, that is held to the budget too.
    double heap = s["picture_bytes"].get<double>();
    if (s.contains("heap_bytes")) heap = std::max(heap, s["heap_bytes"].get<double>());
    EXPECT_LT(heap + textures, kBudget)
        << where << ": " << heap / kMB << " MB heap, " << textures / kMB << " MB textures";
    most = std::max(most, textures);
  }
  for (const char* place : {"motel_center", "motel_left", "motel_right", "motel_polyana", "room_1", "room_2",
                            "room_3", "room_4", "room_storage", "room_guard", "room_toilet", "room_club",
                            "room_barn", "room_prohod", "room_izba", "toy_train"})
    EXPECT_TRUE(seen.count(place)) << place << " was not visited";
  EXPECT_EQ(testing_support::EventsOf(r, "end").size(), 1u) << "the night ends";
  // Each location's backdrops alone are 6.5 MB a side: the ones seen would
  // hold more than 150 MB of texture if none were let go.
  EXPECT_LT(most, 100 * kMB);
  for (const json& l : testing_support::EventsOf(r, "log"))
    EXPECT_EQ(l.value("msg", "").find("not found"), std::string::npos) << l.dump();
}

}  // namespace
