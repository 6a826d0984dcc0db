/*
 * Pins the text FloatToTime gives for hand-picked values, then compares it with text built by
 * integer arithmetic for each second of an hour.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/night/game_controller.h"

namespace game {
namespace {

TEST(ClockTextTest, SecondsShowAsMinutesOfTheNight) {
  struct Case {
    float t;
    const char* text;
  };
  // Fractions are cut, not rounded (59.9 gives 0:59), and a minus sign is dropped (-75 gives
  // 1:15).
  for (Case c : {Case{75, "1:15"},
                 {360, "6:00"},
                 {5, "0:05"},
                 {59.9f, "0:59"},
                 {-75, "1:15"},
                 {0, "0:00"},
                 {9.99f, "0:09"},
                 {10, "0:10"},
                 {600, "10:00"}})
    EXPECT_EQ(GameController::FloatToTime(c.t), c.text) << c.t;
}

TEST(ClockTextTest, EveryWholeSecondShowsItself) {
  for (int t = 0; t <= 3600; ++t) {
    std::string s = std::to_string(t % 60);
    ASSERT_EQ(GameController::FloatToTime(float(t)),
              std::to_string(t / 60) + ":" + (t % 60 < 10 ? "0" : "") + s)
        << t;
  }
}

}  // namespace
}  // namespace game
