// Flings through the built binary at the frame rates phones draw at, from a
// struggling 10 a second to 144: the driver's swipe reports the finger's
// movements 120 times a second whatever the frame rate, as a touch screen does.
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

class GestureFps : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("nw_gesture_fps_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Night 2 open: the menu turns (and no hint of survival takes the first tap).
    std::ofstream(dir / "data" / "prefs.json") << R"({"level": 2})";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_P(GestureFps, FlingsTurnTheMenuAndSlideThePhoneAtAnyFrameRate) {
  const std::string script = R"(skip
idle
swipe left
idle
state
swipe right
idle
state
tap dver_play
idle
wait 3
tap ambience
idle
swipe up label_cell_time
idle
state
swipe down cell_body
idle
state
)";
  auto r = testing_support::RunBinary(
      dir,
      {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "3", "--size", "1600x900", "--fps",
       std::to_string(GetParam()), "--data", (dir / "data").string()},
      script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s;
  for (const json& j : r.trace)
    if (j.is_object() && j["ev"] == "state") s.push_back(j);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0]["back"], true) << "a fling left did not turn the menu";
  EXPECT_EQ(s[1]["back"], false) << "a fling right did not turn it back";
  EXPECT_EQ(s[2]["scene"], "motel_center");
  EXPECT_EQ(s[2]["phone_up"], true) << "a fling up did not raise the phone";
  EXPECT_EQ(s[3]["phone_up"], false) << "a fling down did not lower the phone";
}

INSTANTIATE_TEST_SUITE_P(Rates, GestureFps, ::testing::Values(10, 30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::to_string(p.param) + "fps";
                         });

}  // namespace
