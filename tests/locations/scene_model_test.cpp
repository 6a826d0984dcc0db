/*
 * Puts the scenes of a test level through showing, hiding, picture loading and lamp switching, and
 * compares the globals, the post effect, the sound player and the scene nodes with what these
 * steps should leave. The fixture collects the "scene" events and can raise an alarm, which
 * affects the flashlight and blocks the switches. The current scene is shared state: some tests
 * set it by hand before hiding, because it decides which hidden scenes keep their pictures.
 * Darkness runs from a tapped switch over the lamps to the ambience sprite's colour, from which
 * CheckDark answers. The last test repeats much of this through the script hooks.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/text_mesh.h"
#include "game/core/game_boot.h"
#include "game/core/post_process.h"
#include "game/core/sound.h"
#include "game/locations/scene_pictures.h"
#include "view/view_fixture.h"

namespace game {
namespace {

class SceneModelTest : public testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The sink captures this fixture, so it must not outlive it: TearDown puts an empty sink in
    // its place before the base class takes the rest down.
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& f) {
      if (ev == "scene") shown.push_back(f);
    });
  }
  void TearDown() override {
    eng::SetEventSink({});
    ViewTest::TearDown();
  }

  // An alarm of a scene is a routine running on its map indicator.
  static eng::Routine Forever() {
    // Never returns, so the alarm lasts as long as the routine is left running; a routine that
    // ended would end the alarm with it.
    for (;;) co_await eng::NextFrame();
  }
  void RaiseAlarm(const std::string& scene) {
    // The kind and the node together make the alarm: for "room_1" a routine of kind "Flash" runs
    // on the map's node "ind_room_1".
    Global::CP->Run(Forever().Kind("Flash"), Utils::FindChild(Node("Map"), "ind_" + scene));
  }

  bool Visible(const std::string& name) { return OC("room_1", name)->IsVisible(); }
  // Reads the sprite's colour first and falls back to the text's. A node with neither gives -1 in
  // all four channels, which equals neither kWhite nor kBlack, so a comparison fails with a
  // readable value instead of a crash.
  eng::Color Tint(const std::string& name) {
    eng::Node* n = In("room_1", name);
    if (auto* s = n->Get<eng::Sprite>()) return s->color;
    auto* text = n->Get<eng::TextMesh>();
    return text ? text->color : eng::Color{-1, -1, -1, -1};
  }
  // Fields of the "scene" events in order of arrival, gathered from the end of SetUp on.
  std::vector<nlohmann::json> shown;
};

constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kBlack{0, 0, 0, 1};

// ---- Showing and hiding ---------------------------------------------------

struct ShowCase {
  const char* scene;
  bool back;
  // Expected in both Global::Lens and the post effect's k, which have to agree after a Show.
  float lens;
  bool borders;
  bool rain;
};

// GoogleTest finds this overload through the type's namespace and prints a failing case as "room_1
// back" rather than as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.scene << (c.back ? " back" : " front"); }

class ShowTest : public SceneModelTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, MakesTheSceneCurrentOnOneSideWithItsViewAndWeather) {
  const ShowCase& c = GetParam();
  // Everything starts hidden, so an active scene found below was made active by Show.
  SceneController::HideAll();
  SceneController* sc = Scene(c.scene);
  // Switched on beforehand so that the check below can tell the two outcomes apart: it has to
  // survive a Show with rain and be cleared by one without.
  eng::PostEffect().flash = true;
  sc->Show(c.back);
  EXPECT_EQ(cc->CurrentScene, sc);
  EXPECT_TRUE(sc->GetNode()->ActiveSelf());
  EXPECT_EQ(sc->back, c.back);
  EXPECT_EQ(In(c.scene, "front")->ActiveSelf(), !c.back);
  EXPECT_EQ(In(c.scene, "back")->ActiveSelf(), c.back);
  EXPECT_EQ(Global::Lens, c.lens);
  EXPECT_EQ(eng::PostEffect().k, c.lens);
  EXPECT_EQ(Node("Borders")->ActiveSelf(), c.borders);
  EXPECT_EQ(Node("Rain")->ActiveSelf(), c.rain);
  EXPECT_EQ(eng::PostEffect().flash, c.rain) << "a scene without rain ends a lightning flash";
  // The view fades in from black, and no other scene is active.
  EXPECT_TRUE(cc->inblack);
  for (SceneController* other : Global::Scenes)
    if (other != sc) {
      EXPECT_FALSE(other->GetNode()->ActiveSelf()) << other->GetNode()->Name();
    }
  // The count covers the whole test, so it also proves that HideAll reports no "scene" event of
  // its own.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["name"], c.scene);
  EXPECT_EQ(shown[0]["back"], c.back);
}

// room_prohod has the rain and the 0.5 lens of an outdoor scene here because nothing in this test
// sets it up. After the Show hook has done so, DriverHooksShowPressAndReport finds it inside, with
// a lens of -1.
INSTANTIATE_TEST_SUITE_P(Table, ShowTest,
                         ::testing::Values(ShowCase{"motel_center", false, 0.5f, false, true},
                                           ShowCase{"motel_center", true, 0.5f, false, true},
                                           ShowCase{"motel_day", false, 0.5f, false, false},
                                           ShowCase{"room_1", true, -1.0f, true, false},
                                           ShowCase{"room_prohod", false, 0.5f, false, true}),
                         [](const ::testing::TestParamInfo<ShowCase>& p) {
                           // The side belongs in the name because motel_center occurs twice and
                           // GoogleTest demands unique names: motel_center_front and
                           // motel_center_back.
                           return std::string(p.param.scene) + (p.param.back ? "_back" : "_front");
                         });

struct FlashlightCase {
  const char* what;
  const char* scene;
  const char* alarmIn;  // nullptr: no alarm anywhere
  // The flashlight's state set just before Show and the one expected right after it.
  bool before, after;
};

void PrintTo(const FlashlightCase& c, std::ostream* os) { *os << c.what; }

class FlashlightOnShow : public SceneModelTest, public ::testing::WithParamInterface<FlashlightCase> {};

TEST_P(FlashlightOnShow, FollowsTheAlarmOfTheRoomShown) {
  const FlashlightCase& c = GetParam();
  // The alarm has to run before Show, which looks at it while deciding about the flashlight.
  // Raised afterwards, it would leave the last case dark.
  if (c.alarmIn) RaiseAlarm(c.alarmIn);
  Global::Flashlight->SetActive(c.before);
  Scene(c.scene)->Show(false);
  EXPECT_EQ(Global::Flashlight->ActiveSelf(), c.after);
}

// The alarm counts only for the scene being shown. In the first case room_1 has one, but the yard
// is shown and the flashlight goes off; in the last the same alarm turns it on because room_1
// itself is shown. Without an alarm a room leaves the flashlight as it was, hence one case for
// each starting state.
INSTANTIATE_TEST_SUITE_P(
    Table, FlashlightOnShow,
    ::testing::Values(FlashlightCase{"outdoors_turns_it_off", "motel_center", "room_1", true, false},
                      FlashlightCase{"room_without_alarm_keeps_on", "room_1", nullptr, true, true},
                      FlashlightCase{"room_without_alarm_keeps_off", "room_1", nullptr, false, false},
                      FlashlightCase{"alarm_elsewhere_keeps_off", "room_1", "motel_center", false, false},
                      FlashlightCase{"room_with_alarm_turns_it_on", "room_1", "room_1", false, true}),
    [](const ::testing::TestParamInfo<FlashlightCase>& p) { return std::string(p.param.what); });

TEST_F(SceneModelTest, TheMenuRestartsItsAmbienceButRainKeepsPlaying) {
  ShowOnly("motel_day");
  ASSERT_TRUE(Global::Sound->IsPlaying("ambient"));
  ASSERT_TRUE(Global::Sound->IsPlaying("forest"));
  // Forgets the plays of the first showing, so that the count of 1 belongs to the second Show
  // alone. The sound was already playing by then, which makes that play a restart.
  audio.ClearCalls();
  Scene("motel_day")->Show(false);
  EXPECT_EQ(Plays("ambient"), 1) << "restarted from its beginning";

  ShowOnly("motel_center");
  EXPECT_FALSE(Global::Sound->IsPlaying("forest"));
  EXPECT_FALSE(Global::Sound->IsPlaying("ambient"));
  ASSERT_TRUE(Global::Sound->IsPlaying("rain"));
  audio.ClearCalls();
  ShowOnly("room_prohod");
  EXPECT_EQ(Plays("rain"), 0) << "rain already playing goes on as it is";
  EXPECT_TRUE(Global::Sound->IsPlaying("rain"));
}

TEST_F(SceneModelTest, ARoomSilencesEverythingNamedRainAndHumsItsAmbience) {
  ShowOnly("motel_center");
  Global::Sound->Play("train1", true);
  ShowOnly("room_1");
  EXPECT_FALSE(Global::Sound->IsPlaying("rain"));
  EXPECT_FALSE(Global::Sound->IsPlaying("train1")) << "the toy train's sounds contain \"rain\"";
  EXPECT_TRUE(Global::Sound->IsPlaying("ambient"));
}

TEST_F(SceneModelTest, TheWinScreenStopsAllAndCelebrates) {
  ShowOnly("room_1");
  ASSERT_TRUE(Global::Sound->IsPlaying("ambient"));
  Scene("screen_win")->Show(false);
  EXPECT_FALSE(Global::Sound->IsPlaying("ambient"));
  EXPECT_TRUE(Global::Sound->IsPlaying("salut"));
}

TEST_F(SceneModelTest, HidingDropsPicturesExceptProtectedOnesAndHideAllRecentres) {
  SceneController* sc = ShowOnly("motel_center");
  Frame();  // scene objects load their pictures when drawn
  eng::Sprite* far = In("motel_center", "sign_far")->Get<eng::Sprite>();
  eng::Sprite* kept = In("motel_center", "sign_kept")->Get<eng::Sprite>();
  ASSERT_TRUE(far->picture && kept->picture);
  // Both nodes are moved away from zero first; otherwise the position checks after HideAll would
  // pass even if nothing were recentred.
  In("motel_center", "back")->localPosition = {-12.8f, 0, 0};
  sc->GetNode()->localPosition = {3, 0, 0};

  // From a scene with no way back to the yard, the yard cannot show next.
  cc->CurrentScene = Scene("scene_mail");
  SceneController::HideAll();
  EXPECT_FALSE(sc->GetNode()->ActiveSelf());
  EXPECT_EQ(far->picture, nullptr);
  EXPECT_NE(kept->picture, nullptr);
  EXPECT_EQ(In("motel_center", "back")->localPosition, (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(sc->GetNode()->localPosition, (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(eng::GlobalAssets().CachedImageCount(), 1u) << "the shared picture stays for the protected sign";

  sc->Show(false);
  // The picture is fetched by drawing, so a frame has to pass after Show before it can be checked.
  Frame();
  EXPECT_NE(far->picture, nullptr) << "it comes back when drawn again";
}

// What the player may see next keeps its pictures when hidden: the current
// scene and the scenes its doors lead to. Moving on drops those the new place
// cannot reach.
TEST_F(SceneModelTest, HiddenScenesKeepTheirPicturesWhileTheyMayShowNext) {
  // The door's name carries its target: "door_room_1" in the yard makes room_1 reachable from
  // there. It is added by hand, in this direction only, so the yard is not reachable from room_1.
  world->CreateNode("door_room_1", In("motel_center", "front"));
  eng::Node* poster = world->CreateNode("poster", In("room_1", "front"));
  eng::Sprite* picture = poster->Add<eng::Sprite>();
  // Setting the resource names the picture without loading it; the sprite gets it when the Frame
  // below draws the scene.
  poster->Add<ObjectController>()->resource = "Pictures/dot";
  ShowOnly("room_1");
  Frame();
  ASSERT_NE(picture->picture, nullptr);
  EXPECT_FALSE(scene_pictures::Reachable(*Scene("motel_center"))) << "room 1 has no door in this level";

  // Out into the yard, whose door leads back into room 1.
  cc->CurrentScene = Scene("motel_center");
  Scene("room_1")->Hide();
  Scene("motel_center")->Show(false);
  Frame();
  EXPECT_TRUE(scene_pictures::Reachable(*Scene("room_1")));
  EXPECT_FALSE(Scene("room_1")->GetNode()->ActiveSelf());
  EXPECT_NE(picture->picture, nullptr) << "kept hidden: the yard leads back";

  // On to a result screen, which leads nowhere: room 1 lets its picture go.
  Scene("motel_center")->Hide();
  // room_1 has been hidden since the step before, so its picture goes without another Hide of its
  // own: moving on must also look at scenes that are already hidden.
  Scene("screen_win")->Show(false);
  EXPECT_EQ(picture->picture, nullptr);
  EXPECT_NE(In("motel_center", "sign_kept")->Get<eng::Sprite>()->picture, nullptr) << "protected";
}

// Loading ahead fills the pictures of a hidden scene, hidden objects
// included, shows nothing, and reports when it is done.
TEST_F(SceneModelTest, LoadingAheadFillsEveryPictureOfAHiddenScene) {
  // The result screen leads nowhere, so with it as the current scene HideAll drops the yard's
  // pictures and the test starts from an empty sprite.
  cc->CurrentScene = Scene("screen_win");
  SceneController::HideAll();
  SceneController* yard = Scene("motel_center");
  eng::Sprite* far = In("motel_center", "sign_far")->Get<eng::Sprite>();
  ASSERT_EQ(far->picture, nullptr);
  OC("motel_center", "sign_far")->Hide();
  // LoadAhead works in portions and returns true once nothing is left. The counter starts at 1 for
  // the call in the first loop test; after the 99th unfinished call it reaches 100 and the test
  // fails instead of hanging.
  int calls = 1;
  while (!scene_pictures::LoadAhead(*yard)) ASSERT_LT(++calls, 100) << "never done";
  EXPECT_NE(far->picture, nullptr) << "a hidden object's picture too";
  EXPECT_NE(In("motel_center", "sign_kept")->Get<eng::Sprite>()->picture, nullptr);
  EXPECT_FALSE(yard->GetNode()->ActiveSelf()) << "loading shows nothing";
  EXPECT_TRUE(scene_pictures::LoadAhead(*yard)) << "nothing left";
}

// ---- Darkness and lights --------------------------------------------------

TEST_F(SceneModelTest, LightsOutTintsAllButLightsSkySwitchesAndBears) {
  SceneController* room = ShowOnly("room_1");
  room->UpdateLight();
  EXPECT_FALSE(room->CheckDark());
  EXPECT_EQ(Tint("wall"), kWhite);

  // One tap has three effects: the tapped switch hides, its off-variant shows, and the lights with
  // the suffix "lamp" go out. That is enough to darken the room, although this test never switches
  // the desk lights.
  room->Switcher(In("room_1", "switch_lamp"));
  EXPECT_FALSE(Visible("switch_lamp"));
  EXPECT_TRUE(Visible("switch_off_lamp"));
  EXPECT_FALSE(Visible("light_lamp1"));
  EXPECT_TRUE(room->CheckDark());
  EXPECT_EQ(Tint("wall"), kBlack);
  EXPECT_EQ(Tint("label_note"), kBlack) << "texts are tinted too";
  EXPECT_EQ(Tint("poster"), kBlack) << "the hidden side too";
  // The wall has just turned black, so white here means that the tint passes these nodes over, not
  // that it has yet to be applied.
  for (const char* untouched : {"light_desk", "sky_window", "switch_off_lamp", "paw"})
    EXPECT_EQ(Tint(untouched), kWhite) << untouched;

  // The flashlight lights the room without any lamp.
  Global::Flashlight->SetActive(true);
  room->UpdateLight();
  EXPECT_FALSE(room->CheckDark());
  // It must be off before the next tap, because Switcher does nothing while the flashlight is
  // active.
  Global::Flashlight->SetActive(false);

  room->Switcher(In("room_1", "switch_off_lamp"));
  EXPECT_TRUE(Visible("switch_lamp"));
  EXPECT_FALSE(Visible("switch_off_lamp"));
  EXPECT_TRUE(Visible("light_lamp1"));
  EXPECT_FALSE(room->CheckDark());
  EXPECT_EQ(Tint("wall"), kWhite);
}

struct DarkCase {
  eng::Color ambience;
  bool dark;
};

class CheckDarkTest : public SceneModelTest, public ::testing::WithParamInterface<DarkCase> {};

TEST_P(CheckDarkTest, IsTheAmbienceColourAsTheHostComparesColours) {
  auto* sprite = In("room_1", "ambience")->Get<eng::Sprite>();
  ASSERT_NE(sprite, nullptr);
  // The colour is written straight into the sprite, with no lamp or UpdateLight involved.
  // CheckDark therefore reports the tint last applied and does not work out the lamps anew.
  sprite->color = GetParam().ambience;
  EXPECT_EQ(Scene("room_1")->CheckDark(), GetParam().dark);
}

// The limit for equality lies between the two near misses: an alpha off by 0.000001 still counts
// as black, one off by 0.0001 does not. Alpha takes part in the comparison, so fully transparent
// black is not dark either.
INSTANTIATE_TEST_SUITE_P(Table, CheckDarkTest,
                         ::testing::Values(DarkCase{{0, 0, 0, 1}, true},
                                           // squared difference 1e-12: equal
                                           DarkCase{{0, 0, 0, 0.999999f}, true},
                                           // 1e-8: not equal
                                           DarkCase{{0, 0, 0, 0.9999f}, false}, DarkCase{{0, 0, 0, 0}, false},
                                           DarkCase{{1, 1, 1, 1}, false}));

TEST_F(SceneModelTest, SwitchesRefuseUnderTheFlashlightOrAnAlarm) {
  SceneController* room = ShowOnly("room_1");
  Global::Flashlight->SetActive(true);
  room->Switcher(In("room_1", "switch_lamp"));
  EXPECT_TRUE(Visible("switch_lamp")) << "not even the switch itself changes";
  EXPECT_TRUE(Visible("light_lamp1"));

  // Put out before the alarm starts, so that the second refusal can come from the alarm alone.
  Global::Flashlight->SetActive(false);
  RaiseAlarm("room_1");
  room->Switcher(In("room_1", "switch_lamp"));
  EXPECT_TRUE(Visible("switch_lamp"));
  EXPECT_TRUE(Visible("light_lamp1"));
}

TEST_F(SceneModelTest, ASuffixThatStartsAnotherSwitchesThatPairToo) {
  SceneController* room = ShowOnly("room_1");
  // "desk" is found inside "desk2": both pairs' off-variants show and both
  // pairs' lights go out.
  room->Switcher(In("room_1", "switch_desk"));
  EXPECT_FALSE(Visible("switch_desk"));
  EXPECT_TRUE(Visible("switch_off_desk"));
  EXPECT_TRUE(Visible("switch_off_desk2"));
  EXPECT_TRUE(Visible("switch_desk2")) << "only the tapped switch hides";
  EXPECT_FALSE(Visible("light_desk"));
  EXPECT_FALSE(Visible("light_desk2"));
  EXPECT_TRUE(Visible("light_lamp1")) << "other pairs stay as they are";

  // The other way round the shorter suffix is not found in the longer one's lights.
  room->Switcher(In("room_1", "switch_off_desk2"));
  EXPECT_TRUE(Visible("light_desk2"));
  // The match asks whether a light's name contains the tapped suffix. "light_desk" does not
  // contain "desk2", so this light stays out from the first tap.
  EXPECT_FALSE(Visible("light_desk"));
  EXPECT_TRUE(Visible("switch_desk2"));
  EXPECT_FALSE(Visible("switch_off_desk2"));
}

// ---- The driver's hooks ---------------------------------------------------

TEST_F(SceneModelTest, DriverHooksShowPressAndReport) {
  ScriptHooks& hooks = Hooks();
  // The hooks report failure through the returned text; an empty string means success.
  EXPECT_EQ(hooks.Show(*world, "nowhere", false), "no scene named nowhere");
  // Before a night, a preview sets a scene up the first time it shows it.
  ASSERT_EQ(hooks.Show(*world, "room_prohod", false), "");
  EXPECT_TRUE(Scene("room_prohod")->inside) << "set up: it is a room";
  EXPECT_EQ(Global::Lens, -1.0f);
  ASSERT_EQ(hooks.Show(*world, "room_1", false), "");
  // Taken after the first Show of room_1 and compared after the second: a scene is set up once,
  // and a repeated set-up would leave a second creaking routine running.
  std::size_t creaks = Running("Skrip");
  EXPECT_EQ(creaks, 1u) << "the room's creaking started once";
  ASSERT_EQ(hooks.Show(*world, "room_1", true), "");
  EXPECT_EQ(Running("Skrip"), creaks) << "and not again";
  EXPECT_EQ(cc->CurrentScene, Scene("room_1"));
  EXPECT_FALSE(Scene("motel_center")->GetNode()->ActiveSelf());
  EXPECT_TRUE(hooks.Busy(*world)) << "the fade-in runs";
  Idle();
  EXPECT_FALSE(hooks.Busy(*world));

  // Puts out all lamps at once, unlike Switcher, which works on the pairs that match one suffix.
  // The scene stays on its back side from the last Show, which State reports below.
  ASSERT_EQ(hooks.Lights(*world, false), "");
  for (const char* off : {"light_lamp1", "light_desk", "light_desk2"}) EXPECT_FALSE(Visible(off)) << off;
  nlohmann::json s = hooks.State(*world);
  EXPECT_EQ(s["scene"], "room_1");
  EXPECT_EQ(s["back"], true);
  EXPECT_EQ(s["dark"], true);
  ASSERT_EQ(hooks.Lights(*world, true), "");
  for (const char* on : {"light_lamp1", "light_desk", "light_desk2"}) EXPECT_TRUE(Visible(on)) << on;
  EXPECT_EQ(hooks.State(*world)["dark"], false);

  RaiseAlarm("room_1");
  s = hooks.State(*world);
  // State names the scene, not the indicator: the routine on "ind_room_1" is listed as "room_1".
  EXPECT_EQ(s["alarms"], nlohmann::json::array({"room_1"}));
  EXPECT_EQ(s["routines"], Global::CP->Count());
  // These keys are checked for presence only, so a change of their values does not break this
  // test, but dropping or renaming one does.
  for (const char* key : {"clock", "mode", "night", "fail", "honey", "level", "date", "ended", "nocontrol",
                          "inflip", "inblack", "inmap", "phone_up", "bears"})
    EXPECT_TRUE(s.contains(key)) << key;
}

}  // namespace
}  // namespace game
