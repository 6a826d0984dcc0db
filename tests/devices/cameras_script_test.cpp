// The map and the security cameras as a player reaches them on the shipped
// content: the built binary runs headless scripts, and the trace tells what
// was heard and seen and where the player stood.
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

struct Traced : testing_support::BinaryRun {
  std::vector<json> Events(const std::string& ev) const {
    std::vector<json> out;
    for (const json& j : trace)
      if (j.is_object() && j["ev"] == ev) out.push_back(j);
    return out;
  }
  // Frame of the first sound of that name, or -1.
  long Sound(const std::string& name) const {
    for (const json& j : Events("sound"))
      if (j["name"] == name) return j["frame"].get<long>();
    return -1;
  }
};

class CamerasScriptTest : public testing_support::ShippedGameRun {
 protected:
  Traced Launch(const std::string& script) { return {ShippedGameRun::Launch(script, 5)}; }
};

// Into the yard of the first night, turned to its back, with the phone up.
constexpr const char* kIntoTheYard = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
swipe left
idle
tap label_cell_time
idle
)";

TEST_F(CamerasScriptTest, ACameraFromTheMapAndBackToTheSameSide) {
  Traced r = Launch(std::string(kIntoTheYard) + R"(tap open_map
frames 2
state
tap camera_room_1
frames 3
state
wait 2
tap cam_close
idle
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> states = r.Events("state");
  ASSERT_EQ(states.size(), 3u);
  const json& map = states[0];
  EXPECT_EQ(map["map"], true);
  EXPECT_EQ(map["inmap"], true);
  EXPECT_EQ(map["viewer"], nullptr);
  EXPECT_EQ(map["scene"], "motel_center");
  EXPECT_EQ(map["back"], true);
  const json& watching = states[1];
  EXPECT_EQ(watching["map"], false);
  EXPECT_EQ(watching["viewer"], "room_1");
  EXPECT_EQ(watching["night_look"], true);
  EXPECT_EQ(watching["scene"], "motel_center") << "the player stays where they are";
  const json& back = states[2];
  EXPECT_EQ(back["viewer"], nullptr);
  EXPECT_EQ(back["inmap"], false);
  EXPECT_EQ(back["night_look"], false);

  long camin = r.Sound("camin"), camout = r.Sound("camout");
  ASSERT_GT(camin, 0);
  ASSERT_GT(camout, camin);
  std::vector<json> cameras = r.Events("camera");
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[0]["scene"], "room_1");
  EXPECT_EQ(cameras[0]["open"], true);
  EXPECT_EQ(cameras[1]["open"], false);
  // The scene line after the close shows the yard on the side it was left on.
  std::vector<json> scenes = r.Events("scene");
  ASSERT_FALSE(scenes.empty());
  const json& last = scenes.back();
  EXPECT_GE(last["frame"].get<long>(), camout);
  EXPECT_EQ(last["name"], "motel_center");
  EXPECT_EQ(last["back"], true);
}

// The first night keeps room 3 closed: its camera is tappable on the map but
// shows nothing, and the map stays.
TEST_F(CamerasScriptTest, AClosedRoomsCameraDoesNothing) {
  Traced r = Launch(std::string(kIntoTheYard) + R"(tap open_map
frames 2
tap camera_room_3
frames 3
state
tap map_exit
idle
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> states = r.Events("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["map"], true);
  EXPECT_EQ(states[0]["viewer"], nullptr);
  EXPECT_EQ(states[0]["night_look"], false);
  EXPECT_EQ(r.Sound("camin"), -1);
  EXPECT_TRUE(r.Events("camera").empty());
  EXPECT_EQ(states[1]["map"], false);
  EXPECT_EQ(states[1]["scene"], "motel_center");
  EXPECT_EQ(states[1]["back"], true);
}

// 6:00 comes while a camera is open: the result screen shows with the
// viewer, the map and the night-vision look put away.
TEST_F(CamerasScriptTest, TheNightEndsWithACameraOpen) {
  Traced r = Launch(std::string(kIntoTheYard) + R"(tap open_map
frames 2
tap camera_motel_left
frames 3
clock 359.5
# a lost night ends after the time-up bear's lunge
wait 17
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> states = r.Events("state");
  ASSERT_EQ(states.size(), 1u);
  const json& s = states[0];
  EXPECT_EQ(s["ended"], true);
  // Won, or lost to an alarm the clock's jump let the night raise.
  EXPECT_TRUE(s["scene"] == "screen_win" || s["scene"] == "screen_failed") << s["scene"];
  EXPECT_EQ(s["viewer"], nullptr);
  EXPECT_EQ(s["map"], false);
  EXPECT_EQ(s["inmap"], false);
  EXPECT_EQ(s["night_look"], false);
  std::vector<json> cameras = r.Events("camera");
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[1]["open"], false);
  std::vector<json> ends = r.Events("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_GT(ends[0]["frame"].get<long>(), cameras[1]["frame"].get<long>())
      << "the camera is put away before the result shows";
}

}  // namespace
