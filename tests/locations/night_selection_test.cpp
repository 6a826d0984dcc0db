/*
 * Checks that turning steps the selected night on the menu and the selected kind in the bestiary,
 * wrapping at both ends: a positive direction steps back, a negative one forward. The selections
 * are static members of SceneController, so each test sets its starting value before turning.
 * Results are read from those statics and from the scene's nodes. The night tests set the level
 * directly on SceneController, the bestiary tests through the stored preferences.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/core/pref_keys.h"
#include "locations/locations_fixture.h"

namespace game {
namespace {

using NightSelectionTest = testing::LocationsTest;

TEST_F(NightSelectionTest, TurningStepsTheNightAndWrapsAroundTheStory) {
  struct Step {
    int lvl, from;
    // Only the sign counts: -0.2 moves night 6 to 7, a whole step.
    float dir;
    int to;
    // Expected exactly when the new night lies above lvl: 7 and 4 are locked at level 3, while 7
    // at level 7 is not.
    bool lockShown;
  };
  const Step steps[] = {
      {3, 1, 1, 7, true},    // a swipe or rot_left steps back: from the first to the last night
      {3, 7, -1, 1, false},  // rot_right steps forward: from the last to the first
      {3, 3, -1, 4, true},   // beyond the unlocked night: selectable, marked as locked
      {3, 4, 1, 3, false},     {3, 5, 0, 3, false},  // no direction: back to the highest unlocked night
      {7, 6, -0.2f, 7, false},
  };
  SceneController* menu = ShowOnly("motel_day");
  eng::Node* daynum = In("motel_day", "label_daynum");
  eng::Node* closed = In("motel_day", "closed");
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "from " << s.from << " dir " << s.dir);
    SceneController::lvl = s.lvl;
    SceneController::selnight = s.from;
    menu->SelectNight(s.dir);
    EXPECT_EQ(SceneController::selnight, s.to);
    EXPECT_EQ(Text(daynum), std::to_string(s.to));
    EXPECT_TRUE(daynum->Get<eng::TextMesh>()->color.Near({0, 0, 0, 1}));
    EXPECT_EQ(closed->ActiveSelf(), s.lockShown);
  }
}

TEST_F(NightSelectionTest, TheViewTurnStepsTheMenuAndTheBestiaryOnly) {
  SceneController::lvl = 7;
  SceneController::selnight = 2;
  SceneController::selbest = 2;
  Scene("motel_day")->FlipEvent(-1);
  EXPECT_EQ(SceneController::selnight, 3);
  Scene("screen_bestiary")->FlipEvent(-1);
  EXPECT_EQ(SceneController::selbest, 3);
  // A scene with neither selection must leave both at the 3 reached above.
  Scene("motel_center")->FlipEvent(-1);
  EXPECT_EQ(SceneController::selnight, 3);
  EXPECT_EQ(SceneController::selbest, 3);
}

// The order is the selection index: entry i names both the picture and the description expected
// when selbest is i.
constexpr std::array<const char*, 8> kKinds = {"bear",         "bearsister", "beardoctor", "bearlumber",
                                               "bearskeleton", "bearmask",   "bearuncle",  "bearshadow"};

class BestiaryTest : public testing::LocationsTest, public ::testing::WithParamInterface<int> {
 protected:
  // The live bear pictures below the bestiary.
  std::vector<eng::Node*> Pictures() {
    std::vector<eng::Node*> out;
    eng::Node* scene = Scene("screen_bestiary")->GetNode();
    for (std::size_t i = 0; i < scene->ChildCount(); ++i) {
      eng::Node* c = scene->Child(i);
      // Removed pictures can still be listed as children, so destroyed nodes are not counted.
      if (!c->Destroyed() && c->Name().find("bear") != std::string::npos) out.push_back(c);
    }
    return out;
  }
};

TEST_P(BestiaryTest, KindsNotMetYetAreShownUnknown) {
  // For example, level 3 gives 4 known kinds, so indexes 0 to 3 show a picture and 4 to 7 are
  // unknown; level 5 gives 6, level 6 all 8.
  const int level = GetParam();
  // Each story night won brings one more kind; from the sixth all are known.
  const int known = level <= 1 ? 1 : level <= 5 ? level + 1 : 8;
  eng::GlobalPrefs().SetInt(pref::kLevel, level);
  SceneController* best = ShowOnly("screen_bestiary");
  best->Init();
  eng::Node* bpos = In("screen_bestiary", "bpos");
  eng::Node* info = In("screen_bestiary", "label_binfo");

  SceneController::selbest = 0;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(kKinds[std::size_t(i)]);
    // The first call passes 0 to show kind 0 without moving; each later one advances by one,
    // keeping selbest equal to i.
    best->BestSel(i == 0 ? 0.0f : -1.0f);  // forward, as rot_right or a swipe to the left
    ASSERT_EQ(SceneController::selbest, i);
    const bool unknown = i >= known;
    EXPECT_EQ(info->Get<ObjectController>()->resource,
              unknown ? std::string("unknown") : std::string("cell_msg") + kKinds[std::size_t(i)]);
    EXPECT_EQ(bpos->ActiveSelf(), unknown);
    std::vector<eng::Node*> pictures = Pictures();
    if (unknown) {
      EXPECT_TRUE(pictures.empty()) << "the previous picture is gone";
      continue;
    }
    // Exactly one also proves that the picture of the previous kind was removed.
    ASSERT_EQ(pictures.size(), 1u);
    eng::Node* bear = pictures[0];
    EXPECT_EQ(bear->Name(), kKinds[std::size_t(i)]);
    // The hidden bpos still supplies the place and the drawing order for the picture.
    EXPECT_EQ(bear->localPosition, bpos->localPosition);
    EXPECT_EQ(bear->localScale, (eng::Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(bear->Get<eng::SortGroup>()->order, bpos->Get<eng::Sprite>()->order);
  }
}

// The end of Range is exclusive, so levels 1 to 8 run.
INSTANTIATE_TEST_SUITE_P(Levels, BestiaryTest, ::testing::Range(1, 9));

TEST_F(NightSelectionTest, TheBestiaryTurnsBackFromTheFirstKindToTheShadow) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 7);
  SceneController* best = ShowOnly("screen_bestiary");
  SceneController::selbest = 0;
  best->BestSel(1);
  EXPECT_EQ(SceneController::selbest, 7);
  EXPECT_EQ(OC("screen_bestiary", "label_binfo")->resource, "cell_msgbearshadow");
  best->BestSel(-1);
  EXPECT_EQ(SceneController::selbest, 0);
  EXPECT_EQ(OC("screen_bestiary", "label_binfo")->resource, "cell_msgbear");
  EXPECT_EQ(Text(In("screen_bestiary", "label_binfo")), "A BROWN BEAR");
}

TEST_F(NightSelectionTest, TheDescriptionIsFittedAsTheTurnWillLeaveIt) {
  eng::GlobalPrefs().SetInt(pref::kLevel, 7);
  SceneController* best = ShowOnly("screen_bestiary");
  eng::TextMesh* info = In("screen_bestiary", "label_binfo")->Get<eng::TextMesh>();
  SceneController::selbest = 0;
  best->BestSel(0);
  // The size fitted to kind 0 while the scene faces the viewer is the reference.
  const float upright = info->style.characterSize;
  // The view turn steps the selection when the scene stands edge-on.
  best->GetNode()->SetLocalEuler({0, 90, 0});
  const eng::Quat edgeOn = best->GetNode()->localRotation;
  // Forward to kind 1 and back to 0 fits the same text again, now edge-on, where its width as seen
  // would be next to nothing.
  best->BestSel(-1);
  best->BestSel(1);
  EXPECT_FLOAT_EQ(info->style.characterSize, upright);
  // Fitting must also leave the scene's turn exactly as it found it, or the running turn would
  // jump.
  EXPECT_EQ(best->GetNode()->localRotation, edgeOn);
}

}  // namespace
}  // namespace game
