// A night's start: the reset of the level and the room doors.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/pref_keys.h"
#include "night/night_fixture.h"

namespace game {
namespace {

// Checks what starting a night resets and how UnlockRooms sets the room doors. The tests first put
// the level in a state the call must change, such as a closed door or a white lock light, so that
// a pass cannot come from the level's initial state. UnlockRooms opens the doors to the rooms it
// is given, closes the other room doors and lists the open rooms in gc->openrooms, once per door.
class NightStartTest : public testing::NightTest {
 protected:
  ObjectController* Door(const char* scene, const char* name) {
    return In(scene, name)->Get<ObjectController>();
  }
};

TEST_F(NightStartTest, ResetsHoneyHintsAndWeatherAndOpensEveryRoom) {
  // Any value but 3 would do here, since the start must bring it back to 3.
  pref::StoreInt(pref::kState, 7);
  gc->ifs = {"ifrun"};
  Door("motel_center", "door_room_1")->closed = true;
  StartNight(5);
  EXPECT_EQ(Pref(pref::kState, 0), 3);
  EXPECT_TRUE(gc->ifs.empty());
  EXPECT_EQ(Global::CP->GetContains("Storm").size(), 1u);
  for (auto [scene, door] : {std::pair{"motel_center", "door_room_1"},
                             {"motel_center", "door_room_3"},
                             {"motel_center", "door_room_izba"},
                             {"room_prohod", "door_room_2"}})
    EXPECT_FALSE(Door(scene, door)->closed) << door;
}

// Night 8 resets the honey as night 5 does, but leaves the closed door closed and opens no rooms.
TEST_F(NightStartTest, AnyOtherNightOnlyResets) {
  Door("motel_center", "door_room_1")->closed = true;
  pref::StoreInt(pref::kState, 0);
  StartNight(8);
  EXPECT_EQ(Pref(pref::kState, 0), 3);
  EXPECT_TRUE(Door("motel_center", "door_room_1")->closed);
  EXPECT_TRUE(gc->openrooms.empty());
}

TEST_F(NightStartTest, OpenRoomsCountEveryDoorAndNeverTheForest) {
  gc->UnlockRooms(gc->allrooms);
  std::vector<std::string> open = gc->openrooms;
  // Sorted so that the order of the doors does not matter; the duplicates stay and are counted.
  std::sort(open.begin(), open.end());
  // room_1 has two doors (the last "door" in a name names the room), the
  // hut's doors open but it is never drawn.
  EXPECT_EQ(open, (std::vector<std::string>{"room_1", "room_1", "room_2", "room_3"}));
}

TEST_F(NightStartTest, ClosedRoomsGetTheirLockLightBlack) {
  eng::Node* lock = In("motel_center", "light_lock_room_3");
  lock->Get<ObjectController>()->SetColor({1, 1, 1, 1});
  Door("motel_center", "door_prohod")->closed = true;
  gc->UnlockRooms(GameController::ls({"room_1", "room_izba"}));
  // The hut's door opens as asked, yet the hut is missing from the list.
  EXPECT_EQ(gc->openrooms, (std::vector<std::string>{"room_1", "room_1"}));
  EXPECT_FALSE(Door("motel_center", "door_room_1")->closed);
  EXPECT_FALSE(Door("motel_center", "door_room_izba")->closed);
  EXPECT_TRUE(Door("motel_center", "door_room_3")->closed);
  EXPECT_TRUE(Door("room_prohod", "door_room_2")->closed);
  EXPECT_TRUE(lock->Get<eng::Sprite>()->color.Near({0, 0, 0, 1}));
  EXPECT_TRUE(Door("motel_center", "door_prohod")->closed) << "not a door to a room: left alone";
}

}  // namespace
}  // namespace game
