// The player who does nothing: walks from the menu through the letter into
// the yard and then leaves the phone alone until the night is over. Every
// story night and the survival days 1, 8 and 30 (fixed seeds) raise alarms
// that nobody clears, so each ends at 6:00 with the time-up bear and the
// failure screen for reason 1, never earlier: the bears placed in their
// rooms knock for a player who never comes, and go at 6:00.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

using nlohmann::json;
using testing_support::EventsOf;

struct Night {
  const char* name;
  int level, date;   // the progress at launch, survival open
  const char* door;  // the menu's door to it
  int seed;
  const char* mode;
  int night;  // as the state shows it in the yard
};

class DoNothing : public testing_support::ShippedGameRun, public ::testing::WithParamInterface<Night> {};

TEST_P(DoNothing, LosesAtSixWithTheAlarmsLeftRaised) {
  const Night& n = GetParam();
  std::ofstream(dir / "data" / "prefs.json")
      << json{{"level", n.level}, {"date", n.date}, {"survival", 1}, {"survivalfirst", 1}}.dump();
  // The night is 360 s of clock; the time-up sequence adds some 14 s.
  const std::string script = std::string("skip\nidle\ntap ") + n.door + R"(
idle
wait 3
tap ambience
idle
state
wait 385
state
)";
  // At 30 frames a second: half the frames of a phone's 60 for the same
  // night, which must end the same way.
  testing_support::BinaryRun r = testing_support::RunBinary(
      dir,
      {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", std::to_string(n.seed), "--fps", "30",
       "--size", "1600x900", "--data", (dir / "data").string()},
      script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = EventsOf(r, "state");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["scene"], "motel_center");
  EXPECT_EQ(s[0]["mode"], n.mode);
  EXPECT_EQ(s[0]["night"], n.night);
  EXPECT_EQ(s[0]["date"], n.date);
  EXPECT_EQ(s[0]["level"], n.level);

  // One end: the failure for the alarms, on the failure screen.
  std::vector<json> ends = EventsOf(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["result"], "fail");
  EXPECT_EQ(ends[0]["reason"], 1);
  EXPECT_EQ(s[1]["scene"], "screen_failed");
  EXPECT_EQ(s[1]["ended"], true);
  EXPECT_EQ(s[1]["fail"], 1);
  std::vector<json> scenes = EventsOf(r, "scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back()["name"], "screen_failed");

  // The alarms that stand are those raised, none ever cleared.
  std::set<std::string> raised;
  for (const json& a : EventsOf(r, "alarm")) {
    EXPECT_TRUE(a["on"].get<bool>()) << "an alarm cleared itself: " << a;
    raised.insert(a["room"].get<std::string>());
  }
  EXPECT_FALSE(raised.empty());
  std::set<std::string> standing;
  for (const json& room : s[1]["alarms"]) standing.insert(room.get<std::string>());
  EXPECT_EQ(standing, raised);

  // Not earlier: the end comes after the time-up bear was added at 6:00,
  // and every bear placed in the night went then.
  long timeUp = -1;
  int placed = 0, gone = 0;
  for (const json& b : EventsOf(r, "bear")) {
    if (b["event"] == "add" && b.value("act", "") == "fuckup") timeUp = b["frame"].get<long>();
    if (b["event"] == "add" && b.value("act", "") != "fuckup") ++placed;
    if (b["event"] == "destroy") ++gone;
  }
  ASSERT_GE(timeUp, 0) << "no time-up bear";
  EXPECT_GT(ends[0]["frame"].get<long>(), timeUp);
  EXPECT_EQ(gone, placed);
  for (const json& p : EventsOf(r, "pref"))
    EXPECT_TRUE(p["key"] != "level" && p["key"] != "date") << "a lost night moves no progress: " << p;
}

INSTANTIATE_TEST_SUITE_P(
    Nights, DoNothing,
    ::testing::Values(Night{"story_night_1", 1, 1, "dver_play", 1, "story", 1},
                      Night{"story_night_2", 2, 1, "dver_play", 2, "story", 2},
                      Night{"story_night_3", 3, 1, "dver_play", 3, "story", 3},
                      Night{"story_night_4", 4, 1, "dver_play", 4, "story", 4},
                      Night{"story_night_5", 5, 1, "dver_play", 5, "story", 5},
                      Night{"story_night_6", 6, 1, "dver_play", 6, "story", 6},
                      Night{"story_night_7", 7, 1, "dver_play", 7, "story", 7},
                      Night{"survival_day_1", 3, 1, "dver_survival", 11, "survival", 999},
                      Night{"survival_day_8", 3, 8, "dver_survival", 18, "survival", 999},
                      Night{"survival_day_30", 3, 30, "dver_survival", 40, "survival", 999}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
