// The shipped level's doors: from the yard where a night begins, every
// location is reached by walking through doors, every door a player can see
// can be tapped and leads somewhere, and a door closed for the night says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/components.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {
namespace {

class ShippedDoorsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The shipped resource folder without its pictures: the walk is about
    // doors, and decoding every backdrop again at each arrival would be most
    // of its time. A missing picture only leaves its sprite empty.
    UseShippedAssetsWithoutPictures("shipped_doors");
    savedLog_ = eng::SetLogSink([this](const std::string& line) { logged.push_back(line); });
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::GC, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
    InitNightScenes();
    Global::Cell->GetNode()->SetActive(true);
    Frame();
  }
  void TearDown() override {
    eng::SetLogSink(savedLog_);
    GameTest::TearDown();
  }

  SceneController* Here() { return Global::CC->CurrentScene; }
  // Taps the door from the side of its scene it stands on and walks through,
  // up to the frame in which the next scene is shown.
  std::string Walk(SceneController& from, ObjectController& door) {
    SceneController::HideAll();
    from.Show(door.GetBack());
    return Through(from, door);
  }
  std::string Through(SceneController& from, ObjectController& door) {
    eng::RoutineHandle walk = Global::CP->Run(from.Process(door.GetNode()).Kind("Process"));
    for (int i = 0; i < 600 && world->Routines().IsRunning(walk); ++i) Frame();
    return Here() ? Here()->GetNode()->Name() : "";
  }
  static bool IsLocation(const std::string& s) {
    return s != "motel_day" && s != "scene_mail" && s.rfind("screen_", 0) != 0;
  }

  std::vector<std::string> logged;

 private:
  eng::LogSink savedLog_;
};

TEST_F(ShippedDoorsTest, EveryLocationIsReachedThroughDoorsFromTheYard) {
  Global::GC->UnlockRooms(Global::GC->allrooms);
  // One forward turn leads out of the forest; a turn back is a wrong one.
  Global::Cell->fmap = "f";
  std::map<std::string, std::set<std::string>> leads;
  std::vector<std::string> queue{"motel_center"};
  std::set<std::string> reached{"motel_center"};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    SceneController* from = SceneController::Find(queue[i]);
    ASSERT_NE(from, nullptr) << queue[i];
    std::vector<ObjectController*> doors;
    for (ObjectController* oc : from->Objects())
      if (oc->GetNode()->Name().find("door") != std::string::npos) doors.push_back(oc);
    for (ObjectController* door : doors) {
      const std::string name = queue[i] + "/" + door->GetNode()->Name();
      auto* box = door->GetNode()->Get<eng::HitBox>();
      ASSERT_NE(box, nullptr) << name;
      EXPECT_FALSE(box->trigger) << name << " cannot be tapped";
      Global::Cell->ftrack = "";
      std::string to = Walk(*from, *door);
      EXPECT_FALSE(to.empty()) << name;
      // Only a wrong turn in the forest comes back where it started.
      if (queue[i] != "room_prohod") {
        EXPECT_NE(to, queue[i]) << name << " leads nowhere";
      }
      leads[queue[i]].insert(to);
      if (reached.insert(to).second) queue.push_back(to);
    }
  }
  for (SceneController* s : Global::Scenes) {
    const std::string& n = s->GetNode()->Name();
    if (IsLocation(n)) {
      EXPECT_TRUE(reached.count(n)) << n << " is not reached through any door";
    }
  }
  // Every door found its scene.
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("leads to no scene"), std::string::npos) << line;
  }
  EXPECT_TRUE(leads["room_prohod"].count("motel_polyana"));
  EXPECT_TRUE(leads["room_prohod"].count("room_izba"));
}

TEST_F(ShippedDoorsTest, TheHutShowsItsDoorHalfwayAndADoorClosedForTheNightSaysNotToday) {
  Global::GC->UnlockRooms({"room_1", "room_prohod"});
  Global::Cell->fmap = "fbfb";
  SceneController* yard = SceneController::Find("motel_center");
  ObjectController* door3 = Utils::FindOC(yard->GetNode(), "door_room_3");
  ASSERT_NE(door3, nullptr);
  ASSERT_TRUE(door3->closed);
  EXPECT_EQ(Walk(*yard, *door3), "motel_center");
  ASSERT_NE(Global::Itext, nullptr);
  EXPECT_EQ(Global::Itext->GetNode()->Get<ObjectController>()->resource, "nottoday");

  // Halfway along a way of four turns the hut stands with its door in view.
  SceneController* passage = SceneController::Find("room_prohod");
  ObjectController* back = Utils::FindOC(passage->GetNode(), "door_forest_back");
  Global::Cell->ftrack = "f";
  ASSERT_EQ(Walk(*passage, *back), "room_prohod");
  ObjectController* hut = Utils::FindOC(passage->GetNode(), "hizhina");
  ObjectController* hutDoor = Utils::FindOC(passage->GetNode(), "door_room_izba");
  EXPECT_TRUE(hut->IsVisible());
  EXPECT_TRUE(hutDoor->ReallyVisible() && hutDoor->IsVisible());
  // The hut is closed on this night.
  EXPECT_TRUE(hutDoor->closed);
}

}  // namespace
}  // namespace game::testing
