// A honey jar put out in any location of the shipped level stands clear of
// everything the player taps or reads there: garbage and the digit under it,
// hatches, appliances, switches and doors. The jar is drawn over the scene
// and its box takes the tap, so a jar on a piece of garbage would hide it and
// take the press meant for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/components.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/utils.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"
#include "game/world_rect.h"

namespace game::testing {
namespace {

// The world rectangle of a node's hit box.
WorldRect BoxOf(const eng::Node* n) {
  const auto* b = n->Get<eng::HitBox>();
  return WorldRectOf(n, b->offset.x - b->size.x / 2, b->offset.y - b->size.y / 2, b->offset.x + b->size.x / 2,
                     b->offset.y + b->size.y / 2);
}

bool PlayerTapsOrReads(const std::string& n) {
  if (n == "fbox_open" || n.rfind("chart_", 0) == 0) return false;
  for (const char* part :
       {"musor", "label_num", "luk", "switch", "trubka", "phone", "light_shum", "musicbox", "mboxtop",
        "igrushki", "fbox", "budilnik", "holodilnik", "bachok", "chaynik", "kosilka", "door"})
    if (n.find(part) != std::string::npos) return true;
  return false;
}

class HoneyPlaceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseShippedAssetsWithoutPictures("honey_place");
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    InitNightScenes();
    // The phone is out during a night; putting a jar out writes its count.
    Utils::FindChild(Global::Effects, "Cell")->SetActive(true);
    Frame();
  }
};

TEST_F(HoneyPlaceTest, AJarPutOutAnywhereLeavesClearWhatThePlayerTapsThere) {
  int sides = 0;
  for (SceneController* scene : Global::Scenes) {
    const std::string& sn = scene->GetNode()->Name();
    if (sn == "motel_day" || sn == "scene_mail" || sn.rfind("screen_", 0) == 0) continue;
    for (bool back : {false, true}) {
      eng::Node* side = Utils::FindChild(scene->GetNode(), back ? "back" : "front");
      if (!side) continue;
      SceneController::HideAll();
      scene->Show(back);
      Global::CC->CurrentScene = scene;
      eng::GlobalPrefs().SetInt(pref::kState, 1);
      scene->SetHoney();
      eng::Node* jar = Utils::FindChild(side, back ? "back_honey" : "honey");
      ASSERT_NE(jar, nullptr) << sn << (back ? " back" : " front") << ": no jar was put out";
      ++sides;
      const WorldRect j = BoxOf(jar);
      for (ObjectController* oc : scene->Objects()) {
        eng::Node* n = oc->GetNode();
        if (n == jar || oc->GetBackParent() != side || !PlayerTapsOrReads(n->Name()) ||
            !n->Get<eng::HitBox>())
          continue;
        EXPECT_FALSE(BoxOf(n).Overlaps(j))
            << sn << (back ? " back" : " front") << ": the jar stands over " << n->Name();
      }
      world->Destroy(jar);
      Frame();
    }
  }
  EXPECT_GE(sides, 20) << "the yards, the rooms, the forest and the hut";
}

}  // namespace
}  // namespace game::testing
