/*
 * Checks what SceneController::Init makes of a freshly loaded scene: which nodes are active,
 * visible or tappable, which routines run on them, what the labels say and which preferences get
 * written. Tests first set the stored progress and globals that Init reads, then show the scene
 * and initialise it. LoadLevel stands for the return to the menu after a night: the preferences
 * outlive it, which is how an opened door and an already given hint are remembered. The hint tests
 * put their own preference store in place to tell flushed writes from pending ones.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs_storage.h"
#include "game/core/pref_keys.h"
#include "locations/locations_fixture.h"

namespace game {
namespace {

using SceneSetupTest = testing::LocationsTest;

bool Shown(ObjectController* oc) { return oc->IsVisible() && oc->CO->enabled; }

TEST_F(SceneSetupTest, AtTheFirstNightTheMenuHasNoSwipeHintAndNoSurvivalDoor) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 1);
  SceneController* menu = ShowOnly("motel_day");
  menu->Init();
  EXPECT_EQ(Global::currentProgress, 1);
  for (const char* gone : {"label_swipe", "frame_swipe", "dver_survival", "frame_survival", "label_survival"})
    EXPECT_FALSE(In("motel_day", gone)->ActiveSelf()) << gone;
  // window5 and the survival door exclude each other: the window is active while survival is
  // closed and goes when the door appears.
  EXPECT_TRUE(In("motel_day", "window5")->ActiveSelf());
  // Asks for the key itself, since reading it with a default of 0 could not tell a missing entry
  // from a stored 0.
  EXPECT_FALSE(eng::GlobalPrefs().HasKey(pref::kSurvival));
  EXPECT_FALSE(Global::Info->ActiveSelf());
}

TEST_F(SceneSetupTest, SurvivalOpensAtTheThirdNightAndStaysOpen) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 3);
  ShowOnly("motel_day")->Init();
  EXPECT_EQ(Pref(pref::kSurvival, 0), 1);
  EXPECT_TRUE(In("motel_day", "dver_survival")->ActiveSelf());
  EXPECT_FALSE(In("motel_day", "window5")->ActiveSelf());
  EXPECT_TRUE(In("motel_day", "label_swipe")->ActiveSelf());

  // A later, lower progress (a fresh level) keeps the door.
  eng::GlobalPrefs().SetInt(pref::kLevel, 2);
  // Gives the scenes a new start, so the door found below was decided by the second Init. With the
  // level now at 2, it can only stay because kSurvival was stored as 1 earlier.
  LoadLevel();
  ShowOnly("motel_day")->Init();
  EXPECT_EQ(Pref(pref::kSurvival, 0), 1);
  EXPECT_TRUE(In("motel_day", "dver_survival")->ActiveSelf());
  EXPECT_FALSE(In("motel_day", "window5")->ActiveSelf());
}

// The store as a device keeps it: only flushed writes are on the disk.
class FirstTimeHintTest : public testing::LocationsTest {
 protected:
  void SetUp() override {
    LocationsTest::SetUp();
    auto storage = std::make_unique<eng::MemoryPrefsStorage>();
    // The raw pointer is taken before the storage is moved into Prefs. It stays valid because the
    // move hands over ownership without relocating the object, and it lasts as long as that Prefs
    // does.
    disk = storage.get();
    eng::SetGlobalPrefs(std::make_unique<eng::Prefs>(std::move(storage)));
  }
  int OnDisk(const char* key) {
    // Reads through a second Prefs on a copy of the storage, so values still pending in the global
    // one do not show. A missing key gives -1, which differs from a stored 0.
    eng::Prefs reread(std::make_unique<eng::MemoryPrefsStorage>(*disk));
    return reread.GetInt(key, -1);
  }
  eng::MemoryPrefsStorage* disk = nullptr;
};

TEST_F(FirstTimeHintTest, TheSurvivalHintShowsOnTheFirstMenuAfterSurvivalOpened) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 3);
  ShowOnly("motel_day")->Init();
  ASSERT_TRUE(Global::Info->ActiveSelf());
  EXPECT_EQ(Global::Itext->oc->resource, "unsurv");
  EXPECT_EQ(Text(Global::Itext->GetNode()), "SURVIVAL IS OPEN");
  EXPECT_FLOAT_EQ(Global::Itext->t->style.characterSize, 0.3f);
  EXPECT_EQ(OnDisk(pref::kSurvivalFirst), 1) << "saved at once";

  // The next menu (the level reloaded after a night) stays quiet.
  LoadLevel();
  ShowOnly("motel_day")->Init();
  EXPECT_FALSE(Global::Info->ActiveSelf());
}

TEST_F(FirstTimeHintTest, AfterTheFirstDeathByABearTheHoneyHintShowsOnce) {
  // Level 2 is below the third night, at which survival opens, so the honey hint is the only one
  // due.
  eng::GlobalPrefs().SetInt(pref::kLevel, 2);
  Global::currentFail = 3;
  ShowOnly("motel_day")->Init();
  ASSERT_TRUE(Global::Info->ActiveSelf());
  EXPECT_EQ(Global::Itext->oc->resource, "hinthoney");
  EXPECT_EQ(OnDisk(pref::kBearDeadFirst), 1);

  LoadLevel();
  ShowOnly("motel_day")->Init();
  EXPECT_FALSE(Global::Info->ActiveSelf());
}

// Both hints write to the same panel, and the survival text is the one that remains. Both flags
// are saved all the same, so the honey hint counts as given although it was replaced.
TEST_F(FirstTimeHintTest, WhenBothHintsAreDueTheSurvivalHintIsTheOneLeft) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 3);
  Global::currentFail = 3;
  ShowOnly("motel_day")->Init();
  EXPECT_EQ(Global::Itext->oc->resource, "unsurv");
  EXPECT_EQ(OnDisk(pref::kBearDeadFirst), 1);
  EXPECT_EQ(OnDisk(pref::kSurvivalFirst), 1);
}

TEST_F(SceneSetupTest, TheNightNumberShowsOneUntilTheSelectionIsMade) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 4);
  // Deliberately above the unlocked level 4: the 4 expected below must come from the stored
  // progress and not from an earlier selection.
  SceneController::selnight = 6;
  SceneController* menu = ShowOnly("motel_day");
  menu->Init();
  eng::Node* daynum = In("motel_day", "label_daynum");
  EXPECT_TRUE(daynum->Get<TextController>()->noinit);
  EXPECT_FLOAT_EQ(daynum->Get<eng::TextMesh>()->style.characterSize, 0.4f);
  EXPECT_EQ(Text(daynum), "4") << "Init ends by selecting the highest unlocked night";
  EXPECT_EQ(SceneController::lvl, 4);
  EXPECT_FALSE(In("motel_day", "closed")->ActiveSelf());
  // The rule alone writes "1".
  Global::CP->Run(menu->Init(daynum).Kind("Init"), daynum);
  EXPECT_EQ(Text(daynum), "1");
}

TEST_F(SceneSetupTest, TheMenuDoorsArrowsAndTheBestiaryEntrance) {
  // The survival door and its frame are in the list below and exist for the player only from level
  // 3 on.
  eng::GlobalPrefs().SetInt(pref::kLevel, 3);
  ShowOnly("motel_day")->Init();
  for (const char* door : {"dver_play", "frame_play", "dver_shop", "frame_shop", "dver_survival",
                           "frame_survival", "rot_left", "rot_right", "rot_left_end", "dver_play_end"})
    EXPECT_TRUE(Tappable(In("motel_day", door))) << door;
  EXPECT_EQ(OC("motel_day", "label_shop")->resource, "bestiary");
  EXPECT_EQ(Text(In("motel_day", "label_shop")), "BESTIARY");
  for (const char* gone : {"label_bestiary", "frame_bestiary", "light_extra56"})
    EXPECT_FALSE(In("motel_day", gone)->ActiveSelf()) << gone;
  // "motel_day" starts with "motel": its arrows flicker like the yard's doors.
  EXPECT_EQ(Running("Doormotel", In("motel_day", "rot_left")), 1u);
  EXPECT_EQ(Running("Doormotel", In("motel_day", "light_banka")), 1u);
}

TEST_F(SceneSetupTest, SwitchesStartWithTheLightsOnAndBothVariantsTappable) {
  ShowOnly("room_1")->Init();
  EXPECT_TRUE(Scene("room_1")->inside);
  ObjectController* on = OC("room_1", "switch_lamp");
  ObjectController* off = OC("room_1", "switch_off_lamp");
  EXPECT_TRUE(Shown(on));
  EXPECT_FALSE(off->IsVisible());
  EXPECT_TRUE(Tappable(on->GetNode()));
  // Init has to make the hidden variant tappable too, because Switcher later just shows it;
  // otherwise the lights could be put out but not on again.
  EXPECT_TRUE(Tappable(off->GetNode())) << "tappable once it is shown";
  Scene("room_1")->Switcher(on->GetNode());
  EXPECT_TRUE(Shown(off));
}

TEST_F(SceneSetupTest, TheBoxAndItsOpenLidAndTheHut) {
  ShowOnly("room_1")->Init();
  eng::Node* fbox = In("room_1", "fbox");
  EXPECT_TRUE(Tappable(fbox));
  EXPECT_NE(Utils::FindChild(Scene("room_1")->GetNode(), "chart_fbox"), nullptr) << "its timer";
  EXPECT_EQ(Running("Fbox", fbox), 1u);
  eng::Node* open = In("room_1", "fbox_open");
  EXPECT_TRUE(Tappable(open));
  EXPECT_FALSE(open->Get<ObjectController>()->IsVisible());
  EXPECT_FALSE(OC("room_1", "fbox_lid")->IsVisible()) << "with everything below it";
  // "fbox_open" also begins with "fbox", yet it must not be taken for a second box with a timer of
  // its own.
  EXPECT_EQ(Utils::FindChild(Scene("room_1")->GetNode(), "chart_fbox_open"), nullptr);
  EXPECT_FALSE(OC("room_1", "hizhina")->IsVisible());
  EXPECT_FALSE(OC("room_1", "hut_roof")->IsVisible());
  EXPECT_EQ(Running("Windowstorm", In("room_1", "sky")), 1u);
}

TEST_F(SceneSetupTest, YardLightsFlickerAndFliesGather) {
  ShowOnly("motel_left")->Init();
  // Named exactly "light_title": the yard's own rule and the one of every scene.
  EXPECT_EQ(Running("Doormotel", In("motel_left", "light_title")), 2u);
  EXPECT_EQ(Running("Hoot", In("motel_left", "ambience")), 1u);
  EXPECT_EQ(Running("Fsnow", In("motel_left", "ambience")), 1u);

  ShowOnly("motel_center")->Init();
  eng::Node* lamp = In("motel_center", "light_extra2");
  eng::Node* flies = Utils::FindChild(lamp, "muhi1");
  ASSERT_NE(flies, nullptr);
  // Hanging below the lamp, the flies move and disappear together with it.
  EXPECT_EQ(flies->Parent(), lamp);
  EXPECT_TRUE(flies->ActiveSelf());
  EXPECT_EQ(flies->GetLayer(), eng::Layer::Default);
  EXPECT_TRUE(Tappable(In("motel_center", "door_room_1")));
  EXPECT_EQ(Running("Doormotel", In("motel_center", "door_motel_left")), 1u);
  EXPECT_EQ(Running("Urna", In("motel_center", "kryshka")), 1u);
  // The door named after another motel scene flickers, while the one named after a room does not.
  EXPECT_EQ(Running("Doormotel", In("motel_center", "door_room_1")), 0u);
}

TEST_F(SceneSetupTest, TheLetterStartsAsALetter) {
  SceneController* mail = ShowOnly("scene_mail");
  eng::Node* month = In("scene_mail", "label_textmon");
  // Read before Init, which raises the label by 0.2. The label is hidden by then, but its new
  // place matters once UpdateSurv shows the month on the calendar page.
  const float y = month->WorldPosition().y;
  mail->Init();
  EXPECT_FALSE(month->ActiveSelf());
  EXPECT_NEAR(month->WorldPosition().y, y + 0.2f, 1e-5f);
  EXPECT_FALSE(In("scene_mail", "label_textdate")->ActiveSelf());
  EXPECT_FALSE(In("scene_mail", "label_textyear")->ActiveSelf());
  EXPECT_FALSE(OC("scene_mail", "zamok")->IsVisible());
  EXPECT_FALSE(OC("scene_mail", "spine")->IsVisible());
  EXPECT_TRUE(Tappable(In("scene_mail", "ambience")));
  EXPECT_TRUE(In("scene_mail", "label_textmail")->Get<eng::TextMesh>()->color.Near(Utils::ycol));
  EXPECT_EQ(Running("Doormotel", In("scene_mail", "light_ind")), 1u);
  EXPECT_EQ(Running("Doormotel", In("scene_mail", "light_screen")), 1u);
  // Each node's set-up routine ends a frame later.
  EXPECT_GT(Running("Init"), 0u);
  Frames(2);
  EXPECT_EQ(Running("Init"), 0u);
}

TEST_F(SceneSetupTest, TheFailureReasonIsWrittenAsItIs) {
  ShowOnly("screen_failed")->Init();
  eng::Node* why = In("screen_failed", "label_why");
  EXPECT_TRUE(why->Get<TextController>()->noinit);
  EXPECT_FLOAT_EQ(why->Get<eng::TextMesh>()->style.characterSize, 0.4f);
  EXPECT_TRUE(why->Get<eng::TextMesh>()->color.Near(Utils::ycol));
  EXPECT_TRUE(In("screen_failed", "label_failed")->Get<eng::TextMesh>()->color.Near({0.75f, 0, 0, 0.75f}));
  EXPECT_TRUE(Tappable(In("screen_failed", "ambience")));
}

}  // namespace
}  // namespace game
