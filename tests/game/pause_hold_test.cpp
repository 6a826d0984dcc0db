// When the game asks its platform to hold a pause behind a tap: exactly while
// a night is under way, not on the menu and not once the night has ended.
#include <gtest/gtest.h>

#include "game/core/game_boot.h"
#include "night/night_fixture.h"

namespace game {
namespace {

using PauseHoldTest = testing::NightTest;

TEST_F(PauseHoldTest, HeldOnlyWhileANightIsUnderWay) {
  EXPECT_FALSE(NightUnderWay(*world)) << "the menu";
  StartNight(1);
  EXPECT_TRUE(NightUnderWay(*world));
  Seconds(1);
  EXPECT_TRUE(NightUnderWay(*world));

  cell->clock = 360;
  Frame();
  ASSERT_TRUE(GameController::ended);
  EXPECT_FALSE(NightUnderWay(*world)) << "the night is over: the result screen does not hold";

  // The level reloads for the menu; between the load and its level start the
  // old level's phone is gone.
  world->RequestLoad("Level");
  Frame();
  EXPECT_FALSE(NightUnderWay(*world));
  Frame();
  EXPECT_FALSE(NightUnderWay(*world)) << "back on the menu";
}

}  // namespace
}  // namespace game
