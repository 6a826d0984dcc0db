// What the driver hands a player of what the state line holds: only what a
// person at the screen sees. The hidden fields never pass, the forest way as
// the map draws it only while the map is open, and bears only where they are
// drawn on the side on screen.
//
// Those senses are built from the game without the fields nobody sees; they
// must be exactly the whole state line cut down, and each field asked for
// alone exactly the whole line's field, in every situation the senses tell
// apart: bears shown, hidden, on the other side or elsewhere, alarms raised,
// the map open.
#include "app/player_senses.h"

#include <gtest/gtest.h>

#include <string_view>

#include "bears/bears_fixture.h"
#include "game/core/game_boot.h"
#include "game/devices/map_controller.h"

namespace {

using nlohmann::json;

json State(bool mapOpen) {
  return {{"scene", "room_1"},
          {"back", true},
          {"clock", 120.5},
          {"map", mapOpen},
          {"alarms", json::array({"room_2"})},
          {"fmap", "fbfb"},
          {"ftrack", "fb"},
          {"codes", {{"room_2", {{"code", "1234"}, {"p", 1}}}}},
          {"events", json::array({{{"who", "bear"}, {"time", 200}}})},
          {"fail", 3},
          {"routines", 40},
          {"map_way", "\xE2\xAD\xA1\xE2\xAD\xA3?"},
          {"bears",
           json::array({{{"kind", "bear"}, {"scene", "room_1"}, {"back", true}, {"visible", true}},
                        {{"kind", "bearsister"}, {"scene", "room_1"}, {"back", false}, {"visible", true}},
                        {{"kind", "bearmask"}, {"scene", "room_2"}, {"back", true}, {"visible", true}},
                        {{"kind", "bearuncle"}, {"scene", "room_1"}, {"back", true}, {"visible", false}}})}};
}

TEST(PlayerSenses, HiddenFieldsNeverReachAPlayer) {
  for (bool mapOpen : {false, true}) {
    json seen = app::Seen(State(mapOpen), 7.0);
    for (const char* hidden : {"fmap", "ftrack", "codes", "events", "fail", "routines"})
      EXPECT_FALSE(seen.contains(hidden)) << hidden << (mapOpen ? " with the map open" : "");
    EXPECT_EQ(seen["scene"], "room_1");
    EXPECT_EQ(seen["alarms"], json::array({"room_2"}));
    EXPECT_EQ(seen["time"], 7.0);
    // Only the bear drawn on the side on screen.
    EXPECT_EQ(seen["bears"], json::array({{{"kind", "bear"}, {"visible", true}}}));
  }
}

TEST(PlayerSenses, TheMapsForestWayIsSeenOnlyWhileTheMapIsOpen) {
  struct Case {
    bool mapOpen;
    bool seen;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    json seen = app::Seen(State(c.mapOpen), 0);
    EXPECT_EQ(seen.contains("map_way"), c.seen) << "map open: " << c.mapOpen;
    if (c.seen) {
      EXPECT_EQ(seen["map_way"], "\xE2\xAD\xA1\xE2\xAD\xA3?");
    }
  }
}

}  // namespace

namespace game::testing {
namespace {

using PlayerSensesTest = BearTest;

// Every field of the whole line, asked for alone and all together by name.
void ExpectFieldsAsTheWholeLine(const eng::World& world) {
  const nlohmann::json whole = Hooks().State(world);
  std::vector<std::string> names;
  for (const auto& [k, v] : whole.items()) {
    names.push_back(k);
    const std::string_view one[] = {k};
    EXPECT_EQ(Hooks().State(world, one), nlohmann::json({{k, v}})) << k;
  }
  std::vector<std::string_view> all(names.begin(), names.end());
  EXPECT_EQ(Hooks().State(world, all), whole);
  const std::string_view unknown[] = {"no_such_field"};
  EXPECT_EQ(Hooks().State(world, unknown), nlohmann::json::object());
}

TEST_F(PlayerSensesTest, SensesAreTheStateLineCutDown) {
  ASSERT_NE(Global::Map, nullptr);
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::size_t bearsSeen;
  };
  const Case cases[] = {
      {"the yard, nothing about", [&] { Go("motel_center"); }, 0},
      {"a bear shown in the lit room",
       [&] {
         Lights("room_1", true);
         Go("room_1");
         AddBear("bear", "room_1", "door_motel_center", "stand");
         Frames(2);
       },
       1},
      {"the same bear from the room's other side",
       [&] {
         Go("room_1", true);
         Frames(2);
       },
       0},
      {"a bear knocking in the dark room",
       [&] {
         Lights("room_2", false);
         Go("room_2");
         AddBear("bear", "room_2", "door_motel_center", "seq");
         Frames(2);
       },
       0},
      {"bears elsewhere, an alarm up, the map open",
       [&] {
         Go("motel_center");
         SceneController::SetAlarm("room_1");
         Frames(2);
         Global::Map->GetNode()->SetActive(true);
         Frame();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    const nlohmann::json fast = app::Seen(Hooks(), *world, 12.5);
    EXPECT_EQ(fast, app::Seen(Hooks().State(*world), 12.5));
    EXPECT_EQ(fast["bears"].size(), c.bearsSeen) << fast["bears"].dump();
    EXPECT_FALSE(fast.contains("events") || fast.contains("codes") || fast.contains("fmap"));
    ExpectFieldsAsTheWholeLine(*world);
  }
  EXPECT_EQ(Hooks().State(*world)["alarms"], nlohmann::json::array({"room_1"})) << "the last case's alarm";
}

}  // namespace
}  // namespace game::testing
