// The phone: its start-up, the night clock, the slides, messages and paging,
// the keypad, and its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/pref_keys.h"
#include "game/night/night_hooks.h"
#include "night/night_fixture.h"

namespace game {
namespace {

// Puts the phone through a night in the loaded level, from its layout at start-up through the
// clock, slides, messages, keypad and buttons to the alarm light. A test usually starts a night in
// some scene, then taps a phone node by name or calls the phone directly, lets frames pass and
// reads the result back from labels, node states, played sounds and logged events. Slides and key
// presses are spread over frames, so a check made too early sees them half done. The helpers here
// therefore wait after acting, and tests that need the moment in between shorten that wait.
class PhoneTest : public testing::NightTest {
 protected:
  eng::TextMesh* Mesh(const std::string& name) { return Phone(name)->Get<eng::TextMesh>(); }
  // The node must have a hit box, since the pointer is not checked. Only the trigger flag is read,
  // so a disabled box would still count as tappable.
  bool Tappable(const std::string& name) { return !Phone(name)->Get<eng::HitBox>()->trigger; }
  // The time display as seconds of clock time.
  int Shown() {
    // The label reads minutes, colon, seconds, so "6:00" gives 6 * 60 + 0 = 360. Fractions are
    // lost, which puts the result up to a second behind the clock even right after a refresh.
    std::string s = Text(Phone("label_cell_time"));
    std::size_t colon = s.find(':');
    return std::stoi(s.substr(0, colon)) * 60 + std::stoi(s.substr(colon + 1));
  }
  // Eight frames are enough for a key press to run its course and the key to light up again. Pass
  // fewer to press the next key while this one is still being handled.
  void Type(char digit, int frames = 8) {
    Tap(std::string("cell_num") + digit);
    Frames(frames);
  }
  // The phone up with the keypad for the current scene's code.
  void OpenKeypad() {
    // The phone counts as up only once its slide completes, so the wait has to come before the
    // check.
    cell->Show(true);
    Idle();
    ASSERT_TRUE(cell->top);
  }
};

// A window resized or a phone turned mid-night: the next frame fits the
// world camera to the new shape and keeps the phone at the right edge.
TEST_F(PhoneTest, AResizeLaysTheCamerasAndThePhoneOutAgain) {
  StartNight(1);
  Frame();
  const float fourThree = 4.0f / 3;
  for (eng::Camera* cam : world->FindAllActive<eng::Camera>()) cam->aspect = fourThree;
  Frame();
  EXPECT_FLOAT_EQ(cell->GetNode()->localPosition.x, Global::height * 0.5f * 16 / 9 - 2.5f)
      << "nothing moves before the screen says it changed";

  // The flag is raised for a single frame, which has to do the whole layout.
  eng::Input().resized = true;
  Frame();
  eng::Input().resized = false;
  // Distance times twice the tangent of half the field of view is the height seen at the scene. At
  // 4:3 a height of 9.6 gives a width of 9.6 * 4 / 3 = 12.8.
  float k = std::tan(Global::Camera->fov * eng::kDeg2Rad * 0.5f);
  EXPECT_NEAR(std::fabs(Global::Camera->GetNode()->localPosition.z) * 2 * k, 9.6f, 1e-4f)
      << "a 4:3 screen shows the whole width";
  EXPECT_FLOAT_EQ(cell->GetNode()->localPosition.x, Global::height * 0.5f * fourThree - 2.5f);
}

TEST_F(PhoneTest, StartUpLaysOutThePhone) {
  StartNight(1);
  // One more frame lets the labels' own start-up run, so the text checks below would catch it
  // overwriting what the phone wrote.
  Frame();
  eng::Node* node = cell->GetNode();
  EXPECT_FLOAT_EQ(cell->starty, -6.2f);
  // Half the view height times the aspect is half the view width; the phone stands 2.5 units in
  // from that right edge.
  EXPECT_FLOAT_EQ(node->localPosition.x, Global::height * 0.5f * Global::Camera->aspect - 2.5f);
  EXPECT_FLOAT_EQ(node->localPosition.y, -6.2f);

  for (const char* name :
       {"msg", "med", "label_cell_time", "cell_tomenu", "confirm_yes", "confirm_no", "cell_hlpmd", "mes_left",
        "mes_right", "cell_body", "cell_num1", "cell_num9", "open_map"})
    EXPECT_TRUE(Tappable(name)) << name;
  EXPECT_FALSE(Tappable("light_ind"));
  EXPECT_FALSE(Phone("confirm")->ActiveSelf());
  EXPECT_FALSE(Phone("codes")->ActiveSelf());

  // The labels the phone writes keep what it wrote after their own start-up.
  EXPECT_EQ(Text(Phone("label_cell_code")), "1234");
  EXPECT_FLOAT_EQ(Mesh("label_cell_code")->style.characterSize, 0.4f);
  EXPECT_EQ(Text(Phone("label_cell_encode")), "");
  EXPECT_FLOAT_EQ(Mesh("label_cell_encode")->style.characterSize, 0.25f);
  EXPECT_EQ(Text(Phone("label_mes_left")), "←");
  EXPECT_EQ(Text(Phone("label_mes_right")), "→");
  EXPECT_FLOAT_EQ(Mesh("label_mes_right")->style.characterSize, 0.4f);

  const eng::Color black{0, 0, 0, 1};
  for (const char* name : {"label_cell_time", "label_cell_code", "label_cell_encode", "label_cell_enter",
                           "label_cell_ctitle", "label_cell_map", "label_cell_mcount", "label_mes_left"})
    EXPECT_TRUE(Mesh(name)->color.Near(black)) << name;
  EXPECT_TRUE(Mesh("label_cell_message")->color.Near(cell->tcol));
  EXPECT_TRUE(Mesh("cell_num5")->color.Near(cell->tcol));
  EXPECT_TRUE(Mesh("label_tomenu")->color.Near(Utils::ycol));

  // The greeting is where the phone begins, silently.
  EXPECT_EQ(cell->msgs, (std::vector<std::string>{"1"}));
  EXPECT_EQ(Key(Phone("label_cell_message")), "cell_msg1");
  EXPECT_EQ(Text(Phone("label_cell_message")), "WATCHMAN'S PHONE");
  EXPECT_TRUE(Events("message").empty());
  EXPECT_EQ(Plays("cell"), 0);
  EXPECT_FALSE(cell->top || cell->inmove);
  EXPECT_EQ(Text(Phone("label_cell_mcount")), "3") << "the night's jars";
}

// A scene and the clock speed expected there; the speed also sets how long the test runs and how
// far the display may lag.
struct ClockCase {
  const char* scene;
  float rate;  // clock seconds per second of play
};

class NightClockTest : public PhoneTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(NightClockTest, RunsAtTheScenesRateAndIsShownWithinASecond) {
  const ClockCase& c = GetParam();
  StartNight(1, c.scene);
  const float start = cell->clock;
  // Enough frames for 180 clock seconds at 60 frames a second: 10800 at rate 1, 5400 at rate 2.
  const int frames = int(180 / c.rate * 60);
  for (int i = 0; i < frames; ++i) {
    Frame();
    // Refreshed about once a second: never ahead, never more than that behind.
    ASSERT_LE(Shown(), cell->clock) << "frame " << i;
    // The lag has two parts: up to 61 frames of clock time since the last refresh, and up to one
    // second cut off by the display. At rate 1 that is just over 2 seconds, at rate 2 just over 3.
    ASSERT_GT(Shown(), cell->clock - c.rate * (61.0f / 60) - 1) << "frame " << i;
  }
  EXPECT_NEAR(cell->clock - start, 180, 0.01f * c.rate);
}

INSTANTIATE_TEST_SUITE_P(Scenes, NightClockTest,
                         ::testing::Values(ClockCase{"motel_center", 1}, ClockCase{"room_1", 1},
                                           ClockCase{"room_izba", 2}));

TEST_F(PhoneTest, ClockNeverShowsMoreThanSix) {
  StartNight(1);
  GameController::ended = true;  // the night director would end the night at 6:00
  // Two seconds short of 6:00, so five seconds of play would carry an unclamped clock to about
  // 363.
  cell->clock = 358;
  Seconds(5);
  EXPECT_EQ(Text(Phone("label_cell_time")), "6:00");
  // Between refreshes the clock may run past 360 by up to 61 frames. An exact 360 can be expected
  // only right after a refresh, so the loop below steps on to one, with 70 frames as its limit.
  EXPECT_LE(cell->clock, 360 + 61.0f / 60);
  for (int i = 0; i < 70 && cell->tt != 0; ++i) Frame();
  EXPECT_EQ(cell->clock, 360) << "clamped at every refresh";
}

TEST_F(PhoneTest, TheDriversClockNeedsARunningNight) {
  EXPECT_NE(night::SetClock(100), "") << "on the menu";
  StartNight(1);
  EXPECT_EQ(night::SetClock(100), "");
  EXPECT_EQ(cell->clock, 100);
  GameController::ended = true;
  // A refused call must also leave the clock alone, hence the check that it still reads 100.
  EXPECT_NE(night::SetClock(200), "");
  EXPECT_EQ(cell->clock, 100);
}

TEST_F(PhoneTest, SlidesUpInHalfASecond) {
  StartNight(1);
  cell->Show(false);
  EXPECT_TRUE(cell->inmove);
  Seconds(0.25);
  // Halfway in time, the phone must be at least one unit from both ends of its way from -6.2 to
  // -0.2, that is between -5.2 and -1.2.
  EXPECT_GT(cell->GetNode()->localPosition.y, -6.2f + 1);
  EXPECT_LT(cell->GetNode()->localPosition.y, -0.2f - 1);
  EXPECT_FALSE(cell->top) << "up only once the slide completes";
  // Together with the first wait this makes 0.52 s, about a frame more than the slide needs.
  Seconds(0.27);
  EXPECT_TRUE(cell->top);
  EXPECT_FALSE(cell->inmove);
  // The step that completes a slide moves it no more: it stops a frame short.
  EXPECT_NEAR(cell->GetNode()->localPosition.y, -0.2f, 0.03f);

  // Already up: nothing to do.
  eng::RoutineHandle again = world->Routines().Start(cell->Move(1).Kind("Move"));
  EXPECT_FALSE(again);
  EXPECT_FALSE(cell->inmove);
}

TEST_F(PhoneTest, ASlideAskedForDuringAnotherIsIgnored) {
  StartNight(1);
  cell->Show(false);
  // Ten frames are a sixth of a second, well inside the half-second slide.
  Frames(10);
  cell->Hide();
  // Long enough for a slide down to show if the request had been queued instead of dropped.
  Seconds(1);
  EXPECT_TRUE(cell->top);
  EXPECT_NEAR(cell->GetNode()->localPosition.y, -0.2f, 0.03f);
}

TEST_F(PhoneTest, GoingDownClosesTheKeypadAndTheDialog) {
  StartNight(1, "room_1");
  OpenKeypad();
  Type('4');
  Tap("cell_tomenu");
  Frame();
  ASSERT_TRUE(Phone("confirm")->ActiveSelf());
  ASSERT_EQ(cell->code, "4");
  cell->Hide();
  // The typed digits go as soon as the phone is told to hide; the panels are checked only after
  // the slide.
  EXPECT_EQ(cell->code, "");
  Seconds(0.6);
  EXPECT_FALSE(cell->top);
  EXPECT_FALSE(Phone("codes")->ActiveSelf());
  EXPECT_FALSE(Phone("confirm")->ActiveSelf());
  EXPECT_EQ(Text(Phone("label_cell_encode")), "");
  EXPECT_NEAR(cell->GetNode()->localPosition.y, -6.2f, 0.03f);
}

TEST_F(PhoneTest, TheClockAndTheMessageLightRaiseAndLowerThePhone) {
  StartNight(1);
  Tap("label_cell_time");
  // The slide must end before the next tap, because a slide asked for during another is ignored.
  Idle();
  EXPECT_TRUE(cell->top);
  Tap("msg");
  Idle();
  EXPECT_FALSE(cell->top);
  EXPECT_EQ(Plays("whoosh"), 2);
}

TEST_F(PhoneTest, AMessageRingsBlinksAndBringsThePhoneUp) {
  StartNight(1);
  cell->AddMessage("intro", false);
  EXPECT_EQ(Plays("cell"), 1);
  EXPECT_EQ(cell->msgs, (std::vector<std::string>{"1", "intro"}));
  EXPECT_EQ(cell->curmes, 1);
  EXPECT_EQ(Key(Phone("label_cell_message")), "cell_msgintro");
  EXPECT_EQ(Text(Phone("label_cell_message")), "WELCOME");
  EXPECT_TRUE(cell->inmove);
  EXPECT_EQ(Global::CP->GetContains("Flash", cell->msgind).size(), 1u);
  auto messages = Events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], (nlohmann::json{{"id", "intro"}}));

  // A second one while the light still blinks: still one blinking.
  Seconds(0.5);
  cell->AddMessage("helpnav", false);
  EXPECT_EQ(Global::CP->GetContains("Flash", cell->msgind).size(), 1u);
  EXPECT_EQ(Events("message").size(), 2u);
  Idle();
  EXPECT_TRUE(cell->top);
}

TEST_F(PhoneTest, PagingStopsAtTheOldestAndTheNewest) {
  StartNight(1);
  cell->AddMessage("intro", false);
  cell->AddMessage("helpnav", false);
  auto shown = [&] { return Key(Phone("label_cell_message")); };
  // Adding a message also turns to it, so paging starts at the last of the three, index 2.
  Tap("mes_right");
  EXPECT_EQ(shown(), "cell_msghelpnav") << "the newest stays";
  Tap("mes_left");
  EXPECT_EQ(shown(), "cell_msgintro");
  Tap("mes_left");
  EXPECT_EQ(shown(), "cell_msg1");
  Tap("mes_left");
  EXPECT_EQ(shown(), "cell_msg1") << "the oldest stays";
  EXPECT_EQ(cell->curmes, 0);
  Tap("mes_right");
  EXPECT_EQ(shown(), "cell_msgintro");
  // Five taps, five beeps: the two that could not turn the page click as well.
  EXPECT_EQ(Plays("beep"), 5) << "a click each";
}

TEST_F(PhoneTest, TheCodeShowsWithItsHiddenDigit) {
  StartNight(1, "room_1");
  OpenKeypad();
  EXPECT_TRUE(Phone("codes")->ActiveSelf());
  EXPECT_EQ(cell->rescode, "4712");
  // The question mark is only in the label; the code to be typed keeps its digit, here the 7 of
  // 4712.
  EXPECT_EQ(Text(Phone("label_cell_code")), "4?12");
  cell->Hide();
  Idle();
  // Changing the current scene while the phone is down makes the next opening take up that scene's
  // code.
  SceneController::HideAll();
  Scene("motel_center")->Show(false);
  OpenKeypad();
  EXPECT_EQ(cell->rescode, "2580");
  EXPECT_EQ(Text(Phone("label_cell_code")), "2580") << "no digit hidden";
}

TEST_F(PhoneTest, TheWholeCodeEndsTheAlarmAndPutsThePhoneAway) {
  StartNight(1, "room_1");
  OpenKeypad();
  for (char d : std::string("471")) Type(d);
  EXPECT_EQ(Text(Phone("label_cell_encode")), "471");
  // Three correct digits must not trigger anything yet.
  EXPECT_EQ(Plays("camout"), 0);
  Type('2');
  EXPECT_EQ(Plays("camout"), 1);
  EXPECT_EQ(cell->code, "");
  EXPECT_EQ(Text(Phone("label_cell_encode")), "");
  Seconds(0.6);
  EXPECT_FALSE(cell->top);
  EXPECT_FALSE(Phone("codes")->ActiveSelf());
}

TEST_F(PhoneTest, AWrongDigitClearsTheEntryItselfIncluded) {
  StartNight(1, "room_1");
  OpenKeypad();
  Type('4');
  Type('7');
  // The code is 4712, so 4 and 7 fit and 5 stands where 1 belongs. Had the wrong digit been kept
  // as a new start, the entry would read "5".
  Type('5');
  EXPECT_EQ(cell->code, "");
  EXPECT_EQ(Text(Phone("label_cell_encode")), "");
  Type('4');
  EXPECT_EQ(cell->code, "4") << "the next digit starts afresh";
  EXPECT_EQ(Plays("camout"), 0);
  EXPECT_TRUE(cell->top);
}

TEST_F(PhoneTest, ADigitRightAfterTheWholeCodeIsWrong) {
  StartNight(1, "room_1");
  OpenKeypad();
  for (char d : std::string("471")) Type(d);
  // With one frame between the keys, the 3 arrives before the press of the 2 has run its course.
  // It empties the entry but does not take back the match already made.
  Type('2', 1);
  Type('3', 1);
  EXPECT_EQ(cell->code, "");
  Seconds(0.3);
  EXPECT_EQ(Plays("camout"), 1) << "the complete entry still counts";
}

TEST_F(PhoneTest, AKeyDarkensWhilePressedAndBeepsAtItsPitch) {
  StartNight(1, "room_1");
  OpenKeypad();
  // Drops the sounds made while the phone came up, so that the key's beep is the only one counted.
  audio.ClearCalls();
  Tap("cell_num4");
  // No frame has passed since the tap, so the key darkens within the tap itself.
  EXPECT_FALSE(Phone("cbd4")->ActiveSelf());
  EXPECT_TRUE(Mesh("cell_num4")->color.Near({0, 0, 0, 1}));
  auto plays = audio.CallsOf(eng::AudioOp::kPlay);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "beep");
  // The pitch rises with the digit: 4 / 20 + 0.5 = 0.7 here.
  EXPECT_FLOAT_EQ(plays[0].pitch, 4 / 20.0f + 0.5f);
  EXPECT_FLOAT_EQ(plays[0].volume, 1);
  Frames(8);
  EXPECT_TRUE(Phone("cbd4")->ActiveSelf());
  EXPECT_TRUE(Mesh("cell_num4")->color.Near(cell->tcol));
}

TEST_F(PhoneTest, LeavingTheNightAsksFirst) {
  StartNight(1);
  cell->Show(false);
  Idle();
  audio.ClearCalls();
  Tap("cell_tomenu");
  EXPECT_TRUE(Phone("confirm")->ActiveSelf());
  auto plays = audio.CallsOf(eng::AudioOp::kPlay);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "beep");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
  Tap("confirm_no");
  EXPECT_FALSE(Phone("confirm")->ActiveSelf());
  // Gives a wrongly started reload time to show before the scene is checked.
  Seconds(1);
  EXPECT_EQ(cc->CurrentScene, Scene("motel_center")) << "the night goes on";

  Tap("cell_tomenu");
  Tap("confirm_yes");
  Seconds(1);
  // Loading the level again replaces its objects, so the cell and cc pointers kept by the fixture
  // are stale from here on. The old one is only compared; the new objects are reached through
  // Global and Find.
  ASSERT_NE(Global::Cell, cell) << "the level was loaded again";
  EXPECT_EQ(Global::CC->CurrentScene, SceneController::Find("motel_day"));
  EXPECT_FALSE(Global::Cell->GetNode()->ActiveSelf());
}

TEST_F(PhoneTest, TheHoneyButtonPutsOutAJarAndTheHelpExplainsIt) {
  StartNight(1);
  Tap("med");
  // The jar count is held in the preferences, and the label must follow it from 3 to 2.
  EXPECT_EQ(Pref(pref::kState, 0), 2);
  EXPECT_EQ(Text(Phone("label_cell_mcount")), "2");
  Tap("cell_hlpmd");
  EXPECT_TRUE(Global::Info->ActiveSelf());
  EXPECT_EQ(Key(Utils::FindChild(Global::Info, "itext")), "hinthoney");
}

TEST_F(PhoneTest, TheMapButtonOpensTheMapInPlaceOfTheScenes) {
  StartNight(1);
  cell->Show(false);
  Idle();
  // Switched on by hand, so that finding it off below proves the map put it away.
  Global::Flashlight->SetActive(true);
  Tap("open_map");
  Frame();
  EXPECT_TRUE(Global::Map->GetNode()->ActiveSelf());
  EXPECT_FALSE(Global::Flashlight->ActiveSelf());
  for (SceneController* s : Global::Scenes) EXPECT_FALSE(s->GetNode()->ActiveSelf()) << s->GetNode()->Name();
  // Opening the map also sends the phone down, which takes longer than the one frame above.
  Idle();
  EXPECT_FALSE(cell->top);
}

TEST_F(PhoneTest, AForestPathIsMadeAfresh) {
  StartNight(1);
  // Leftover steps from an earlier walk, which a new path must wipe.
  cell->ftrack = "ff";
  cell->GenPath(400, 1);
  EXPECT_EQ(cell->ftrack, "");
  ASSERT_EQ(cell->fmap.size(), 400u);
  EXPECT_EQ(cell->fmap.find_first_not_of("fb"), std::string::npos);
  auto forward = std::count(cell->fmap.begin(), cell->fmap.end(), 'f');
  // With even odds, 400 steps hold 200 forward ones on average with a standard deviation of 10, so
  // these bounds lie five deviations out and still catch a lopsided draw.
  EXPECT_GT(forward, 150);
  EXPECT_LT(forward, 250);
}

// The alarm light is lit while all is well and blinks, about once a second
// at most after it changes, while any alarm is raised.
TEST_F(PhoneTest, TheAlarmLightBlinksOnlyWhileAnAlarmIsRaised) {
  StartNight(1);
  auto* light = Phone("light_ind")->Get<ObjectController>();
  ASSERT_NE(light, nullptr);
  // Frames over s seconds in which the light is out, and in which it is lit.
  auto watch = [&](double s) {
    std::pair<int, int> outLit{0, 0};
    for (int i = 0; i < int(s * 60); ++i) {
      Frame();
      ++(light->IsVisible() ? outLit.second : outLit.first);
    }
    return outLit;
  };
  EXPECT_EQ(watch(3).first, 0) << "no alarm: the light stays lit";

  SceneController::SetAlarm("room_1");
  // The light may take about a second to follow a change, so the count starts only after that.
  Seconds(1.5);
  auto [out, lit] = watch(3);
  // Out of 180 frames watched, more than 30 must be dark and more than 30 lit, so a single short
  // flicker is not taken for blinking.
  EXPECT_GT(out, 30) << "an alarm: the light blinks";
  EXPECT_GT(lit, 30);

  SceneController::UnSetAlarm("room_1");
  Seconds(1.5);
  EXPECT_EQ(watch(3).first, 0) << "the alarm over: the light is lit again, steadily";
}

}  // namespace
}  // namespace game
