// Whole nights played through the built binary by the players of
// src/app/players: the careful player wins, the reckless one loses the ways
// it goes looking for. Each game is seeded and runs at the fixed frame time,
// logic only; the trace's result lines tell how each night ended.
#include <gtest/gtest.h>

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

}  // namespace
