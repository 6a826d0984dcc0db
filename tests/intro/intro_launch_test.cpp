// Which scene the application opens, and the headless driver's way past the
// intro, on small resource folders written by the test: the game binary runs
// as scripts and tools outside the repository run it.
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

// Each test lays out a small resource folder, runs the real game binary on it in headless mode
// with a script of driver commands, and judges the run by its trace. SetUp makes the empty
// folders, WriteScene decides which scenes exist, Run starts the process, and Events picks the
// trace records of one kind in the order they were written. The scenes must be on disk before Run,
// because the process learns of them only through the folder it is given.
class IntroLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_intro_launch_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name is unique to this process and test, so tests running side by side keep apart;
    // clearing it first matters when an earlier process with the same id left files behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "Scenes");
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  void WriteScene(const std::string& name) {
    json camera = {{"name", "camera"},
                   {"pos", {0, 0, -6.2354}},
                   {"components", {{{"type", "Camera"}, {"fov", 60}, {"target", true}}}}};
    std::ofstream(dir / "assets" / "Scenes" / (name + ".json"))
        << json{{"name", name}, {"children", {camera}}}.dump();
  }
  testing_support::BinaryRun Run(const std::string& script) {
    return testing_support::RunBinary(
        dir, {"--headless", "--assets", (dir / "assets").string(), "--data", (dir / "data").string()},
        script);
  }
  static std::vector<json> Events(const testing_support::BinaryRun& r, const std::string& ev) {
    std::vector<json> out;
    // The empty default lets a record without an "ev" entry be passed over instead of throwing.
    for (const json& j : r.trace)
      if (j.value("ev", "") == ev) out.push_back(j);
    return out;
  }

  fs::path dir;
};

TEST_F(IntroLaunchTest, OpensTheIntroWhenTheResourceFolderHoldsOne) {
  WriteScene("Intro");
  WriteScene("Level");
  auto r = Run("frames 2\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto loads = Events(r, "load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["scene"], "Intro");
  // Frame 0 means the scene was chosen and loaded before any frame ran.
  EXPECT_EQ(loads[0]["frame"], 0);
}

TEST_F(IntroLaunchTest, OpensTheLevelWithoutAnIntro) {
  WriteScene("Level");
  auto r = Run("skip\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto loads = Events(r, "load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["scene"], "Level");
  // Nothing to leave: skip runs no frame.
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["frame"], 1);
}

TEST_F(IntroLaunchTest, SkipLoadsTheLevelAtOnceAndRunsItsFirstFrame) {
  WriteScene("Intro");
  WriteScene("Level");
  // The first skip moves the run from frame 1 to frame 2; the second must leave it there.
  auto r = Run("skip\nstate\nskip\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto loads = Events(r, "load");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]["scene"], "Intro");
  EXPECT_EQ(loads[1]["scene"], "Level");
  // The level loads between the first frame and the second, which starts it.
  EXPECT_EQ(loads[1]["frame"], 1);
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["frame"], 2);
  EXPECT_EQ(states[1]["frame"], 2) << "a second skip, in the level, does nothing";
}

}  // namespace
