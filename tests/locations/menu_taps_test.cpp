#include <gtest/gtest.h>

#include <map>

#include "engine/text/utf8.h"
#include "game/core/pref_keys.h"
#include "game/night/game_controller.h"
#include "locations/locations_fixture.h"

namespace game {
namespace {

class MenuTapsTest : public testing::LocationsTest {
 protected:
  SceneController* OpenMenu(int level) {
    eng::GlobalPrefs().SetInt(pref::kLevel, level);
    SceneController* menu = ShowOnly("motel_day");
    menu->Init();
    Idle();
    return menu;
  }
  std::size_t Typed() { return eng::Utf8Length(Text(In("scene_mail", "label_textmail"))); }
  std::string Current() { return Cc()->CurrentScene ? Cc()->CurrentScene->GetNode()->Name() : ""; }
  // Frames until the level has been loaded again: every level start makes a
  // new routine pool while the old one still exists, so its address differs.
  bool Reloaded() {
    const CoroutinePool* before = Global::CP.get();
    for (int i = 0; i < 120; ++i) {
      Frame();
      if (Global::CP.get() != before && Global::CC) return true;
    }
    return false;
  }
};

TEST_F(MenuTapsTest, ANightNotYetOpenIsRefused) {
  OpenMenu(2);
  SceneController::selnight = 3;
  Tap(In("motel_day", "dver_play"));
  EXPECT_EQ(Plays("locked"), 1);
  EXPECT_EQ(Plays("lock"), 0);
  ASSERT_TRUE(Global::Info->ActiveSelf());
  EXPECT_EQ(Global::Itext->oc->resource, "locked");
  EXPECT_FALSE(Cc()->inblack);
  Seconds(1);
  EXPECT_EQ(Current(), "motel_day");
  EXPECT_EQ(Global::currentMode, "story");
}

TEST_F(MenuTapsTest, TheStoryDoorTypesTheNightsLetter) {
  OpenMenu(3);
  SceneController::selnight = 3;
  Global::currentMode = "survival";
  Tap(In("motel_day", "frame_play"));
  EXPECT_EQ(Plays("lock"), 1);
  EXPECT_TRUE(Cc()->inblack) << "the menu fades out first";
  Idle();
  EXPECT_EQ(Current(), "scene_mail");
  EXPECT_FALSE(Scene("motel_day")->GetNode()->ActiveSelf());
  EXPECT_EQ(Plays("voice3"), 1);
  EXPECT_EQ(Plays("tick"), 1);
  EXPECT_EQ(Global::currentNight, 3);
  EXPECT_EQ(Global::currentMode, "story");
  EXPECT_EQ(OC("scene_mail", "label_textmail")->resource, "mail3");
  EXPECT_EQ(Running("Texting"), 1u);
  Seconds(1);
  EXPECT_EQ(Text(In("scene_mail", "label_textmail")), "NIGHT THREE.") << "typed to its end";
  EXPECT_EQ(Running("Texting"), 0u);
}

TEST_F(MenuTapsTest, TheLetterContinuesOnlyOnceMoreThanTwentyCharactersAreTyped) {
  OpenMenu(1);
  Tap(In("motel_day", "dver_play"));
  // The letter starts typing when the fade-out has ended; the fade-in runs.
  Idle();
  eng::Node* ambience = In("scene_mail", "ambience");
  while (Typed() < 20) Frame();
  ASSERT_EQ(Typed(), 20u);
  Tap(ambience);
  Frame();
  EXPECT_FALSE(Cc()->inblack);
  EXPECT_EQ(Plays("paper"), 0);
  while (Typed() < 21) Frame();
  // A player plays the clip when it is the last one it was given.
  auto playing = [&](const char* clip) {
    std::map<int, std::string> last;
    for (const auto& call : audio.Calls())
      if (call.player >= 0) last[call.player] = call.clip;
    for (const auto& [player, name] : last)
      if (name == clip && audio.IsPlaying(player)) return true;
    return false;
  };
  ASSERT_TRUE(playing("tick"));
  ASSERT_TRUE(playing("voice1"));
  Tap(ambience);
  EXPECT_EQ(Plays("paper"), 1);
  EXPECT_FALSE(playing("tick"));
  EXPECT_FALSE(playing("voice1"));
  EXPECT_EQ(Running("Doormotel", In("scene_mail", "light_ind")), 0u);
  EXPECT_EQ(Running("Doormotel", In("scene_mail", "light_screen")), 0u);
  EXPECT_TRUE(Cc()->inblack);
  Idle();
  EXPECT_EQ(Current(), "motel_center");
  EXPECT_FALSE(Scene("scene_mail")->GetNode()->ActiveSelf());
  EXPECT_TRUE(Utils::FindChild(Global::Effects, "Cell")->ActiveSelf()) << "the phone comes out";
}

// A letter shorter than twenty characters, or one whose text is missing from
// the text file and shows its key, leads on once it is typed whole.
TEST_F(MenuTapsTest, AShortOrMissingLetterLeadsOnOnceTypedWhole) {
  for (int night : {3, 4}) {  // the texts have "mail3" (12 characters) and no "mail4"
    OpenMenu(night);
    SceneController::selnight = night;
    audio.ClearCalls();
    Tap(In("motel_day", "dver_play"));
    Idle();
    ASSERT_EQ(Current(), "scene_mail") << night;
    eng::Node* ambience = In("scene_mail", "ambience");
    if (night == 3) {  // the key alone is typed whole before the fade-in ends
      Tap(ambience);
      EXPECT_EQ(Plays("paper"), 0) << "not before it is typed whole";
    }
    Seconds(1.5);
    Tap(ambience);
    EXPECT_EQ(Plays("paper"), 1) << night;
    Idle();
    EXPECT_EQ(Current(), "motel_center") << night;
    ShowOnly("motel_day");
  }
}

TEST_F(MenuTapsTest, WithoutAPhoneNoNightStartsAndTheMenuStays) {
  OpenMenu(3);
  Global::Cell = nullptr;  // an overlay authored without its phone
  for (const char* door : {"dver_play", "dver_survival"}) {
    Tap(In("motel_day", door));
    Seconds(1);
    EXPECT_EQ(Current(), "motel_day") << door;
    EXPECT_FALSE(Cc()->inblack) << door;
  }
  EXPECT_EQ(Plays("locked"), 2);
}

TEST_F(MenuTapsTest, SurvivalShowsTheCalendarPageWithTheDayBlinking) {
  eng::GlobalPrefs().SetInt(pref::kDate, 31);
  OpenMenu(3);
  Tap(In("motel_day", "dver_survival"));
  Idle();
  EXPECT_EQ(Current(), "scene_mail");
  EXPECT_EQ(Global::currentNight, 999);
  EXPECT_EQ(Global::currentMode, "survival");
  EXPECT_EQ(Plays("tick"), 1);
  EXPECT_EQ(OC("scene_mail", "label_textmail")->resource, "calendar31");
  EXPECT_EQ(Text(In("scene_mail", "label_textmon")), "OCTOBER");
  eng::Node* date = In("scene_mail", "label_textdate");
  EXPECT_EQ(Running("Flash2", date), 1u);
  // Blinking: it goes transparent and comes back.
  bool dark = false, lit = false;
  for (int i = 0; i < 60; ++i) {
    Frame();
    float a = date->Get<eng::TextMesh>()->color.a;
    dark = dark || a == 0;
    lit = lit || a == 1;
  }
  EXPECT_TRUE(dark && lit);

  // A calendar page is long enough at once.
  Tap(In("scene_mail", "ambience"));
  EXPECT_EQ(Running("Flash2", date), 0u);
  Idle();
  EXPECT_EQ(Current(), "motel_center");
}

TEST_F(MenuTapsTest, TheBestiaryOpensOnTheFirstKindAndItsCloseButtonLeadsBack) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 2);
  OpenMenu(2);
  SceneController::selbest = 5;
  Tap(In("motel_day", "dver_shop"));
  Idle();
  EXPECT_EQ(Current(), "screen_bestiary");
  EXPECT_EQ(SceneController::selbest, 0);
  EXPECT_EQ(OC("screen_bestiary", "label_binfo")->resource, "cell_msgbear");
  EXPECT_TRUE(Tappable(In("screen_bestiary", "label_bestclose")));

  Tap(In("screen_bestiary", "label_bestclose"));
  EXPECT_EQ(Plays("paper"), 1);
  EXPECT_TRUE(Cc()->inblack);
  EXPECT_TRUE(Reloaded());
  EXPECT_FALSE(Global::outro);
}

TEST_F(MenuTapsTest, OnlyAWinOfTheLastNightInThisRunPlaysTheOutro) {
  eng::GlobalPrefs().SetInt(pref::kLevel, Global::nightmax + 1);
  GameController::storyEnded = true;  // as the win of the last night leaves it
  ShowOnly("screen_win")->Init();
  Idle();
  Tap(In("screen_win", "ambience"));
  EXPECT_EQ(Plays("paper"), 1);
  EXPECT_EQ(Pref(pref::kLevel, 0), Global::nightmax + 1) << "the story stays finished";
  EXPECT_EQ(Running("Ending"), 1u);
  EXPECT_TRUE(Reloaded());
  EXPECT_TRUE(Global::outro);
}

// A finished story (saved "level" past the last night, e.g. the game closed
// on the last win screen) is a menu with every night open on the last one,
// and a win of another night leads back to it.
TEST_F(MenuTapsTest, AFinishedStoryOffersTheLastNightAndItsWinsLeadBackToTheMenu) {
  OpenMenu(Global::nightmax + 1);
  EXPECT_EQ(SceneController::lvl, Global::nightmax);
  EXPECT_EQ(Text(In("motel_day", "label_daynum")), std::to_string(Global::nightmax));
  ShowOnly("screen_win")->Init();
  Idle();
  Tap(In("screen_win", "ambience"));
  EXPECT_EQ(Running("Ending"), 0u);
  EXPECT_EQ(Running("Reload"), 1u);
  EXPECT_EQ(Pref(pref::kLevel, 0), Global::nightmax + 1);
}

TEST_F(MenuTapsTest, AnyOtherResultLeadsBackToTheMenu) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 4);
  ShowOnly("screen_win")->Init();
  Idle();
  Tap(In("screen_win", "label_win"));
  EXPECT_EQ(Plays("paper"), 0) << "only the ambience continues";
  Tap(In("screen_win", "ambience"));
  EXPECT_EQ(Running("Reload"), 1u);
  EXPECT_EQ(Pref(pref::kLevel, 0), 4);
  EXPECT_TRUE(Reloaded());

  ShowOnly("screen_failed")->Init();
  Idle();
  Tap(In("screen_failed", "ambience"));
  EXPECT_EQ(Running("Reload"), 1u);
  EXPECT_TRUE(Reloaded());
  EXPECT_FALSE(Global::outro);
}

TEST_F(MenuTapsTest, TheArrowsDoNothingWhileOnlyTheFirstNightIsOpen) {
  OpenMenu(1);
  Tap(In("motel_day", "rot_left"));
  EXPECT_FALSE(Cc()->inflip);
  OpenMenu(2);
  Tap(In("motel_day", "rot_right"));
  EXPECT_TRUE(Cc()->inflip);
  Idle();
  EXPECT_EQ(SceneController::selnight, 3) << "one forward, beyond the open nights";
  EXPECT_TRUE(In("motel_day", "closed")->ActiveSelf());
}

}  // namespace
}  // namespace game
