// The bears on the shipped content through the built binary: night 1's bear
// comes to the club at 3:05 and knocks there, hidden, listed by the state;
// met in the lit club it follows the player through the yard and attacks,
// gives up at the window of a dark and silent room, or eats the jars left
// for it; night 2's toy train kills a player who watches it too long; a lost
// 6:00 brings the time-up bear, whose lunge ends on the failure screen.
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

class BearRoadTest : public testing_support::ShippedGameRun {
 protected:
  testing_support::BinaryRun Launch(const std::string& script) { return ShippedGameRun::Launch(script, 7); }
  // A later story night: the menu's door leads to the last night opened.
  void OpenNight(int night) { std::ofstream(dir / "data" / "prefs.json") << R"({"level": )" << night << "}"; }

  // The bear events of one kind of event, in order.
  static std::vector<json> BearEvents(const testing_support::BinaryRun& r, const std::string& event) {
    std::vector<json> out;
    for (const json& b : Events(r, "bear"))
      if (b["event"] == event) out.push_back(b);
    return out;
  }
  // The sound lines of one name, in order.
  static std::vector<json> SoundsNamed(const testing_support::BinaryRun& r, const std::string& name) {
    std::vector<json> out;
    for (const json& j : Events(r, "sound"))
      if (j["name"] == name) out.push_back(j);
    return out;
  }
  static long FrameOf(const json& j) { return j["frame"].get<long>(); }
  // Frame of the first line of that kind whose field has that value, from
  // frame `from` on, or -1.
  static long FirstFrame(const testing_support::BinaryRun& r, const std::string& ev, const char* field,
                         const std::string& value, long from = 0) {
    for (const json& j : Events(r, ev))
      if (j.value(field, "") == value && FrameOf(j) >= from) return FrameOf(j);
    return -1;
  }
  static std::vector<std::string> Messages(const testing_support::BinaryRun& r) {
    std::vector<std::string> out;
    for (const json& j : Events(r, "message")) out.push_back(j["id"]);
    return out;
  }
  static bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  }
};

constexpr const char* kIntoTheNight = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
)";

TEST_F(BearRoadTest, NightOnesBearKnocksInTheClub) {
  auto r = Launch(std::string(kIntoTheNight) + R"(clock 183
wait 4
show room_club
idle
wait 1
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> bears = Events(r, "bear");
  ASSERT_FALSE(bears.empty());
  EXPECT_EQ(bears[0]["event"], "add");
  EXPECT_EQ(bears[0]["act"], "seq");
  EXPECT_EQ(bears[0]["kind"], "bear");
  EXPECT_EQ(bears[0]["scene"], "room_club");
  EXPECT_TRUE(Played(r, "knock"));
  std::vector<json> states = Events(r, "state");
  ASSERT_EQ(states.size(), 1u);
  ASSERT_EQ(states[0]["bears"].size(), 1u);
  const json& b = states[0]["bears"][0];
  EXPECT_EQ(b["kind"], "bear");
  EXPECT_EQ(b["scene"], "room_club");
  EXPECT_EQ(b["visible"], false) << "it knocks hidden while the club's alarm runs";
  EXPECT_EQ(b["stage"], 0);
}

// Night 1 to the club bear: the clock goes to just before 3:05 (every chore
// before it falls due at once, which loses nothing before 6:00), the player
// walks to the club, holds its hatch shut to end the alarm the bear came
// with, and the bear, now in a lit room without alarm, shows itself. It
// lingers there on the first night; by the script's last line it has just
// hidden again.
constexpr const char* kMeetTheClubBear = R"(clock 183
wait 3
tap door_motel_right
idle
tap door_room_club
idle
swipe left
idle
hold luk 2.5
wait 9.5
)";

// From the club back to the middle of the yard.
constexpr const char* kOutToTheYard = R"(tap door_motel_right
idle
tap door_motel_center
idle
)";

// What every road from the club bear shares: it knocked hidden, showed
// itself in the club once the alarm was off, with fear, haunting and the hint
// to run.
void ExpectTheClubBearMet(const testing_support::BinaryRun& r) {
  std::vector<json> adds;
  for (const json& b : testing_support::EventsOf(r, "bear"))
    if (b["event"] == "add") adds.push_back(b);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0]["kind"], "bear");
  EXPECT_EQ(adds[0]["scene"], "room_club");
  EXPECT_EQ(adds[0]["act"], "seq");
  long shown = -1, alarmOff = -1, knock = -1, fear = -1, haunted = -1, run = -1;
  for (const json& j : r.trace) {
    if (!j.is_object()) continue;
    const std::string ev = j.value("ev", "");
    long f = j["frame"].get<long>();
    if (ev == "bear" && j["event"] == "show" && shown < 0) {
      EXPECT_EQ(j["scene"], "room_club");
      EXPECT_EQ(j["stage"], 0);
      shown = f;
    }
    if (ev == "alarm" && j["room"] == "room_club" && j["on"] == false) alarmOff = f;
    if (ev == "message" && j["id"] == "helprun") run = f;
    if (ev != "sound") continue;
    const std::string name = j["name"];
    if (name == "knock" && knock < 0) knock = f;
    if (name == "fear" && fear < 0) fear = f;
    if (name == "haunted" && haunted < 0) haunted = f;
  }
  ASSERT_GE(shown, 0);
  EXPECT_GE(knock, 0);
  EXPECT_LT(knock, shown) << "it knocks before it shows";
  EXPECT_GE(alarmOff, 0);
  EXPECT_LT(alarmOff, shown) << "not before the club's alarm is off";
  EXPECT_EQ(fear, shown);
  EXPECT_GT(haunted, shown);
  EXPECT_GE(run, shown) << "the hint to run follows the sight of the bear";
}

TEST_F(BearRoadTest, TheClubBearFollowsThroughTheYardAndAttacks) {
  auto r = Launch(std::string(kIntoTheNight) + kMeetTheClubBear + kOutToTheYard + R"(wait 25
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ExpectTheClubBearMet(r);

  // The approach stages and the attack, all where the player stands.
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 5u);
  for (int stage = 1; stage <= 4; ++stage) {
    EXPECT_EQ(shows[std::size_t(stage)]["stage"], stage);
    EXPECT_EQ(shows[std::size_t(stage)]["scene"], "motel_center");
  }
  // Its steps through the yard, louder as it nears; none once it is there.
  std::vector<json> steps = SoundsNamed(r, "crunch");
  ASSERT_EQ(steps.size(), 2u) << "the club and the right wing before the player's own side";
  EXPECT_NEAR(steps[0]["volume"].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(steps[1]["volume"].get<double>(), 1.0, 1e-6);
  EXPECT_GT(FrameOf(steps[0]), FirstFrame(r, "scene", "name", "motel_center"));
  EXPECT_LT(FrameOf(steps[1]), FrameOf(shows[1]));

  long roar = FirstFrame(r, "sound", "name", "roar");
  EXPECT_EQ(roar, FrameOf(shows[4]));
  EXPECT_EQ(FirstFrame(r, "sound", "name", "snd1", FrameOf(shows[1])), roar) << "the attack's drum beat";
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["result"], "fail");
  EXPECT_EQ(ends[0]["reason"], 3);
  EXPECT_GT(FrameOf(ends[0]), roar);
  const json last = Events(r, "state").back();
  EXPECT_EQ(last["scene"], "screen_failed");
  EXPECT_EQ(last["fail"], 3);
  EXPECT_TRUE(BearEvents(r, "destroy").empty());
  EXPECT_FALSE(Holds(Messages(r), "helphide")) << "the player never went into another room";
}

// The player runs to room 2, answers its ringing phone while the light is on
// (nothing is silenced in the dark), puts the light out and waits.
TEST_F(BearRoadTest, AtTheWindowOfADarkSilentRoomTheBearGivesUp) {
  auto r = Launch(std::string(kIntoTheNight) + kMeetTheClubBear + kOutToTheYard + R"(tap door_room_2
idle
swipe down cell_body
idle
swipe left
idle
tap trubka
wait 0.2
swipe right
idle
tap switch_lamp
wait 14
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ExpectTheClubBearMet(r);
  std::vector<std::string> messages = Messages(r);
  ASSERT_TRUE(Holds(messages, "helphide"));
  EXPECT_GT(FirstFrame(r, "message", "id", "helphide"), FirstFrame(r, "scene", "name", "room_2"));
  EXPECT_TRUE(Played(r, "hangup"));

  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 2u) << "the club, then the window";
  EXPECT_EQ(shows[1]["scene"], "room_2");
  EXPECT_EQ(shows[1]["stage"], 0) << "no approach stage: it looked in from outside";
  std::vector<json> gone = BearEvents(r, "destroy");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]["scene"], "room_2");
  // Four seconds at the window, a second's fade.
  double watched = gone[0]["time"].get<double>() - shows[1]["time"].get<double>();
  EXPECT_GT(watched, 5);
  EXPECT_LT(watched, 6);
  for (const json& c : SoundsNamed(r, "crunch")) EXPECT_LT(FrameOf(c), FrameOf(shows[1]));
  EXPECT_LT(FirstFrame(r, "sound", "name", "switch"), FrameOf(shows[1]));
  EXPECT_FALSE(Played(r, "roar"));
  EXPECT_TRUE(Events(r, "end").empty());
  // With no bear left the hint that all is well comes.
  EXPECT_GT(FirstFrame(r, "message", "id", "helpgj"), FrameOf(gone[0]));
  const json last = Events(r, "state").back();
  EXPECT_TRUE(last["bears"].empty());
  EXPECT_EQ(last["scene"], "room_2");
  EXPECT_EQ(last["back"], true) << "turned to face the window";
  EXPECT_EQ(last["dark"], true);
}

// In the yard the player leaves a jar on the front side; once it is eaten
// another on the back, then the last on the front again.
TEST_F(BearRoadTest, HoneyHoldsTheBearOffAndTheThirdJarEndsIt) {
  const std::string jar = R"(swipe up label_cell_time
idle
tap med
frames 2
swipe down cell_body
idle
)";
  auto r = Launch(std::string(kIntoTheNight) + kMeetTheClubBear + kOutToTheYard + jar + "wait 14\n" +
                  "swipe left\nidle\n" + jar + "wait 12\n" + "swipe right\nidle\n" + jar + "wait 8\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ExpectTheClubBearMet(r);
  std::vector<int> jars;
  for (const json& p : Events(r, "pref"))
    if (p["key"] == "state") jars.push_back(p["value"].get<int>());
  ASSERT_GE(jars.size(), 3u);
  EXPECT_EQ(std::vector<int>(jars.end() - 3, jars.end()), (std::vector<int>{2, 1, 0}))
      << "three jars left, one at a time";

  // Each jar: the bear shows beside it, eats, and goes; never an approach stage.
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 4u) << "the club, then once at each jar";
  for (std::size_t i = 1; i < shows.size(); ++i) {
    EXPECT_EQ(shows[i]["scene"], "motel_center");
    EXPECT_EQ(shows[i]["stage"], 0);
  }
  std::vector<json> eats = SoundsNamed(r, "eat");
  for (std::size_t i = 1; i < shows.size(); ++i)
    EXPECT_TRUE(
        std::any_of(eats.begin(), eats.end(), [&](const json& e) { return FrameOf(e) == FrameOf(shows[i]); }))
        << "jar " << i;
  std::vector<json> gone = BearEvents(r, "destroy");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_GT(FrameOf(gone[0]), FrameOf(shows[3]));
  EXPECT_GT(FrameOf(gone[0]), FrameOf(eats.back()));
  EXPECT_FALSE(Played(r, "roar"));
  EXPECT_TRUE(Events(r, "end").empty());
  const json last = Events(r, "state").back();
  EXPECT_TRUE(last["bears"].empty());
  EXPECT_EQ(last["honey"], 0);
}

// Night 2's toy train, reached from room 2 (its lights flicker, and a door
// does nothing in the dark, so the player puts them on first), comes at a
// player who keeps watching it.
TEST_F(BearRoadTest, TheToyTrainKillsAPlayerWhoWatchesItTooLong) {
  OpenNight(2);
  auto r = Launch(std::string(kIntoTheNight) + R"(tap door_room_2
idle
lights on
tap door_toy_train
idle
wait 15
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(Events(r, "state").at(0)["night"], 2);
  long entered = FirstFrame(r, "scene", "name", "toy_train");
  ASSERT_GE(entered, 0);
  EXPECT_TRUE(Holds(Messages(r), "helptrain"));
  // Night 2 gives the train ten seconds: the rumble and the headlight from
  // five, the train itself from ten, and the end at thirteen.
  auto after = [&](const std::string& sound) {
    return (FirstFrame(r, "sound", "name", sound) - entered) / 60.0;
  };
  for (const char* s : {"train1", "train2", "snd2"}) EXPECT_NEAR(after(s), 5, 0.1) << s;
  EXPECT_NEAR(after("train3"), 10, 0.1);
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["result"], "fail");
  EXPECT_EQ(ends[0]["reason"], 2);
  EXPECT_GT((FrameOf(ends[0]) - entered) / 60.0, 13);
  EXPECT_EQ(FirstFrame(r, "sound", "name", "snd1", entered), FrameOf(ends[0]))
      << "the drum beats on the failure screen";
  EXPECT_GT(FirstFrame(r, "sound", "name", "snd1", FrameOf(ends[0]) + 1), FrameOf(ends[0]));
  const json last = Events(r, "state").back();
  EXPECT_EQ(last["scene"], "screen_failed");
  EXPECT_EQ(last["fail"], 2);
}

TEST_F(BearRoadTest, TheTimeUpBearLungesAfterALostSix) {
  auto r = Launch(std::string(kIntoTheNight) + R"(show room_prohod
idle
clock 360
wait 17
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  json lunge;
  for (const json& b : Events(r, "bear"))
    if (b["event"] == "add") lunge = b;
  ASSERT_TRUE(lunge.is_object());
  EXPECT_EQ(lunge["act"], "fuckup");
  EXPECT_EQ(lunge["scene"], "motel_right");
  EXPECT_TRUE(Played(r, "snd3"));
  EXPECT_TRUE(Played(r, "roar"));
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"], 4);
  EXPECT_EQ(Events(r, "state").back()["scene"], "screen_failed");
}

}  // namespace
