// Draw calls of the shipped game's busiest frames, through the built binary
// with its draw lists (the null renderer counts calls as the GL batcher
// makes them): a bear in a lit room, the map, and the security cameras'
// views, each a world scene drawn under the whole overlay.
// The budget is 20 calls a frame; each frame is held a call above what the
// batching gives it now (8, 9, 11 and 9, where the draw lists' own order took
// 11, 11, 18 and 17), so a change that splits the batches again shows here
// first.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

using nlohmann::json;

class BusyFrames : public testing_support::ShippedGameRun {
 protected:
  // Night 1 drawn at a phone's shape; each drawcalls line with the state line
  // before it.
  std::vector<std::pair<json, json>> Frames(const std::string& script) {
    std::ofstream(dir / "data" / "prefs.json") << R"({"level": 1})";
    testing_support::BinaryRun r =
        testing_support::RunBinary(dir,
                                   {"--headless", "--assets", NW_ASSETS_DIR, "--seed", "7", "--size",
                                    "1920x1080", "--data", (dir / "data").string()},
                                   std::string(kIntoTheNight) + script);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::vector<std::pair<json, json>> frames;
    json state;
    for (const json& j : r.trace) {
      if (!j.is_object()) continue;
      if (j.value("ev", "") == "state") state = j;
      if (j.value("ev", "") == "drawcalls") frames.push_back({state, j});
    }
    return frames;
  }
  static constexpr const char* kIntoTheNight =
      "skip\nidle\ntap dver_play\nidle\nwait 3\ntap ambience\nidle\n";
};

TEST_F(BusyFrames, StayWithinTheirDrawCalls) {
  struct Frame {
    const char* name;
    bool (*reached)(const json& state);
    int held;  // at most this many calls
  };
  // The club's bear at its first sight at 3:03, in the lit club.
  const std::string club = R"(clock 183
wait 3
tap door_motel_right
idle
tap door_room_club
idle
swipe left
idle
hold luk 2.5
wait 0.5
state
drawcalls
)";
  // The map from the yard, a camera on the side yard, back, and one on the club.
  const std::string cameras = R"(swipe up label_cell_time
idle
tap open_map
frames 2
idle
state
drawcalls
tap camera_motel_left
frames 3
idle
wait 0.5
state
drawcalls
tap cam_close
idle
swipe up label_cell_time
idle
tap open_map
frames 2
idle
tap camera_room_club
frames 3
idle
wait 0.5
state
drawcalls
)";
  const Frame clubFrames[] = {
      {"the club's bear",
       [](const json& s) {
         return s["scene"] == "room_club" && !s["bears"].empty() && s["bears"][0].value("visible", false);
       },
       9},
  };
  const Frame cameraFrames[] = {
      {"the map", [](const json& s) { return s.value("inmap", false) && s["viewer"].is_null(); }, 10},
      {"the side yard's camera", [](const json& s) { return s["viewer"] == "motel_left"; }, 12},
      {"the club's camera", [](const json& s) { return s["viewer"] == "room_club"; }, 10},
  };
  struct Run {
    const std::string& script;
    const Frame* frames;
    std::size_t count;
  };
  for (const Run& run :
       {Run{club, clubFrames, std::size(clubFrames)}, Run{cameras, cameraFrames, std::size(cameraFrames)}}) {
    std::vector<std::pair<json, json>> got = Frames(run.script);
    ASSERT_EQ(got.size(), run.count);
    for (std::size_t i = 0; i < run.count; ++i) {
      const Frame& f = run.frames[i];
      SCOPED_TRACE(f.name);
      const auto& [state, calls] = got[i];
      ASSERT_TRUE(f.reached(state)) << state.dump();
      EXPECT_LE(calls.value("calls", 99), 20) << "over the budget";
      EXPECT_LE(calls.value("calls", 99), f.held);
    }
  }
}

}  // namespace
