// The menu's settings panel in the shipped game, through the binary: its
// buttons change the saved values, which are heard and kept for the next
// launch, and while it is open the menu neither turns nor takes taps.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

using nlohmann::json;

class SettingsRoadTest : public testing_support::ShippedGameRun {
 protected:
  testing_support::BinaryRun Run(const std::string& script) { return Launch("skip\nidle\n" + script, 3); }
  static json LastState(const testing_support::BinaryRun& r) {
    std::vector<json> s = Events(r, "state");
    return s.empty() ? json() : s.back();
  }
  static std::vector<json> SoundsNamed(const testing_support::BinaryRun& r, const std::string& name) {
    std::vector<json> out;
    for (const json& s : Events(r, "sound"))
      if (s["name"] == name) out.push_back(s);
    return out;
  }
};

TEST_F(SettingsRoadTest, ThePanelChangesTheSettingsWhichAreHeardAndKept) {
  auto r = Run(R"(tap settings_open
wait 0.2
state
tap settings_sound_less
tap settings_sound_less
tap settings_music_less
tap settings_bright_more
tap settings_bright_more
tap settings_captions
tap settings_close
wait 0.2
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> states = Events(r, "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["settings"],
            (json{{"sound", 1.0}, {"music", 1.0}, {"brightness", 0.0}, {"captions", false}, {"open", true}}));
  const json& s = states[1]["settings"];
  EXPECT_NEAR(s["sound"].get<double>(), 0.6, 1e-6);
  EXPECT_NEAR(s["music"].get<double>(), 0.8, 1e-6);
  EXPECT_NEAR(s["brightness"].get<double>(), 0.4, 1e-6);
  EXPECT_EQ(s["captions"], true);
  EXPECT_EQ(s["open"], false);
  // Each step of the sound volume beeps at the new volume.
  std::vector<json> beeps = SoundsNamed(r, "beep");
  ASSERT_EQ(beeps.size(), 2u);
  EXPECT_NEAR(beeps[0]["volume"].get<double>(), 0.8, 1e-6);
  EXPECT_NEAR(beeps[1]["volume"].get<double>(), 0.6, 1e-6);
  int prefs = 0;
  for (const json& p : Events(r, "pref")) prefs += p["key"] != "state";
  EXPECT_EQ(prefs, 6) << "one write a tap";

  // The next launch starts with them: its menu's loops play at the kept volume.
  auto next = Run("state\n");
  ASSERT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_EQ(LastState(next)["settings"], (json{{"sound", s["sound"]},
                                               {"music", s["music"]},
                                               {"brightness", s["brightness"]},
                                               {"captions", true},
                                               {"open", false}}));
  std::vector<json> forest = SoundsNamed(next, "forest");
  ASSERT_FALSE(forest.empty());
  EXPECT_NEAR(forest[0]["volume"].get<double>(), 0.6, 1e-6);
}

TEST_F(SettingsRoadTest, AnOpenPanelHoldsTheMenuStill) {
  // Night 3 open, so the menu turns; its survival hint already seen.
  std::ofstream(dir / "data" / "prefs.json") << R"({"level": 3, "survival": 1, "survivalfirst": 1})";
  auto r = Run(R"(tap settings_open
wait 0.2
swipe left
idle
tapxy 0.35 0.5
tapxy 0.05 0.05
wait 0.2
state
swipe left
idle
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> taps = Events(r, "tap");
  ASSERT_GE(taps.size(), 3u);
  EXPECT_EQ(taps[1]["node"], "settings_board") << "the board covers the doors";
  EXPECT_EQ(taps[2]["node"], "settings_shade") << "a tap beside the board closes the panel";
  std::vector<json> states = Events(r, "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["back"], false) << "no turn while the panel was open";
  EXPECT_EQ(states[0]["settings"]["open"], false);
  EXPECT_EQ(states[0]["scene"], "motel_day");
  EXPECT_EQ(states[1]["back"], true) << "the closed panel lets the menu turn";
}

}  // namespace
