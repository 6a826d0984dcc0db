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

// From the club back to the middle of the yard (the club's lights flicker
// all night, and a door does nothing in the dark, so the player puts them on
// to find it).
constexpr const char* kOutToTheYard = R"(lights on
tap door_motel_right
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

// Night 2, the clock put to just before the doctor's time (1:45 to 1:55):
// the doctor comes to room 2 or the club, whichever is lit at the poll (both
// flicker), with an alarm that wants its code typed.
constexpr const char* kToTheDoctor = R"(clock 104
wait 10
state
)";

// Night 2 at 3:05, within the sister's window (3:00 to 3:15): she comes with
// an alarm that needs no code to a room of the night (the doctor is out too).
constexpr const char* kToTheSister = R"(clock 185
wait 14
state
)";

// What a first run up to the bear's coming found: its kind, room and side,
// and the code of the room's alarm.
struct Placed {
  std::string kind, scene, code;
  bool back = false;
};

Placed PlacedBear(const testing_support::BinaryRun& r, const std::string& kind) {
  Placed p;
  std::vector<json> states = testing_support::EventsOf(r, "state");
  if (states.empty()) return p;
  for (const json& b : states.back()["bears"])
    if (b["kind"] == kind) {
      p.kind = kind;
      p.scene = b["scene"];
      p.back = b["back"];
    }
  const json& codes = states.back()["codes"];
  if (!p.scene.empty() && codes.contains(p.scene)) p.code = codes[p.scene]["code"];
  return p;
}

// The sister in a lit room of night 2: her cry after the haunting, the hint
// that names her two seconds after she is seen, her approach stages shown
// three quarters of a second each (a second apart), and her attack.
TEST_F(BearRoadTest, NightTwosSisterCriesIsNamedAndComesQuicker) {
  OpenNight(2);
  const std::string toHer = std::string(kIntoTheNight) + kToTheSister;
  Placed she = PlacedBear(Launch(toHer), "bearsister");
  // The road below walks to room 1; another seed's draw needs another road.
  ASSERT_EQ(she.scene, "room_1") << "seed 7 puts the sister in room 1";
  ASSERT_EQ(she.code, "0000");
  OpenNight(2);  // as the first run found it
  auto r = Launch(toHer + R"(swipe down cell_body
idle
tap door_room_1
idle
swipe left
idle
hold luk 2.5
wait 22
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 5u);
  EXPECT_EQ(shows[0]["kind"], "bearsister");
  EXPECT_EQ(shows[0]["scene"], "room_1");
  long haunted = FirstFrame(r, "sound", "name", "haunted", FrameOf(shows[0]));
  long cry = FirstFrame(r, "sound", "name", "hihihi");
  EXPECT_GT(cry, haunted);
  EXPECT_LT(cry, FrameOf(shows[1]));
  EXPECT_EQ(FirstFrame(r, "sound", "name", "evil", FrameOf(shows[0])), FrameOf(shows[1]))
      << "she cries instead of the default's evil laugh";
  long named = FirstFrame(r, "message", "id", "bearsister");
  EXPECT_NEAR((named - FrameOf(shows[0])) / 60.0, 2.5, 0.6) << "two seconds after the next poll";
  for (int stage = 1; stage <= 3; ++stage) EXPECT_EQ(shows[std::size_t(stage)]["stage"], stage);
  for (int stage = 2; stage <= 3; ++stage) {
    double apart =
        shows[std::size_t(stage)]["time"].get<double>() - shows[std::size_t(stage) - 1]["time"].get<double>();
    EXPECT_NEAR(apart, 0.75 + 1, 0.1) << "stage " << stage;
  }
  EXPECT_EQ(shows[4]["stage"], 4);
  EXPECT_EQ(FirstFrame(r, "sound", "name", "roar"), FrameOf(shows[4]));
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"], 3);
  // The release of the held hatch came after the view had turned to her: it
  // tapped nothing (the front's door lies under the hatch).
  for (const json& sc : Events(r, "scene"))
    EXPECT_FALSE(FrameOf(sc) > FrameOf(shows[0]) && FrameOf(sc) < FrameOf(shows[4])) << sc.dump();
  EXPECT_EQ(Events(r, "state").back()["scene"], "screen_failed");
}

// The doctor in the club on night 2: its alarm's code typed on the phone,
// it is named two seconds after it is seen, follows the player through the
// yard and room 2 (whose telephone it sets ringing) to the toy train, and
// the train, arriving while the doctor stands there in its second approach
// stage, hits it and throws it out.
TEST_F(BearRoadTest, TheToyTrainThrowsOutThePursuingDoctor) {
  OpenNight(2);
  const std::string toIt = std::string(kIntoTheNight) + kToTheDoctor;
  Placed doc = PlacedBear(Launch(toIt), "beardoctor");
  // The road below walks from the club; another seed's draw needs another road.
  ASSERT_EQ(doc.scene, "room_club") << "seed 7 puts the doctor in the club";
  ASSERT_EQ(doc.back, false);
  ASSERT_EQ(doc.code.size(), 4u);
  std::string typed;
  for (char d : doc.code) typed += std::string("tap cell_num") + d + "\nwait 0.2\n";
  // The player looks away from the train once, then back: its run starts
  // over from 0, so that it arrives while the doctor shows itself.
  OpenNight(2);  // as the first run found it
  auto r = Launch(toIt + R"(tap door_motel_right
idle
tap door_room_club
idle
swipe left
idle
hold luk 2.5
wait 0.3
)" + typed + R"(wait 1.1
lights on
tap door_motel_right
idle
tap door_motel_center
idle
lights on
tap door_room_2
idle
lights on
tap door_toy_train
idle
swipe left
idle
wait 0.5
swipe right
idle
wait 17
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_GE(shows.size(), 3u);
  EXPECT_EQ(shows[0]["kind"], "beardoctor");
  EXPECT_EQ(shows[0]["scene"], "room_club");
  EXPECT_GT(FirstFrame(r, "alarm", "room", "room_club"), 0);
  long named = FirstFrame(r, "message", "id", "beardoctor");
  EXPECT_NEAR((named - FrameOf(shows[0])) / 60.0, 2.5, 0.6);
  // Its first step, in the club itself, sets the club's telephone ringing.
  long firstStep = FrameOf(SoundsNamed(r, "crunch").at(0));
  long ring = FirstFrame(r, "sound", "name", "phone", FrameOf(shows[0]));
  EXPECT_GE(ring, firstStep);
  EXPECT_LT(ring, firstStep + 10);

  for (std::size_t i = 1; i < shows.size(); ++i) {
    EXPECT_EQ(shows[i]["scene"], "toy_train");
    EXPECT_EQ(shows[i]["stage"], int(i));
  }
  ASSERT_EQ(shows.size(), 3u) << "hit in its second stage";
  long hit = FirstFrame(r, "sound", "name", "udar");
  EXPECT_GT(hit, FrameOf(shows[2]));
  EXPECT_LT(hit, FrameOf(shows[2]) + 60) << "while it stands there";
  for (const char* s : {"train1", "train3"})
    EXPECT_LT(FirstFrame(r, "sound", "name", s, FrameOf(shows[0])), hit) << s;
  std::vector<json> gone = BearEvents(r, "destroy");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]["scene"], "toy_train");
  EXPECT_NEAR((FrameOf(gone[0]) - hit) / 60.0, 3, 0.1) << "it flies off for three seconds";
  EXPECT_FALSE(Played(r, "roar"));
  EXPECT_TRUE(Events(r, "end").empty()) << "the train spared the player this time";
  const json last = Events(r, "state").back();
  EXPECT_EQ(last["scene"], "toy_train");
  EXPECT_EQ(last["ended"], false);
  EXPECT_TRUE(last["bears"].empty());
}

// Night 5, whose menu shows a hint first (the first tap closes it), with the
// clock at 0:59: the skeleton has come by 0:35 and the mask comes between
// 1:00 and 1:25, both with alarms that want their codes.
constexpr const char* kIntoNightFive = R"(skip
idle
tap dver_play
idle
tap dver_play
idle
wait 3
tap ambience
idle
clock 59
wait 28
state
)";

// The mask met in its room cries its own cry, is named, and raises an alarm
// with a code in the lit room it follows the player into; its attack clears
// every other bear of the night away.
TEST_F(BearRoadTest, TheMaskCriesAndRaisesAnAlarmWhereItComesIn) {
  OpenNight(5);
  Placed mask = PlacedBear(Launch(kIntoNightFive), "bearmask");
  // The road below walks to room 1; another seed's draw needs another road.
  ASSERT_EQ(mask.scene, "room_1") << "seed 7 puts the mask in room 1";
  ASSERT_EQ(mask.code.size(), 4u);
  std::string typed;
  for (char d : mask.code) typed += std::string("tap cell_num") + d + "\nwait 0.2\n";
  OpenNight(5);  // as the first run found it
  auto r = Launch(std::string(kIntoNightFive) + R"(swipe down cell_body
idle
tap door_room_1
idle
swipe left
idle
hold luk 2.5
wait 0.3
)" + typed + R"(wait 7
swipe down cell_body
idle
lights on
tap door_motel_center
idle
tap door_room_2
idle
wait 18
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(Events(r, "state").at(0)["night"], 5);
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 5u);
  EXPECT_EQ(shows[0]["kind"], "bearmask");
  EXPECT_EQ(shows[0]["scene"], "room_1");
  long cry = FirstFrame(r, "sound", "name", "hohoho");
  EXPECT_GT(cry, FirstFrame(r, "sound", "name", "haunted", FrameOf(shows[0])));
  EXPECT_LT(cry, FrameOf(shows[1]));
  EXPECT_EQ(FirstFrame(r, "sound", "name", "evil", FrameOf(shows[0])), FrameOf(shows[1]))
      << "it cries instead of the default's evil laugh";
  EXPECT_NEAR((FirstFrame(r, "message", "id", "bearmask") - FrameOf(shows[0])) / 60.0, 2.5, 0.6);

  // Room 2 was lit and without alarm: the mask coming in raised one, with a code.
  long entered = FirstFrame(r, "scene", "name", "room_2");
  ASSERT_GT(entered, 0);
  long raised = -1;
  for (const json& a : Events(r, "alarm"))
    if (a["room"] == "room_2" && a["on"] == true) raised = FrameOf(a);
  EXPECT_GT(raised, entered);
  json inRoom2;
  for (const json& b : shows)
    if (b["scene"] == "room_2" && inRoom2.is_null()) inRoom2 = b;
  ASSERT_TRUE(inRoom2.is_object());
  EXPECT_LE(FrameOf(inRoom2) - raised, 2) << "raised as it came in";
  const json last = Events(r, "state").back();
  ASSERT_TRUE(last["codes"].contains("room_2"));
  EXPECT_NE(last["codes"]["room_2"]["code"], "0000");

  // The attack ends the night and takes the skeleton knocking in its room.
  EXPECT_EQ(shows[4]["stage"], 4);
  long roar = FirstFrame(r, "sound", "name", "roar");
  EXPECT_EQ(roar, FrameOf(shows[4]));
  std::vector<json> gone = BearEvents(r, "destroy");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]["kind"], "bearskeleton");
  EXPECT_EQ(FrameOf(gone[0]), roar);
  ASSERT_EQ(last["bears"].size(), 1u);
  EXPECT_EQ(last["bears"][0]["kind"], "bearmask");
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"], 3);
}

// Night 5 at 0:35, the end of the skeleton's window (0:10 to 0:35).
constexpr const char* kToTheSkeleton = R"(skip
idle
tap dver_play
idle
tap dver_play
idle
wait 3
tap ambience
idle
clock 35
wait 3
state
)";

// The skeleton met in room 4 (the release of the held hatch types no key of
// the code pad that came up under the finger): once it has stepped into its
// room behind the fleeing player, the yard's door into that room stays shut;
// it shows each approach stage for a second and a half, and attacks.
TEST_F(BearRoadTest, TheSkeletonLocksTheDoorOfTheRoomItEnters) {
  OpenNight(5);
  Placed skeleton = PlacedBear(Launch(kToTheSkeleton), "bearskeleton");
  // The road below walks to room 4; another seed's draw needs another road.
  ASSERT_EQ(skeleton.scene, "room_4") << "seed 7 puts the skeleton in room 4";
  ASSERT_EQ(skeleton.code.size(), 4u);
  ASSERT_EQ(skeleton.back, false);
  std::string typed;
  for (char d : skeleton.code) typed += std::string("tap cell_num") + d + "\nwait 0.2\n";
  OpenNight(5);  // as the first run found it
  auto r = Launch(std::string(kToTheSkeleton) + R"(swipe down cell_body
idle
swipe left
idle
tap door_room_4
idle
swipe left
idle
hold luk 2.5
wait 0.3
)" + typed + R"(wait 1.1
lights on
tap door_motel_center
idle
wait 7
tap door_room_4
idle
wait 18
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> off;
  for (const json& a : Events(r, "alarm"))
    if (a["room"] == "room_4" && a["on"] == false) off.push_back(a);
  ASSERT_EQ(off.size(), 1u) << "the code typed as it stands clears the alarm";
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 5u);
  EXPECT_EQ(shows[0]["scene"], "room_4");
  EXPECT_GT(FrameOf(shows[0]), FrameOf(off[0]));

  // Its first step, into its own room: the door there is locked from then on.
  long step = FrameOf(SoundsNamed(r, "crunch").at(0));
  long tapped = -1;
  for (const json& t : Events(r, "tap"))
    if (t["node"] == "door_room_4" && FrameOf(t) > FrameOf(shows[0])) tapped = FrameOf(t);
  ASSERT_GT(tapped, step);
  EXPECT_EQ(FirstFrame(r, "sound", "name", "locked", tapped), tapped + 2);
  for (const json& sc : Events(r, "scene"))
    EXPECT_FALSE(sc["name"] == "room_4" && FrameOf(sc) > tapped) << "the door stayed shut";

  for (int stage = 1; stage <= 4; ++stage) {
    EXPECT_EQ(shows[std::size_t(stage)]["stage"], stage);
    EXPECT_EQ(shows[std::size_t(stage)]["scene"], "motel_center");
  }
  for (int stage = 2; stage <= 3; ++stage) {
    double apart =
        shows[std::size_t(stage)]["time"].get<double>() - shows[std::size_t(stage) - 1]["time"].get<double>();
    EXPECT_NEAR(apart, 1.5 + 1, 0.1) << "stage " << stage;
  }
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"], 3);
}

// Night 6 at 1:29: the shadow comes between 1:30 and 1:35, with an alarm.
constexpr const char* kIntoNightSix = R"(skip
idle
tap dver_play
idle
tap dver_play
idle
wait 3
tap ambience
idle
clock 89
wait 9
state
)";

// The shadow bear's first window watch never drives it away: the player in
// the dark, silent room 1 sees it at the window for six seconds, and then it
// comes in all the same.
TEST_F(BearRoadTest, TheShadowsFirstWatchAtTheWindowDoesNotDriveItAway) {
  OpenNight(6);
  Placed shadow = PlacedBear(Launch(kIntoNightSix), "bearshadow");
  // The road below walks from the barn; another seed's draw needs another road.
  ASSERT_EQ(shadow.scene, "room_barn") << "seed 7 puts the shadow in the barn";
  ASSERT_EQ(shadow.code, "0000");
  OpenNight(6);  // as the first run found it
  // The player waits in the yard before going in, so that room 1's appliances
  // are still quiet when the watch is over.
  auto r = Launch(std::string(kIntoNightSix) + R"(swipe down cell_body
idle
tap door_motel_right
idle
tap door_room_barn
idle
swipe left
idle
hold luk 2.5
wait 1
lights on
tap door_motel_right
idle
tap door_motel_center
idle
wait 5
swipe down cell_body
idle
tap door_room_1
idle
tap switch_lamp
wait 25
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_GT(FirstFrame(r, "message", "id", "bearshadow"), 0);
  std::vector<json> shows = BearEvents(r, "show");
  ASSERT_EQ(shows.size(), 6u) << "the barn, the window, three stages and the attack";
  EXPECT_EQ(shows[0]["scene"], "room_barn");
  EXPECT_EQ(shows[1]["scene"], "room_1");
  EXPECT_EQ(shows[1]["stage"], 0);
  // Half a second's turn to the window, then six seconds of watching.
  double watched = shows[2]["time"].get<double>() - shows[1]["time"].get<double>();
  EXPECT_GT(watched, 6.4);
  EXPECT_LT(watched, 6.8);
  for (int stage = 1; stage <= 4; ++stage) {
    EXPECT_EQ(shows[std::size_t(stage) + 1]["stage"], stage);
    EXPECT_EQ(shows[std::size_t(stage) + 1]["scene"], "room_1");
  }
  // Dark and silent all that time: no appliance went off before it came in.
  long in = FrameOf(shows[2]);
  long entered = FirstFrame(r, "scene", "name", "room_1");
  for (const char* noise : {"budilnik", "tv"}) {
    long heard = FirstFrame(r, "sound", "name", noise, entered);
    EXPECT_TRUE(heard < 0 || heard > in) << noise;
  }
  EXPECT_TRUE(BearEvents(r, "destroy").empty());
  EXPECT_EQ(FirstFrame(r, "sound", "name", "roar"), FrameOf(shows[5]));
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"], 3);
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
