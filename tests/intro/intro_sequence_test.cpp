// The intro and the outro on the shipped scene: when the messages open and
// close and which voice segments they play, the storm and the rain, the
// house, the press that leaves, the forest's bound, and a long first frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/frame_renderer.h"
#include "engine/scene/text_mesh.h"
#include "game/core/object_controller.h"
#include "game/core/text_controller.h"
#include "intro/intro_fixture.h"

namespace game::testing {
namespace {

// Plays the shipped intro and outro frame by frame and checks what each moment of the sequence's
// clock brings. A test calls Launch first, since that sets the intro pointer the others read, then
// uses RunTo to stop just before and just after an expected change. What it compares comes from
// three places: the Intro object and its nodes, the global post effect, and the list of recorded
// audio calls, which keeps growing from launch on. Active counts a node that was not found as
// inactive.
bool Active(const eng::Node* n) { return n && n->ActiveInHierarchy(); }

TEST_F(IntroTest, StartsInTheDarkWithTheTitleOverTheFilledForest) {
  Launch();
  ASSERT_NE(intro->forest, nullptr);
  EXPECT_FALSE(intro->outro);
  EXPECT_NE(Global::Sound, nullptr) << "the intro creates the sound manager";
  auto darkness = Plays("darkness");
  ASSERT_EQ(darkness.size(), 1u);
  EXPECT_FLOAT_EQ(darkness[0].pitch, 0.5f);
  EXPECT_EQ(Count("snd3"), 1);
  EXPECT_GT(LiveForest(), 40u) << "the forest is filled before the first frame";
  EXPECT_TRUE(Active(intro->stext));
  EXPECT_EQ(intro->stext->Get<eng::TextMesh>()->text, "NIGHTWATCH MOTEL");
  EXPECT_FALSE(Active(intro->smail));
  EXPECT_FALSE(Active(Find("haha")));
  EXPECT_TRUE(Active(Find("Rain")));
  EXPECT_TRUE(intro->mcam->enabled && intro->mcam->renderToTarget);
  EXPECT_TRUE(intro->mailcam->enabled && intro->mailcam->renderToTarget);
  EXPECT_TRUE(eng::PostEffect().night);
  EXPECT_FLOAT_EQ(eng::PostEffect().shift, 0.25f);
  EXPECT_FLOAT_EQ(eng::PostEffect().luminance, 0.15f);
  EXPECT_FLOAT_EQ(eng::PostEffect().k, 0.5f);

  // RunTo stops at the first frame whose clock has reached the time, so it may overshoot by up to
  // one frame of 1/60 s.
  RunTo(5.01f);
  EXPECT_FALSE(Active(intro->stext)) << "the title goes between 4 and 5 s";
  EXPECT_FALSE(intro->mailcam->enabled);
}

// One run of three messages. Times in opens are seconds on the sequence's clock; segments holds
// start and end pairs in the voice clip, so message m uses entries 2m and 2m + 1. For the intro's
// second message (m = 1) that is 1.6 to 3.4, a length of 1.8 s, and its text key is "intro_mes"
// with m + 1 appended, "intro_mes2".
struct MessageCase {
  const char* what;
  bool outro;
  float opens[3];
  float segments[6];
  const char* key;
};
// GoogleTest finds this by argument lookup and prints the case's name in its reports instead of
// the struct's raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }

class IntroMessages : public IntroTest, public ::testing::WithParamInterface<MessageCase> {};

// Each message opens after its second, plays its window of the voice and the
// first 2 s of typing, types its own text, and closes 5 s after it opened.
TEST_P(IntroMessages, OpenOnTimeWithTheirVoiceSegmentAndCloseFiveSecondsLater) {
  const MessageCase& c = GetParam();
  Launch(c.outro);
  for (int m = 0; m < 3; ++m) {
    // The two stops bracket the opening: 0.05 s is three frames, so even with the overshoot the
    // message is still closed, and 0.02 s is a little over one frame, so it must open practically
    // at once.
    RunTo(c.opens[m] - 0.05f);
    EXPECT_FALSE(Active(intro->smail)) << m;
    EXPECT_EQ(Count("voiceover"), m);
    RunTo(c.opens[m] + 0.02f);
    ASSERT_TRUE(Active(intro->smail)) << m;
    EXPECT_FALSE(intro->mcam->enabled) << "the run is unseen behind the message";
    EXPECT_TRUE(intro->mailcam->enabled);
    EXPECT_EQ(intro->mailcam->clear, eng::ClearMode::Color);
    EXPECT_FALSE(eng::PostEffect().night);
    auto voice = Plays("voiceover");
    // The recorded calls are never cleared, so message m finds m + 1 starts, its own being the
    // last.
    ASSERT_EQ(voice.size(), std::size_t(m + 1));
    EXPECT_NEAR(voice[m].from, c.segments[2 * m], 1e-4) << m;
    EXPECT_NEAR(voice[m].length, c.segments[2 * m + 1] - c.segments[2 * m], 1e-4) << m;
    auto typing = Plays("typing");
    ASSERT_EQ(typing.size(), std::size_t(m + 1));
    EXPECT_NEAR(typing[m].from, 0, 1e-6);
    EXPECT_NEAR(typing[m].length, 2, 1e-4);
    EXPECT_EQ(intro->mc->oc->resource, std::string(c.key) + std::to_string(m + 1));

    RunTo(c.opens[m] + 4.9f);
    EXPECT_TRUE(Active(intro->smail));
    RunTo(c.opens[m] + 5.02f);
    EXPECT_FALSE(Active(intro->smail)) << m;
    EXPECT_TRUE(intro->mcam->enabled);
    EXPECT_FALSE(intro->mailcam->enabled);
    EXPECT_EQ(intro->mailcam->clear, eng::ClearMode::None);
    EXPECT_TRUE(eng::PostEffect().night);
    EXPECT_EQ(intro->mm, m + 1);
  }
  // The last message closes at 31 s, which leaves almost half a minute for a fourth to show up
  // wrongly.
  RunTo(60);
  EXPECT_EQ(Count("voiceover"), 3) << "three messages, no more";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntroMessages,
    ::testing::Values(
        MessageCase{"intro", false, {6, 16, 26}, {0, 1.5f, 1.6f, 3.4f, 3.5f, 5.5f}, "intro_mes"},
        MessageCase{"outro", true, {6, 16, 26}, {5.8f, 7.3f, 7.4f, 9.5f, 9.6f, 11.9f}, "outro_mes"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(IntroTest, MessagesAreTypedAndSilenceTheStormAndTheRun) {
  Launch();
  RunTo(6.5f);
  std::string shown = intro->mc->t->text;
  EXPECT_FALSE(shown.empty());
  // Half a second in, the typing may have reached any letter, so the test asks only that the shown
  // text is a beginning of the full one; rfind from position 0 returns 0 just for a prefix.
  EXPECT_EQ(std::string("THE ROAD ENDS.").rfind(shown, 0), 0u) << shown;
  RunTo(9);
  EXPECT_EQ(intro->mc->t->text, "THE ROAD ENDS.");
  // These counts are taken in the middle of the first message, open from 6 to 11 s. Finding them
  // unchanged at 10.9 s proves that nothing was started and stopped again in between, which
  // IsPlaying alone could not show.
  int lightning = Count("lt1"), rain = Count("rain"), run = Count("run");
  for (const char* s : {"rain", "run", "snd1", "lt1"}) EXPECT_FALSE(Global::Sound->IsPlaying(s)) << s;
  RunTo(10.9f);
  EXPECT_EQ(Count("lt1"), lightning) << "no lightning while a message shows";
  EXPECT_EQ(Count("rain"), rain);
  EXPECT_EQ(Count("run"), run);
  RunTo(11.2f);
  EXPECT_TRUE(Global::Sound->IsPlaying("rain")) << "the rain comes back with the run";
  EXPECT_TRUE(Global::Sound->IsPlaying("run"));
}

TEST_F(IntroTest, TheStormFlashesOnlyInTheIntro) {
  Launch();
  int flashes = 0;
  bool was = false;
  // Counts the frames where the flash turns on, not those where it is on, so a flash lasting
  // several frames counts once. Forty seconds take in all three messages, during which none may
  // start.
  while (intro->tm < 40) {
    Step();
    bool on = eng::PostEffect().flash;
    if (on && !was) {
      ++flashes;
      EXPECT_FALSE(Active(intro->smail));
    }
    was = on;
  }
  EXPECT_GT(flashes, 3);
  EXPECT_EQ(Count("lt1"), flashes) << "each flash has its thunder";
}

TEST_F(IntroTest, TheOutroHasNoStormNoRainAndAChangedHouse) {
  Launch(true);
  ASSERT_NE(Global::Sound, nullptr);
  EXPECT_TRUE(intro->outro);
  // Launch set this flag; by the end of the first frame the scene has taken it over into its own
  // outro member and cleared it.
  EXPECT_FALSE(Global::outro) << "the next launch plays the intro";
  // Only the node's own switch is checked here. Whether it really shows is checked at the end,
  // when the house hangs in the forest.
  EXPECT_TRUE(Find("haha")->ActiveSelf());
  EXPECT_FALSE(Active(Find("Rain")));
  EXPECT_FALSE(Active(intro->stext)) << "no title in the outro";
  EXPECT_FLOAT_EQ(eng::PostEffect().shift, 0.1f);
  EXPECT_FLOAT_EQ(eng::PostEffect().lensRadius, 0.9f);
  bool flashed = false;
  while (intro->tm < 47) {
    Step();
    flashed = flashed || eng::PostEffect().flash;
  }
  EXPECT_FALSE(flashed);
  EXPECT_EQ(Count("lt1"), 0);
  EXPECT_EQ(Count("rain"), 0);
  EXPECT_EQ(intro->house->Parent(), intro->forest);
  EXPECT_TRUE(Active(Find("haha")));
  EXPECT_EQ(intro->moveT, 0);
  EXPECT_FALSE(Active(intro->stext)) << "the outro's end shows no prompt";
}

TEST_F(IntroTest, TheHouseComesAtItsSecondAndThePromptWhenTheWalkStops) {
  Launch();
  // The third message has closed at 31 s, so the house arrives at 33 s in full view of the run.
  RunTo(32.9f);
  EXPECT_NE(intro->house->Parent(), intro->forest);
  EXPECT_EQ(Count("snd2"), 0);
  RunTo(33.05f);
  EXPECT_EQ(intro->house->Parent(), intro->forest);
  EXPECT_TRUE(Active(intro->house));
  EXPECT_NEAR(intro->house->WorldPosition().z, 20.5f, 1.0f);
  EXPECT_EQ(Count("snd2"), 1);
  EXPECT_FLOAT_EQ(intro->moveT, 0.05f);
  RunTo(34);
  EXPECT_TRUE(Global::Sound->IsPlaying("tick")) << "steps on the porch's boards";
  EXPECT_FALSE(Global::Sound->IsPlaying("run"));
  RunTo(38.5f);
  EXPECT_FLOAT_EQ(intro->lupT, 10);
  RunTo(44.9f);
  EXPECT_FALSE(Active(intro->stext));
  RunTo(45.05f);
  EXPECT_TRUE(Active(intro->stext));
  EXPECT_EQ(intro->stext->Get<eng::TextMesh>()->text, "TAP TO CONTINUE");
  EXPECT_TRUE(intro->mailcam->enabled);
  EXPECT_EQ(intro->moveT, 0);
}

TEST_F(IntroTest, AfterTheWalkNothingMovesSpawnsOrGoesAndThePromptStays) {
  Launch();
  RunTo(50);
  // The snapshot is taken five seconds after the prompt and compared exactly a minute later: a
  // position that is no longer written keeps its very bits, so the slightest drift fails.
  float z = intro->forest->localPosition.z;
  std::size_t n = LiveForest();
  eng::Vec3 housePos = intro->house->WorldPosition();
  RunTo(110);
  EXPECT_EQ(intro->forest->localPosition.z, z);
  EXPECT_EQ(LiveForest(), n);
  EXPECT_EQ(intro->house->WorldPosition().z, housePos.z);
  EXPECT_TRUE(Active(intro->stext));
  EXPECT_FALSE(Left());
}

TEST_F(IntroTest, TheForestStaysBoundedOverALongWait) {
  Launch();
  std::size_t most = 0;
  for (int i = 0; i < 120 * 60; ++i) {
    Step();
    // ChildCount includes nodes marked destroyed but not yet freed, which LiveForest leaves out,
    // so the bound covers what is really held in every frame.
    most = std::max(most, intro->forest->ChildCount());
  }
  // At most 199 before a spawn of ten, destroyed ones freed every frame.
  EXPECT_LE(most, std::size_t(Intro::kMaxForest + 10));
  // Guards the bound above against passing on a forest that was hardly filled.
  EXPECT_GT(most, 50u);
}

// A press at the given second of the sequence's clock, and whether it must lead to the level.
struct PressCase {
  const char* what;
  bool outro;
  float at;
  bool leaves;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

class IntroPress : public IntroTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(IntroPress, LeavesForTheLevelOnlyAfterTheDelay) {
  const PressCase& c = GetParam();
  Launch(c.outro);
  RunTo(c.at);
  Press();
  // Press runs a single frame, so an accepted press must have loaded the level within that frame.
  EXPECT_EQ(Left(), c.leaves);
  if (c.leaves) {
    for (const char* s : {"rain", "run", "snd1", "darkness", "snd3"})
      EXPECT_FALSE(Global::Sound->IsPlaying(s)) << s << " stops as the intro is left";
  } else {
    // One more frame without a press shows that the early one was dropped and not kept for later.
    Step();
    EXPECT_FALSE(Left());
  }
}

// The cases lie on both sides of each delay: 0.5 and 1.5 s in the intro, 4 and 5.5 s in the outro.
// The one at 46 s checks that a press still works once the walk has stopped and the prompt is up.
INSTANTIATE_TEST_SUITE_P(Table, IntroPress,
                         ::testing::Values(PressCase{"intro_at_half_a_second", false, 0.5f, false},
                                           PressCase{"intro_after_a_second", false, 1.5f, true},
                                           PressCase{"intro_at_the_prompt", false, 46, true},
                                           PressCase{"outro_at_four_seconds", true, 4, false},
                                           PressCase{"outro_after_five_seconds", true, 5.5f, true}),
                         [](const auto& p) { return std::string(p.param.what); });

// A long first frame (the platform caps a frame at a third of a second) must
// not run the sequence on: the fill runs at a fixed step and leaves the
// clock alone, so no message opens and the house is not there yet.
TEST_F(IntroTest, ALongFirstFrameNeitherOpensTheMessagesNorBringsTheHouse) {
  Launch(false, 1.0 / 3);
  EXPECT_NEAR(intro->tm, 1.0f / 3, 1e-5);
  EXPECT_EQ(Count("voiceover"), 0);
  EXPECT_EQ(intro->mm, 0);
  EXPECT_FALSE(Active(intro->smail));
  EXPECT_NE(intro->house->Parent(), intro->forest);
  EXPECT_EQ(Count("snd2"), 0);
  EXPECT_GT(LiveForest(), 40u) << "the forest is filled all the same";
  // From here on the frames are 1/60 s again; exactly one voice start shows that the long frame
  // left no messages waiting to open together.
  RunTo(6.05f);
  EXPECT_EQ(Count("voiceover"), 1) << "the first message opens on time, alone";
}

}  // namespace
}  // namespace game::testing
