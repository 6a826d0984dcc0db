// What the driver hands a player of what the state line holds: only what a
// person at the screen sees. The hidden fields never pass, the forest way as
// the map draws it only while the map is open, and bears only where they are
// drawn on the side on screen.
#include "app/player_senses.h"

#include <gtest/gtest.h>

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
