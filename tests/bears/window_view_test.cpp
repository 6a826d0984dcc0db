// The shipped rooms seen through their windows: a bear of each kind looking
// in, as a window watch stands it behind the pane, keeps its face clear of
// the room's appliance timers, which are drawn over the pane and would
// otherwise hide the face the player is meant to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/components.h"
#include "game/bears/bear_controller.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/utils.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/world_rect.h"

namespace game::testing {
namespace {

// The world rectangle a sprite covers.
WorldRect Covers(const eng::Node* n) {
  const auto* s = n->Get<eng::Sprite>();
  eng::Vec2 size = s->DrawnSize();
  return WorldRectOf(n, -s->pivot.x * size.x, -s->pivot.y * size.y, (1 - s->pivot.x) * size.x,
                     (1 - s->pivot.y) * size.y);
}

std::string Where(const WorldRect& r) {
  return "(" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ")-(" + std::to_string(r.x1) + ", " +
         std::to_string(r.y1) + ")";
}

class WindowViewTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The sprites' sizes are in the scene data: the pictures stay out.
    UseShippedAssetsWithoutPictures("window_view");
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    InitNightScenes();
    Frame();
  }
};

TEST_F(WindowViewTest, ABearLookingInKeepsItsFaceClearOfTheRoomsTimers) {
  const char* const kinds[] = {"bear",      "bearsister", "beardoctor",   "bearmask",
                               "bearuncle", "bearlumber", "bearskeleton", "bearshadow"};
  int rooms = 0;
  for (SceneController* scene : Global::Scenes) {
    const std::string& sn = scene->GetNode()->Name();
    eng::Node* window = Utils::FindChild(scene->GetNode(), "window");
    if (!window || !window->Get<eng::Sprite>()) continue;
    ++rooms;
    auto* woc = window->Get<ObjectController>();
    eng::Node* side = woc ? woc->GetBackParent() : Utils::FindParent(window, "back");
    ASSERT_NE(side, nullptr) << sn;
    // The timers drawn on the window's side: every chart set-up made there.
    std::vector<eng::Node*> charts;
    for (ObjectController* oc : scene->Objects())
      if (oc->GetBackParent() == side) {
        eng::Node* chart = Utils::FindChild(side, "chart_" + oc->GetNode()->Name());
        if (chart && chart->Get<PieChart>() && chart->Get<eng::Sprite>() &&
            std::find(charts.begin(), charts.end(), chart) == charts.end())
          charts.push_back(chart);
      }
    for (const char* kind : kinds) {
      eng::Node* t = Utils::FindChild(Global::Bears, kind);
      ASSERT_NE(t, nullptr) << kind;
      BearController* copy = world->Instantiate(*t, side)->Get<BearController>();
      ASSERT_NE(copy, nullptr) << kind;
      copy->GetNode()->SetActive(true);
      copy->StandAtWindow(window);
      Frame();
      eng::Node* face = Utils::FindChild(copy->GetNode(), "face");
      ASSERT_NE(face, nullptr) << kind;
      const WorldRect f = Covers(face);
      for (eng::Node* chart : charts)
        EXPECT_FALSE(Covers(chart).Overlaps(f))
            << sn << ": " << chart->Name() << " at " << Where(Covers(chart)) << " covers the face of a "
            << kind << " looking in, at " << Where(f);
      copy->DestroyBear();
      Frame();
    }
  }
  EXPECT_GE(rooms, 10) << "every room a bear can look into has a window";
}

}  // namespace
}  // namespace game::testing
