// The day menu's settings panel on a screen that changes its shape while the
// panel is open (a window resized, a phone turned): it takes the size it
// would have had if opened on the new screen, as the cameras and the phone
// lay themselves out again.
#include "game/locations/settings_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/input.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"

namespace game::testing {
namespace {

class SettingsPanelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseShippedAssetsWithoutPictures("settings_panel");
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(settings_panel::Panel(), nullptr);
  }
  void TearDown() override {
    eng::Input().resized = false;
    GameTest::TearDown();
  }
  // The screen takes a new shape; with told, the platform says so for a frame.
  void Shape(float aspect, bool told) {
    for (eng::Camera* cam : world->FindAllActive<eng::Camera>()) cam->aspect = aspect;
    eng::Input().resized = told;
    Frame();
    eng::Input().resized = false;
  }
  // The panel's size when opened on the present screen.
  eng::Vec3 OpenedSize() {
    settings_panel::Tap("settings_close");
    settings_panel::Tap("settings_open");
    return settings_panel::Panel()->localScale;
  }
};

TEST_F(SettingsPanelTest, AnOpenPanelFollowsTheScreensNewShape) {
  struct Case {
    float from, to;
  };
  const Case cases[] = {{16.0f / 9, 4.0f / 3}, {4.0f / 3, 21.0f / 9}, {4.0f / 3, 3.0f / 2}};
  for (const Case& c : cases) {
    Shape(c.from, true);
    ASSERT_TRUE(settings_panel::Tap("settings_open"));
    const eng::Vec3 before = settings_panel::Panel()->localScale;
    Shape(c.to, true);
    ASSERT_TRUE(settings_panel::IsOpen());
    const eng::Vec3 after = settings_panel::Panel()->localScale;
    const eng::Vec3 opened = OpenedSize();
    EXPECT_NE(before.x, opened.x) << c.from << " to " << c.to << ": the case shows no change";
    EXPECT_FLOAT_EQ(after.x, opened.x) << c.from << " to " << c.to;
    EXPECT_FLOAT_EQ(after.y, opened.y) << c.from << " to " << c.to;
    settings_panel::Tap("settings_close");
  }
}

}  // namespace
}  // namespace game::testing
