// Seeded random play of the shipped game through the built binary: taps and
// holds on whatever is tappable, taps anywhere and flings, on 4:3, 16:9 and
// 21:9 screens at 30, 60 and 90 frames a second, from a first launch and
// with the story and survival open. A
// run must end without a crash or a sanitizer report, without a fault of the
// soak's watch (input off or a turn or fade for more than 20 s, taps that
// nothing answers, progress going back), and the next launch must find the
// progress the run wrote. Every fault comes with a replay; a failed run's
// folder is kept and named.
//
// Each run plays NW_SOAK_SECONDS of game time (60 by default, so every test
// run soaks briefly); NW_SOAK_SEEDS runs each case with that many seeds (1).
// The hour of README's table: NW_SOAK_SECONDS=400 NW_SOAK_SEEDS=3 on the sanitizer build.
#include "app/soak.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::BinaryRun;
using testing_support::EventsOf;

double SoakSeconds() {
  const char* v = std::getenv("NW_SOAK_SECONDS");
  return v ? std::max(1.0, std::atof(v)) : 60;
}
int SoakSeeds() {
  const char* v = std::getenv("NW_SOAK_SEEDS");
  return v ? std::max(1, std::atoi(v)) : 1;
}

struct SoakCase {
  const char* name;
  const char* size;
  int fps;
  int seed;
  const char* prefs;  // at launch, or null for a first launch
};

class Soak : public ::testing::TestWithParam<SoakCase> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_soak_" + std::to_string(getpid()) + "_" + GetParam().name);
    fs::remove_all(dir);
  }
  void TearDown() override {
    if (HasFailure())
      std::printf("soak: the failed run's folder is kept: %s\n", dir.c_str());
    else
      fs::remove_all(dir);
  }
  fs::path dir;
};

// The sanitizers' reports, as they start.
bool SanitizerReport(const std::string& err) {
  for (const char* s : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"})
    if (err.find(s) != std::string::npos) return true;
  return false;
}

TEST_P(Soak, RandomPlayFindsNoFault) {
  const SoakCase& c = GetParam();
  for (int k = 0; k < SoakSeeds(); ++k) {
    const int seed = c.seed + 100 * k;
    fs::path run = dir / ("seed_" + std::to_string(seed));
    fs::create_directories(run / "data");
    if (c.prefs) std::ofstream(run / "data" / "prefs.json") << c.prefs;
    fs::path replay = run / "soak.jsonl";
    char script[64];
    std::snprintf(script, sizeof script, "skip\nsoak %g\n", SoakSeconds());
    BinaryRun r =
        testing_support::RunBinary(run,
                                   {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed",
                                    std::to_string(seed), "--fps", std::to_string(c.fps), "--size", c.size,
                                    "--data", (run / "data").string(), "--record", replay.string()},
                                   std::string(script));
    // A crash or a sanitizer report: the recording, cut short where it
    // happened, is its replay.
    ASSERT_EQ(r.exitCode, 0) << "seed " << seed << "; replay " << replay << "\n" << r.errors;
    ASSERT_FALSE(SanitizerReport(r.errors)) << "seed " << seed << "; replay " << replay << "\n" << r.errors;
    for (const json& f : EventsOf(r, "fault")) ADD_FAILURE() << "seed " << seed << ": " << f.dump();
    std::vector<json> summary = EventsOf(r, "soak");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_GT(summary[0]["actions"].get<int>(), int(SoakSeconds() / 4));
    EXPECT_GE(summary[0]["scenes"].size(), 2u) << "the play went somewhere";
    std::string scenes;
    for (const json& n : summary[0]["scenes"]) scenes += " " + n.get<std::string>();
    std::printf("soak %s seed %d: %d actions, %zu nights ended, scenes:%s\n", c.name, seed,
                summary[0]["actions"].get<int>(), EventsOf(r, "end").size(), scenes.c_str());

    // The progress written is the progress the next launch finds.
    int level = 1, date = 1;
    if (c.prefs) {
      json p = json::parse(c.prefs);
      level = p.value("level", 1);
      date = p.value("date", 1);
    }
    for (const json& p : EventsOf(r, "pref")) {
      if (p["key"] == "level") level = std::max(level, p["value"].get<int>());
      if (p["key"] == "date") date = std::max(date, p["value"].get<int>());
    }
    BinaryRun next = testing_support::RunBinary(
        run, {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--data", (run / "data").string()},
        std::string("skip\nidle\nstate\n"));
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    std::vector<json> states = EventsOf(next, "state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_GE(states[0]["level"].get<int>(), std::min(level, 7)) << "seed " << seed;
    EXPECT_GE(states[0]["date"].get<int>(), date) << "seed " << seed;
    EXPECT_TRUE(EventsOf(next, "fault").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Soak,
    ::testing::Values(SoakCase{"first_launch_4x3", "1024x768", 30, 1, nullptr},
                      SoakCase{"story_open_16x9", "1600x900", 60, 2,
                               R"({"level": 7, "survival": 1, "survivalfirst": 1})"},
                      SoakCase{"survival_21x9", "2520x1080", 90, 3,
                               R"({"level": 7, "survival": 1, "survivalfirst": 1, "date": 20})"}),
    [](const auto& p) { return std::string(p.param.name); });

// A scene whose tappable nodes do nothing: the watch calls that a fault and
// writes its replay, and the replay plays back to the same trace up to it.
TEST(SoakFault, TapsNothingAnswersAreAFaultWithAReplay) {
  fs::path dir = fs::temp_directory_path() / ("nw_soak_fault_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  BinaryRun r = testing_support::RunBinary(
      dir,
      {"--headless", "--no-draw", "--assets", std::string(NW_TEST_DATA) + "/pickscene", "--seed", "1",
       "--record", (dir / "soak.jsonl").string()},
      std::string("lens -1\nshow testroom\nsoak 30\n"));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> faults = EventsOf(r, "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["kind"], "unanswered");
  fs::path replay = faults[0]["replay"].get<std::string>();
  EXPECT_EQ(replay, dir / "soak.fault-1.jsonl");

  fs::path trace = dir / "replayed.jsonl";
  BinaryRun again = testing_support::RunBinaryWith(
      dir,
      {"--headless", "--no-draw", "--assets", std::string(NW_TEST_DATA) + "/pickscene", "--replay",
       replay.string(), "--trace", trace.string()},
      trace);
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  std::size_t upTo = 0;
  while (r.trace[upTo]["ev"] != "fault") ++upTo;
  ASSERT_GE(again.trace.size(), upTo);
  for (std::size_t i = 0; i < upTo; ++i) EXPECT_EQ(again.trace[i], r.trace[i]) << i;
  fs::remove_all(dir);
}

// The watch on its own, fed states and events as the driver feeds it.
struct Feed {
  app::SoakWatch watch;
  double t = 0;
  json state = {{"scene", "room_1"}, {"back", false},    {"clock", 0.0}, {"nocontrol", false},
                {"inflip", false},   {"inblack", false}, {"level", 2},   {"date", 1}};
  // Runs frames at 60 a second for `seconds`, the clock running.
  std::vector<app::SoakFault> Run(double seconds) {
    std::vector<app::SoakFault> out;
    for (double end = t + seconds; t < end; t += 1.0 / 60) {
      state["clock"] = state["clock"].get<double>() + 1.0 / 60;
      watch.Frame(t, state);
      for (auto& f : watch.Take()) out.push_back(f);
    }
    return out;
  }
};

TEST(SoakWatch, InputSwitchedOffTooLongIsStuckButTheTimeUpIsNot) {
  for (const char* flag : {"nocontrol", "inflip", "inblack"}) {
    Feed f;
    f.Run(1);
    f.state[flag] = true;
    EXPECT_TRUE(f.Run(15).empty()) << flag << ": as long as the time-up sequence";
    f.state[flag] = false;
    f.Run(1);
    f.state[flag] = true;
    EXPECT_TRUE(f.Run(19.5).empty()) << flag;
    std::vector<app::SoakFault> faults = f.Run(1);
    ASSERT_EQ(faults.size(), 1u) << flag;
    EXPECT_EQ(faults[0].kind, "stuck");
    EXPECT_NE(faults[0].detail.find(flag), std::string::npos);
    EXPECT_TRUE(f.Run(30).empty()) << "told once";
  }
}

TEST(SoakWatch, TapsAreAnsweredByAnythingTheGameShowsOrPlays) {
  // Every few seconds a tap that nothing answers: a fault once 20 s have gone by.
  Feed quiet;
  std::vector<app::SoakFault> faults;
  for (int i = 0; i < 8; ++i) {
    quiet.watch.Tapped(quiet.t, "lamp");
    for (auto& x : quiet.Run(3)) faults.push_back(x);
  }
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].kind, "unanswered");
  EXPECT_NE(faults[0].detail.find("lamp"), std::string::npos);

  // The same taps, each answered: by a sound, by the state (the phone up), by
  // a scene; the clock alone answers nothing.
  Feed answered;
  for (int i = 0; i < 8; ++i) {
    answered.watch.Tapped(answered.t, "door");
    answered.Run(0.5);
    if (i % 3 == 0) answered.watch.Event(answered.t, "sound", {{"name", "click"}});
    if (i % 3 == 1) answered.state["phone_up"] = i % 2 == 0;
    if (i % 3 == 2) answered.watch.Event(answered.t, "scene", {{"name", "room_2"}, {"back", false}});
    EXPECT_TRUE(answered.Run(2.5).empty()) << i;
  }
  // Taps while input is off are the game's to ignore.
  Feed off;
  off.Run(0.5);
  off.state["nocontrol"] = true;
  off.Run(0.5);
  for (int i = 0; i < 6; ++i) {
    off.watch.Tapped(off.t, "door");
    EXPECT_TRUE(off.Run(2.5).empty());
  }
  off.state["nocontrol"] = false;
  EXPECT_TRUE(off.Run(25).empty());
}

TEST(SoakWatch, ProgressThatGoesBackIsAFault) {
  Feed f;
  f.Run(0.5);
  auto pref = [&](const char* key, int v) {
    f.watch.Event(f.t, "pref", {{"key", key}, {"value", v}});
    return f.watch.Take();
  };
  EXPECT_TRUE(pref("level", 3).empty());
  EXPECT_TRUE(pref("state", 0).empty()) << "honey jars come and go";
  EXPECT_TRUE(pref("level", 3).empty()) << "written again as it was";
  ASSERT_EQ(pref("level", 1).size(), 1u);
  EXPECT_TRUE(pref("level", 8).empty());
  EXPECT_TRUE(pref("level", 7).empty()) << "the end of the story brings it back to the last night";
  ASSERT_EQ(pref("level", 6).size(), 1u);
  EXPECT_TRUE(pref("survival", 1).empty());
  ASSERT_EQ(pref("survival", 0).size(), 1u);
  ASSERT_EQ(pref("date", 0).size(), 1u) << "below the day the soak began on";
}

}  // namespace
