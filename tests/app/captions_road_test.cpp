// Captions in a night of the shipped game, through the binary: with the
// setting on, the knock of night 1's bear and the telephone ringing in
// another room are on screen (the `caption` trace line and the state's
// `captions`) in the player's language; with it off, nothing is.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

using nlohmann::json;

class CaptionsRoadTest : public testing_support::ShippedGameRun {
 protected:
  testing_support::BinaryRun Night(const std::string& lang, bool captions) {
    std::ofstream(dir / "data" / "prefs.json") << json{{"captions", captions ? 1 : 0}}.dump();
    // Night 1 at 3:03: its alarm and telephones start, and at 3:05 its bear
    // comes knocking in the club.
    return testing_support::RunBinary(
        dir,
        {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", "7", "--size", "1600x900", "--lang",
         lang, "--data", (dir / "data").string()},
        R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
clock 183
wait 1.5
state
wait 2.5
show room_club
idle
wait 1
state
)");
  }
  // The caption lines of a run, by sound name.
  static std::map<std::string, json> Captions(const testing_support::BinaryRun& r) {
    std::map<std::string, json> out;
    for (const json& c : Events(r, "caption")) out.emplace(c["sound"].get<std::string>(), c);
    return out;
  }
  static bool Shows(const json& state, const std::string& text) {
    for (const json& t : state["captions"])
      if (t == text) return true;
    return false;
  }
};

TEST_F(CaptionsRoadTest, AKnockAndARingingTelephoneAreCaptionedInBothLanguages) {
  struct Case {
    const char* lang;
    const char* phone;
    const char* knock;
  };
  for (const Case& c : {Case{"en", "TELEPHONE RINGING", "KNOCKING AT A DOOR"},
                        Case{"ru", "ЗВОНИТ ТЕЛЕФОН", "СТУК В ДВЕРЬ"}}) {
    SCOPED_TRACE(c.lang);
    auto r = Night(c.lang, true);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto captions = Captions(r);
    ASSERT_TRUE(captions.count("phone") && captions.count("knock"));
    EXPECT_EQ(captions.at("phone")["text"], c.phone);
    EXPECT_EQ(captions.at("phone")["faint"], true) << "it rings in another room";
    EXPECT_EQ(captions.at("knock")["text"], c.knock);
    const std::vector<json> states = Events(r, "state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(Shows(states[0], c.phone)) << states[0]["captions"];
    EXPECT_TRUE(Shows(states[1], c.knock)) << states[1]["captions"];
  }
}

TEST_F(CaptionsRoadTest, NoCaptionsWhileTheSettingIsOff) {
  auto r = Night("en", false);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Played(r, "knock"));
  EXPECT_TRUE(Events(r, "caption").empty());
  for (const json& s : Events(r, "state")) EXPECT_TRUE(s["captions"].empty());
}

}  // namespace
