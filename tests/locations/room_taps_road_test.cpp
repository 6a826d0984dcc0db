// A room's devices on the shipped content, tapped as a player taps them: the
// built binary runs a headless script and the trace tells what was heard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

using nlohmann::json;

class RoomTapsRoad : public testing_support::ShippedGameRun {
 protected:
  testing_support::BinaryRun Launch(const std::string& script) { return ShippedGameRun::Launch(script, 5); }
};

// Frame of every event of that kind with that name (sounds) or node (taps).
std::vector<long> Frames(const testing_support::BinaryRun& r, const std::string& ev,
                         const std::string& name) {
  std::vector<long> out;
  for (const json& j : r.trace) {
    if (!j.is_object() || j.value("ev", "") != ev) continue;
    const char* field = ev == "tap" ? "node" : "name";
    if (j.contains(field) && j[field].is_string() && j[field] == name) out.push_back(j["frame"].get<long>());
  }
  return out;
}

TEST_F(RoomTapsRoad, TheGuardsKettleAnswersOnlyOnceItBoilsAndTheSwitchDarkensTheOffice) {
  auto r = Launch(
      "skip\n"
      "show room_guard\n"
      "idle\n"
      "wait 10\n"
      "tap chaynik\n"  // 10 s: still quiet
      "wait 5\n"
      "tap chaynik\n"  // 15 s: boiling since 14 s
      "wait 0.5\n"
      "tap switch_lamp\n"
      "wait 0.5\n"
      "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<long> taps = Frames(r, "tap", "chaynik");
  ASSERT_EQ(taps.size(), 2u);
  std::vector<long> boils = Frames(r, "sound", "chaynik");
  ASSERT_FALSE(boils.empty());
  EXPECT_GT(boils.front(), taps[0]);
  EXPECT_LT(boils.front(), taps[1]);
  // One answer, to the second tap, within the frames of its press and release.
  std::vector<long> hangups = Frames(r, "sound", "hangup");
  ASSERT_EQ(hangups.size(), 1u);
  EXPECT_GE(hangups[0], taps[1]);
  EXPECT_LE(hangups[0], taps[1] + 3);
  EXPECT_EQ(Frames(r, "sound", "switch").size(), 1u);
  json state;
  for (const json& j : r.trace)
    if (j.is_object() && j.value("ev", "") == "state") state = j;
  EXPECT_EQ(state["dark"], true);
}

// The first night's room 2: its telephone, television and alarm clock go off
// while the player stays, and a tap on each silences it.
TEST_F(RoomTapsRoad, RoomTwosTelephoneTelevisionAndAlarmClockAreSilencedOnTheFirstNight) {
  auto r = Launch(
      "skip\n"
      "idle\n"
      "tap dver_play\n"
      "idle\n"
      "wait 3\n"
      "tap ambience\n"
      "idle\n"
      "tap door_room_2\n"
      "idle\n"
      "swipe left\n"  // the back side: telephone, television, alarm clock
      "idle\n"
      "wait 19\n"
      // Turning puts the phone away, which the messages bring up.
      "swipe left\n"
      "idle\n"
      "swipe left\n"
      "idle\n"
      "state\n"
      "tap trubka\n"
      "wait 0.2\n"
      "tap light_shum\n"
      "wait 0.2\n"
      "tap budilnik\n"
      "wait 0.2\n"
      "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> states;
  for (const json& j : r.trace)
    if (j.is_object() && j.value("ev", "") == "state") states.push_back(j);
  ASSERT_EQ(states.size(), 2u);
  ASSERT_EQ(states[0]["scene"], "room_2");
  ASSERT_EQ(states[0]["back"], true);
  struct Gone {
    const char* appliance;
    double threshold;
  };
  for (auto [a, threshold] : {Gone{"trubka", 18}, Gone{"light_shum", 16}, Gone{"budilnik", 16}}) {
    EXPECT_GT(states[0]["appliances"][a].get<double>(), threshold) << a;
    EXPECT_LT(states[1]["appliances"][a].get<double>(), 1) << a;
  }
  // The ring was heard before the answer; each tap answered once.
  const long answered = Frames(r, "tap", "trubka").at(0);
  std::vector<long> rings = Frames(r, "sound", "phone");
  ASSERT_FALSE(rings.empty());
  EXPECT_LT(rings.front(), answered);
  EXPECT_EQ(Frames(r, "sound", "hangup").size(), 2u);
  EXPECT_EQ(Frames(r, "sound", "tv").size(), 1u);
}

}  // namespace
