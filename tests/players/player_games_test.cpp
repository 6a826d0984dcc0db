// Whole nights played through the built binary by the players of
// src/app/players: the careful player wins, the reckless one loses the ways
// it goes looking for. Each game is seeded and runs at the fixed frame time,
// logic only; the trace's result lines tell how each night ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

using nlohmann::json;
using testing_support::EventsOf;

class PlayerGames : public testing_support::ShippedGameRun {
 protected:
  void WritePrefs(const std::string& text) { std::ofstream(dir / "data" / "prefs.json") << text; }
  json Persisted() {
    std::ifstream in(dir / "data" / "prefs.json");
    return json::parse(in, nullptr, false);
  }
  // The long games: a whole story, survival days, most reckless roads. Under
  // the sanitizers a night takes half a minute or more, so that build plays
  // only night 1 and the shortest reckless game.
  static bool Long() {
#ifdef NW_SANITIZED_BUILD
    return false;
#else
    return true;
#endif
  }
  testing_support::BinaryRun Play(const std::string& player, double seconds, int seed) {
    return testing_support::RunBinary(
        dir,
        {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", std::to_string(seed), "--size",
         "1600x900", "--data", (dir / "data").string(), "--player", player, "--max-seconds",
         std::to_string(seconds)},
        std::nullopt);
  }
  // How each night ended, in order: "win", or "fail N" with the reason.
  static std::vector<std::string> Results(const testing_support::BinaryRun& r) {
    std::vector<std::string> out;
    for (const json& e : EventsOf(r, "end"))
      out.push_back(e.contains("reason") ? "fail " + std::to_string(e["reason"].get<int>())
                                         : e["result"].get<std::string>());
    return out;
  }
  static int Count(const testing_support::BinaryRun& r, const std::string& ev, const std::string& field,
                   const json& value) {
    int n = 0;
    for (const json& e : EventsOf(r, ev)) n += e.value(field, json()) == value;
    return n;
  }
};

// A night is some 360 s of clock from the yard; the menu, the letter and the
// result screen take a few seconds more.
constexpr double kNight = 372;

TEST_F(PlayerGames, careful_night_1) {
  auto r = Play("careful", kNight, 1);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(Results(r), (std::vector<std::string>{"win"}));
  // Its chores: the hatch of room_1, the bear of the club (shown, then gone
  // from the hideout's window), the code of the barn.
  std::vector<std::string> alarms;
  for (const json& e : EventsOf(r, "alarm"))
    alarms.push_back(e["room"].get<std::string>() + (e["on"].get<bool>() ? " on" : " off"));
  EXPECT_EQ(alarms, (std::vector<std::string>{"room_1 on", "room_1 off", "room_club on", "room_club off",
                                              "room_barn on", "room_barn off"}));
  EXPECT_GE(Count(r, "bear", "event", "show"), 2);
  EXPECT_EQ(Count(r, "bear", "event", "destroy"), 1);
  EXPECT_EQ(Persisted()["level"], 2);
}

// From a fresh preference folder to the end of the story: every night is won
// in its turn at the first try, the last win starts the closing story, and a
// touch at its end leads to the menu. (The careful player does not win every
// seed's story in a row: docs/players.md gives the figures.)
TEST_F(PlayerGames, careful_story_nights_1_to_7_in_a_row_then_the_outro_and_the_menu) {
  if (!Long()) GTEST_SKIP() << "played in the normal build only";
  // Seven nights, the closing story and the menus, with room to spare.
  const double budget = 8 * kNight;
  auto r = Play("careful", budget, 1);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(Results(r), std::vector<std::string>(7, "win"));
  // The story's progress was written once per won night, each the next.
  std::vector<int> levels;
  for (const json& e : EventsOf(r, "pref"))
    if (e["key"] == "level") levels.push_back(e["value"].get<int>());
  EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  // After the last result: the closing story, then the level with its menu,
  // and the player is done (it ended the run before the time ran out).
  std::vector<std::string> after;
  bool seenLast = false;
  std::size_t ends = 0;
  for (const json& e : r.trace) {
    if (!e.is_object()) continue;
    if (e["ev"] == "end" && ++ends == 7) seenLast = true;
    if (!seenLast) continue;
    if (e["ev"] == "load") after.push_back("load " + e["scene"].get<std::string>());
    if (e["ev"] == "scene") after.push_back(e["name"].get<std::string>());
  }
  EXPECT_EQ(after, (std::vector<std::string>{"load Intro", "load Level", "motel_day"}));
  EXPECT_LT(r.trace.back()["time"].get<double>(), budget - 1);
}

// Survival days, seeded: each run plays the day again after a loss. A loss
// leaves the calendar where it was; the win moves it on by one day.
struct SurvivalCase {
  int day, attempts, seed;
  bool won;
};

class SurvivalGames : public PlayerGames, public ::testing::WithParamInterface<SurvivalCase> {};

TEST_P(SurvivalGames, careful_survival_day) {
  const SurvivalCase c = GetParam();
  if (!Long()) GTEST_SKIP() << "played in the normal build only";
  WritePrefs(R"({"level": 3, "survival": 1, "survivalfirst": 1, "date": )" + std::to_string(c.day) + "}");
  auto r = Play("careful:survival", c.attempts * kNight, c.seed);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> results = Results(r);
  ASSERT_FALSE(results.empty());
  std::vector<int> dates;
  for (const json& e : EventsOf(r, "pref"))
    if (e["key"] == "date") dates.push_back(e["value"].get<int>());
  auto win = std::find(results.begin(), results.end(), "win");
  if (c.won) {
    ASSERT_NE(win, results.end()) << "no win in " << results.size() << " days";
    // Every win moved the calendar on by a day, every loss left it alone.
    std::vector<int> expected;
    int day = c.day;
    for (const std::string& res : results)
      if (res == "win") expected.push_back(++day);
    EXPECT_EQ(dates, expected);
    for (auto it = results.begin(); it != win; ++it) EXPECT_TRUE(*it == "fail 1" || *it == "fail 3") << *it;
  } else {
    EXPECT_EQ(results.front().rfind("fail", 0), 0u) << results.front();
    EXPECT_TRUE(dates.empty());
  }
  for (const json& e : EventsOf(r, "state")) EXPECT_EQ(e["mode"], "survival");
}

INSTANTIATE_TEST_SUITE_P(Days, SurvivalGames,
                         ::testing::Values(SurvivalCase{1, 8, 2, true}, SurvivalCase{8, 20, 3, true},
                                           SurvivalCase{30, 1, 1, false}),
                         [](const ::testing::TestParamInfo<SurvivalCase>& i) {
                           return std::string(i.param.won ? "won_" : "lost_") + std::to_string(i.param.day);
                         });

// The reckless player, for the losing roads: the failure screen with its
// reason, the first time.
struct RecklessCase {
  const char* name;
  const char* player;
  int night, reason;
};

class RecklessGames : public PlayerGames, public ::testing::WithParamInterface<RecklessCase> {};

TEST_P(RecklessGames, reckless) {
  const RecklessCase c = GetParam();
  // The sanitizers see the reckless player's code in its shortest game.
  if (!Long() && c.reason != 2) GTEST_SKIP() << "played in the normal build only";
  WritePrefs(R"({"level": )" + std::to_string(c.night) + "}");
  auto r = Play(c.player, kNight + 10, 1);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> results = Results(r);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front(), "fail " + std::to_string(c.reason));
  // The failure screen is what the end line reports.
  std::vector<std::string> scenes;
  for (const json& e : EventsOf(r, "scene")) scenes.push_back(e["name"]);
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "screen_failed"), scenes.end());
  EXPECT_EQ(Persisted()["level"], c.night) << "a lost night unlocks nothing";
}

INSTANTIATE_TEST_SUITE_P(Roads, RecklessGames,
                         ::testing::Values(RecklessCase{"bear_night_1", "reckless", 1, 3},
                                           RecklessCase{"train_night_2", "reckless", 2, 2},
                                           RecklessCase{"forest_night_2", "reckless:forest", 2, 4}),
                         [](const ::testing::TestParamInfo<RecklessCase>& i) {
                           return std::string(i.param.name);
                         });

// An unknown player is a bad command line, before anything runs.
TEST_F(PlayerGames, careful_player_names_are_checked) {
  auto r = Play("nobody", 1, 1);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.errors.find("--player"), std::string::npos) << r.errors;
}

}  // namespace
