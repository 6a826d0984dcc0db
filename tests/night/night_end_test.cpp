// The night director: the menu at every level load, the end at 6:00, the win
// and what it writes, and the time-up stage.
#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/particles.h"
#include "game/core/pref_keys.h"
#include "night/night_fixture.h"

namespace game {
namespace {

using NightEndTest = testing::NightTest;

TEST_F(NightEndTest, LevelLoadShowsTheMenuAndStartsTheNightAfresh) {
  // What a lost night leaves behind survives the reload of the level...
  StartNight(1);
  // These values are static, so loading the level does not reset them by itself. Each is set away
  // from its starting value to make the reset visible.
  Global::currentFail = 3;
  GameController::ended = true;
  GameController::parovozdeath = true;
  cell->clock = 200;
  SceneController::phoneV = 10;
  SceneController::alarmV = 0.1f;
  // This only asks for the load. One frame carries it out and the next runs the start-up of the
  // new objects, hence two frames before the checks.
  world->RequestLoad("Level");
  Frame();
  // ...until the night director's start-up.
  Frame();
  // The fixture's cell still holds the old phone's address, which may be compared but not
  // followed. After the reload the checks go through Global instead of cc, gc and cell.
  ASSERT_NE(Global::Cell, cell);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("motel_day"));
  for (SceneController* s : Global::Scenes)
    EXPECT_EQ(s->GetNode()->ActiveSelf(), s->GetNode()->Name() == "motel_day") << s->GetNode()->Name();
  EXPECT_EQ(Global::Cell->clock, 0);
  EXPECT_EQ(Global::currentFail, 1);
  EXPECT_FALSE(GameController::ended);
  EXPECT_FALSE(GameController::parovozdeath);
  EXPECT_EQ(SceneController::phoneV, 0);
  EXPECT_EQ(SceneController::alarmV, 0);
}

TEST_F(NightEndTest, TheNightEndsWhenTheClockReachesSixExactly) {
  StartNight(1);
  // The phone's own tick would move the clock on: stop it, test the director.
  cell->GetNode()->SetActive(false);
  // Just under 6:00, which is 6 * 60 = 360 seconds. Five frames without an end show that the time
  // is not rounded up.
  cell->clock = 359.99f;
  Frames(5);
  EXPECT_FALSE(GameController::ended);
  EXPECT_EQ(Plays("clock"), 0);

  // A single frame is enough, so the director tests the clock every frame and not once a second as
  // the events do.
  cell->clock = 360;
  Frame();
  EXPECT_TRUE(GameController::ended);
  EXPECT_EQ(Plays("clock"), 1);
  EXPECT_EQ(Global::CP->GetContains("Win").size(), 1u);
  Seconds(3);
  EXPECT_EQ(Plays("clock"), 1) << "the check runs once a night";
  EXPECT_EQ(Global::CC->CurrentScene, Scene("screen_win"));
}

TEST_F(NightEndTest, ANightABearHasEndedNeverReachesTheWin) {
  StartNight(1);
  // Set before the clock reaches 360. The end-of-night check then starts neither the win nor the
  // time-up routine, so a night has one outcome.
  GameController::ended = true;
  cell->clock = 360;
  Seconds(3);
  EXPECT_EQ(Plays("clock"), 0);
  EXPECT_TRUE(Global::CP->GetContains("Win").empty());
  EXPECT_TRUE(Global::CP->GetContains("Fuckup").empty());
  EXPECT_TRUE(Events("end").empty());
  EXPECT_EQ(Global::CC->CurrentScene, Scene("motel_center"));
}

TEST_F(NightEndTest, TheWinWaitsForATurnToFinish) {
  StartNight(1);
  // Set by hand to stand for a turn under way. The night is marked as ended at once, but the win
  // routine holds its visible steps until the flag drops.
  cc->inflip = true;
  cell->clock = 360;
  Seconds(3);
  EXPECT_TRUE(GameController::ended);
  EXPECT_FALSE(cc->nocontrol);
  EXPECT_TRUE(cell->GetNode()->ActiveSelf()) << "nothing happens during the turn";
  cc->inflip = false;
  Frames(2);
  EXPECT_TRUE(cc->nocontrol);
  EXPECT_FALSE(cell->GetNode()->ActiveSelf());
  Seconds(2);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("screen_win"));
}

TEST_F(NightEndTest, TheWinPutsTheNightAwayAndShowsTheFireworks) {
  StartNight(1);
  // Away from 1, so that the win's reset to 1 can be seen. The info panel and the flashlight are
  // switched on below for the same reason.
  Global::currentFail = 3;
  eng::Node* rain = Utils::FindChild(Global::Effects, "Rain");
  eng::Node* salut = Utils::FindChild(Global::Effects, "Salut");
  ASSERT_TRUE(rain->ActiveSelf()) << "the yard rains";
  Idle();  // the yard's fade-in
  Global::Info->SetActive(true);
  Global::Flashlight->SetActive(true);
  cell->clock = 360;
  // The win works in two stages. Within these frames taps are blocked and the overlays go, while
  // the scene, rain and flashlight are checked only after the fade.
  Frames(3);
  EXPECT_TRUE(cc->nocontrol) << "no taps while the screen goes black";
  EXPECT_FALSE(Global::Info->ActiveSelf());
  EXPECT_FALSE(cell->GetNode()->ActiveSelf());
  EXPECT_FALSE(Global::Map->GetNode()->ActiveSelf());
  EXPECT_EQ(Global::currentFail, 1);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("motel_center")) << "a second before the fade";

  Seconds(2);
  EXPECT_EQ(Global::CC->CurrentScene, Scene("screen_win"));
  EXPECT_FALSE(Scene("motel_center")->GetNode()->ActiveSelf());
  EXPECT_FALSE(Global::Flashlight->ActiveSelf());
  EXPECT_FALSE(rain->ActiveSelf());
  EXPECT_TRUE(salut->ActiveSelf());
  EXPECT_FALSE(In("screen_win", "label_whywin")->ActiveSelf());
  EXPECT_FALSE(cc->nocontrol);
  EXPECT_EQ(Plays("salut"), 1);
  auto ends = Events("end");
  ASSERT_EQ(ends.size(), 1u);
  // The whole object is compared, so a win that carried a failure reason as well would fail here.
  EXPECT_EQ(ends[0], (nlohmann::json{{"result", "win"}}));
}

// One row of the table: the saved progress before a win and what must be there after it. As 0
// means that the key is left out, a stored 0 cannot be expressed.
struct WinCase {
  const char* mode;
  int night;
  int levelBefore;  // 0: absent
  int dateBefore;   // 0: absent
  int levelAfter;
  int dateAfter;
  bool congrats;
};

class WinProgressTest : public testing::NightTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinProgressTest, WritesLevelAndDateAsTheModeAndNightSay) {
  const WinCase& c = GetParam();
  // The saved text is put together by hand, with a comma only between two present keys: 3 and 41
  // give {"level": 3, "date": 41}, and two zeros give {}.
  std::string prefs = "{";
  if (c.levelBefore) prefs += "\"level\": " + std::to_string(c.levelBefore);
  if (c.levelBefore && c.dateBefore) prefs += ", ";
  if (c.dateBefore) prefs += "\"date\": " + std::to_string(c.dateBefore);
  UsePrefs(prefs + "}");
  Global::currentMode = c.mode;
  Global::currentNight = c.night;
  StartNight(std::string(c.mode) == "survival" ? -1 : c.night);
  // Drops what was traced while the night started, so the writes counted below come from the win
  // alone.
  events.clear();
  cell->clock = 360;
  Seconds(3);
  ASSERT_EQ(Global::CC->CurrentScene, Scene("screen_win"));

  // The default of 1 makes an absent key and a stored 1 look alike; the write counts below tell
  // whether anything was saved.
  EXPECT_EQ(Pref(pref::kLevel, 1), c.levelAfter);
  EXPECT_EQ(Pref(pref::kDate, 1), c.dateAfter);
  // Progress reaches storage at once, without waiting for the store's flush.
  EXPECT_EQ(Persisted(pref::kLevel, 1), c.levelAfter);
  EXPECT_EQ(Persisted(pref::kDate, 1), c.dateAfter);
  // One write if the value moved and none if it stayed. The max turns an absent or negative level
  // into the 1 it is read as: -5 counts as 1, so reaching 2 is one write, while 100 staying 100 is
  // none.
  EXPECT_EQ(PrefWrites("level").size(), c.levelAfter != std::max(c.levelBefore, 1) ? 1u : 0u);
  EXPECT_EQ(PrefWrites("date").size(), c.dateAfter != std::max(c.dateBefore, 1) ? 1u : 0u);

  eng::Node* win = In("screen_win", "label_win");
  eng::Node* why = In("screen_win", "label_whywin");
  // This compares the label's text key, not the shown words, so it does not depend on the locale
  // table.
  EXPECT_EQ(Key(win), c.congrats ? "congrats1" : "win");
  EXPECT_EQ(why->ActiveSelf(), c.congrats);
  if (c.congrats) {
    // The fixture's table has this text in mixed case, so the label shows it in capitals.
    EXPECT_EQ(Text(why), "THE KEYS ARE YOURS");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Nights, WinProgressTest,
    ::testing::Values(WinCase{"story", 1, 0, 0, 2, 1, false},  // a first start: "level" absent
                      WinCase{"story", 2, 2, 0, 3, 1, false},  // the newest night unlocks the next
                      WinCase{"story", 3, 5, 0, 5, 1, false},  // an earlier night replayed
                      WinCase{"story", 7, 7, 0, 8, 1, true},   // the last night, the first time
                      WinCase{"story", 7, 8, 0, 8, 1, false},  // and again
                      WinCase{"survival", 999, 3, 0, 3, 2, false},
                      WinCase{"survival", 999, 3, 41, 3, 42, false},
                      // Saves no version of the game wrote: read clamped, never lowered.
                      WinCase{"story", 7, 100, 0, 100, 1, false}, WinCase{"story", 1, -5, 0, 2, 1, false},
                      WinCase{"survival", 999, 3, std::numeric_limits<int>::max(), 3, 10000, false},
                      WinCase{"survival", 999, 3, std::numeric_limits<int>::min(), 3, 2, false}));

TEST_F(NightEndTest, TheTimeUpStageIsTheYardInRedRain) {
  StartNight(1);
  // The win resets this to 1. Here it has to survive, because the result trace reads the failure
  // reason from it.
  Global::currentFail = 4;
  Idle();
  Global::Flashlight->SetActive(true);
  // Run directly, without the clock reaching 6:00, so only the stage itself is tested. The kind is
  // the name by which GetContains finds the routine.
  Global::CP->Run(gc->Fuckup().Kind("Fuckup"));
  Frames(3);
  EXPECT_TRUE(cc->nocontrol);
  EXPECT_FALSE(cell->GetNode()->ActiveSelf());
  Seconds(2);

  SceneController* stage = Scene("motel_right");
  EXPECT_EQ(Global::CC->CurrentScene, stage);
  EXPECT_TRUE(stage->inside) << "staged with the indoor fit and lens";
  EXPECT_FALSE(Scene("motel_center")->GetNode()->ActiveSelf());
  EXPECT_FALSE(Global::Flashlight->ActiveSelf());
  eng::Node* rain = Utils::FindChild(Global::Effects, "Rain");
  EXPECT_TRUE(rain->ActiveSelf());
  // The same rain node the yard uses is recoloured, not replaced by another. Near allows for small
  // differences in the colour values.
  EXPECT_TRUE(rain->Get<eng::Particles>()->startColor.Near({1, 0, 0, 1}));
  EXPECT_TRUE(In("motel_right", "timeupfg")->Get<ObjectController>()->IsVisible());
  EXPECT_TRUE(In("motel_right", "timeupbg")->Get<ObjectController>()->IsVisible());
  EXPECT_EQ(Global::currentFail, 4) << "the reason stays as the end-of-night test found it";
  // Unlike the win, which gives control back once its screen is up, this routine leaves taps
  // blocked.
  EXPECT_TRUE(cc->nocontrol) << "the bear's lunge leads on to the failure screen";
  EXPECT_TRUE(PrefWrites("level").empty());
  EXPECT_TRUE(PrefWrites("date").empty());
}

TEST_F(NightEndTest, TheResultTraceNamesTheFailureReason) {
  Global::currentFail = 2;
  // Called directly, with no night played. A failure takes its reason from currentFail, while the
  // win that follows leaves the reason out although currentFail is still 2.
  GameController::ResultShown(false);
  GameController::ResultShown(true);
  auto ends = Events("end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], (nlohmann::json{{"result", "fail"}, {"reason", 2}}));
  EXPECT_EQ(ends[1], (nlohmann::json{{"result", "win"}}));
}

}  // namespace
}  // namespace game
