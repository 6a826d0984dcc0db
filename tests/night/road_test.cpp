// The road through a night as a player walks it, on the shipped content: the
// built binary runs headless scripts over a preference folder of its own, and
// the trace tells what the player saw and heard and what was kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Launched : testing_support::BinaryRun {
  std::vector<json> Events(const std::string& ev) const {
    std::vector<json> out;
    for (const json& j : trace)
      if (j["ev"] == ev) out.push_back(j);
    return out;
  }
  // The names of one field of the events of a kind, in order.
  std::vector<std::string> Names(const std::string& ev, const char* field = "name") const {
    std::vector<std::string> out;
    for (const json& j : Events(ev)) out.push_back(j[field].get<std::string>());
    return out;
  }
  std::vector<int> PrefWrites(const std::string& key) const {
    std::vector<int> out;
    for (const json& j : Events("pref"))
      if (j["key"] == key) out.push_back(j["value"].get<int>());
    return out;
  }
  // The state lines, in the order the script asked for them.
  std::vector<json> States() const { return Events("state"); }
  bool Played(const std::string& sound) const {
    std::vector<std::string> s = Names("sound");
    return std::find(s.begin(), s.end(), sound) != s.end();
  }
  // Frame of the first event of a kind with that name, or -1.
  long FrameOf(const std::string& ev, const std::string& name) const {
    for (const json& j : Events(ev))
      if (j.value("name", "") == name) return j["frame"].get<long>();
    return -1;
  }
};

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_road_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  void WritePrefs(const std::string& text) { std::ofstream(dir / "data" / "prefs.json") << text; }
  json Persisted() {
    std::ifstream in(dir / "data" / "prefs.json");
    return json::parse(in, nullptr, false);
  }

  // One launch of the game over this test's preference folder, past the intro.
  Launched Launch(const std::string& script) {
    // The resource folder is named, since a sanitizer build borrows another build's.
    return {testing_support::RunBinary(dir,
                                       {"--headless", "--assets", NW_ASSETS_DIR, "--seed", "5", "--size",
                                        "1600x900", "--data", (dir / "data").string()},
                                       "skip\n" + script)};
  }

  fs::path dir;
};

// From the menu's story door through the letter into the yard.
constexpr const char* kIntoTheYard = R"(idle
tap dver_play
idle
# the letter types itself; a tap continues once it has shown enough
wait 3
tap ambience
idle
)";

TEST_F(RoadTest, AStoryNightFromTheMenuToTheWinAndBack) {
  const std::string script = std::string(kIntoTheYard) + R"(state
swipe left
idle
state
swipe right
idle
state
swipe up label_cell_time
idle
state
tap med
frames 2
state
tap honey
frames 2
state
swipe down cell_body
idle
state
# straight to 6:00, before the night's first event is due: a jump to just
# before it would make every chore of the night due at the last poll
clock 360
wait 3
state
tap ambience
idle
state
tap dver_play
idle
state
)";
  Launched r = Launch(script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 10u);

  // The yard, with the phone out and the clock running; the greeting it holds
  // is no message, so the phone stays down.
  EXPECT_EQ(s[0]["scene"], "motel_center");
  EXPECT_EQ(s[0]["mode"], "story");
  EXPECT_EQ(s[0]["night"], 1);
  EXPECT_GT(s[0]["clock"].get<double>(), 0);
  EXPECT_EQ(s[0]["phone_up"], false);
  EXPECT_EQ(s[0]["honey"], 3);
  EXPECT_TRUE(r.Events("message").empty());

  // Turns.
  EXPECT_EQ(s[1]["back"], true);
  EXPECT_EQ(s[2]["back"], false);
  // The phone flung up, a jar out and back, the phone flung down.
  EXPECT_EQ(s[3]["phone_up"], true);
  EXPECT_EQ(s[4]["honey"], 2);
  EXPECT_EQ(s[5]["honey"], 3);
  EXPECT_EQ(s[6]["phone_up"], false);

  // 6:00: the win screen.
  EXPECT_EQ(s[7]["scene"], "screen_win");
  EXPECT_EQ(s[7]["ended"], true);
  EXPECT_EQ(s[7]["level"], 2);
  EXPECT_EQ(s[7]["fail"], 1);
  ASSERT_EQ(r.Events("end").size(), 1u);
  EXPECT_EQ(r.Events("end")[0]["result"], "win");
  EXPECT_FALSE(r.Events("end")[0].contains("reason"));
  EXPECT_EQ(r.PrefWrites("level"), (std::vector<int>{2}));
  EXPECT_TRUE(r.PrefWrites("date").empty());

  // Back on the menu, night 2 is open: its door leads to its own letter.
  EXPECT_EQ(s[8]["scene"], "motel_day");
  EXPECT_EQ(s[8]["ended"], false);
  EXPECT_EQ(s[8]["clock"], 0);
  EXPECT_EQ(s[9]["scene"], "scene_mail");
  EXPECT_EQ(s[9]["night"], 2);
  EXPECT_EQ(r.Names("load", "scene"), (std::vector<std::string>{"Intro", "Level", "Level"}));

  EXPECT_EQ(r.Names("scene"), (std::vector<std::string>{"motel_day", "scene_mail", "motel_center",
                                                        "screen_win", "motel_day", "scene_mail"}));
  for (const char* sound :
       {"lock", "voice1", "tick", "paper", "rain", "whoosh", "set", "clock", "salut", "voice2"})
    EXPECT_TRUE(r.Played(sound)) << sound;
  EXPECT_LT(r.FrameOf("sound", "clock"), r.FrameOf("sound", "salut"))
      << "the clock strikes, then the fireworks";
  EXPECT_EQ(r.FrameOf("sound", "salut"), r.FrameOf("scene", "screen_win"));
  EXPECT_EQ(r.PrefWrites("state"), (std::vector<int>{3, 3, 2, 3, 3}))
      << "level start, night start, jar out and back";

  // The progress is on disk, and the next launch finds it.
  json kept = Persisted();
  EXPECT_EQ(kept["level"], 2);
  Launched next = Launch("idle\nstate\ntap dver_play\nidle\nstate\n");
  ASSERT_EQ(next.exitCode, 0) << next.errors;
  ASSERT_EQ(next.States().size(), 2u);
  EXPECT_EQ(next.States()[0]["level"], 2);
  EXPECT_EQ(next.States()[1]["night"], 2);
  EXPECT_TRUE(next.Played("voice2"));
  EXPECT_TRUE(next.PrefWrites("level").empty());
}

TEST_F(RoadTest, TheSurvivalDoorOpensTheCalendarAfterItsHint) {
  WritePrefs(R"({"level": 3})");
  const std::string script = R"(idle
state
# the hint that survival is open takes the first tap
tap dver_survival
idle
state
tap dver_survival
idle
state
)";
  Launched r = Launch(script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 3u);
  ASSERT_FALSE(r.PrefWrites("survival").empty());
  EXPECT_EQ(r.PrefWrites("survival").front(), 1);
  EXPECT_EQ(r.PrefWrites("survivalfirst"), (std::vector<int>{1}));
  EXPECT_EQ(s[1]["scene"], "motel_day");
  EXPECT_EQ(s[2]["scene"], "scene_mail");
  EXPECT_EQ(s[2]["mode"], "survival");
  EXPECT_EQ(s[2]["night"], 999);
  EXPECT_TRUE(r.Played("tick"));
  EXPECT_FALSE(r.Played("voice1")) << "a calendar page has no voice";
  EXPECT_EQ(Persisted()["survivalfirst"], 1);

  // The hint comes once: the next launch opens the calendar at the first tap.
  Launched next = Launch("idle\ntap dver_survival\nidle\nstate\n");
  ASSERT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_TRUE(next.PrefWrites("survivalfirst").empty());
  EXPECT_EQ(next.States().at(0)["scene"], "scene_mail");
}

TEST_F(RoadTest, AWonSurvivalDayMovesTheCalendarOn) {
  WritePrefs(R"({"level": 3, "survival": 1, "survivalfirst": 1, "date": 4})");
  Launched r = Launch(R"(idle
tap dver_survival
idle
wait 1
tap ambience
idle
state
clock 360
wait 3
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["scene"], "motel_center");
  EXPECT_EQ(s[0]["mode"], "survival");
  EXPECT_EQ(s[1]["scene"], "screen_win");
  EXPECT_EQ(s[1]["date"], 5);
  EXPECT_EQ(s[1]["level"], 3);
  EXPECT_EQ(r.PrefWrites("date"), (std::vector<int>{5}));
  EXPECT_TRUE(r.PrefWrites("level").empty());
  EXPECT_EQ(Persisted()["date"], 5);
}

TEST_F(RoadTest, ThePhoneLeadsBackToTheMenuAfterAsking) {
  Launched r = Launch(std::string(kIntoTheYard) + R"(tap label_cell_time
idle
tap cell_tomenu
frames 2
tap confirm_no
frames 2
state
tap cell_tomenu
frames 2
tap confirm_yes
idle
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> s = r.States();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["scene"], "motel_center") << "no: the night goes on";
  EXPECT_EQ(s[1]["scene"], "motel_day");
  EXPECT_EQ(r.Names("load", "scene"), (std::vector<std::string>{"Intro", "Level", "Level"}));
  EXPECT_TRUE(r.Events("end").empty());
  EXPECT_TRUE(r.PrefWrites("level").empty());
}

TEST_F(RoadTest, TheClockCanOnlyBeSetDuringANight) {
  Launched r = Launch("idle\nclock 100\n");
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_FALSE(r.Events("error").empty());
  EXPECT_NE(r.Events("error")[0]["msg"].get<std::string>().find("no night is running"), std::string::npos);
}

}  // namespace
