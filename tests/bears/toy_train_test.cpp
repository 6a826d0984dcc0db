// The toy train: its run while the player watches, the reset on looking
// away, the bear it throws out, and the night it ends.
#include "bears/bears_fixture.h"
#include "game/core/pie_chart.h"

namespace game::testing {
namespace {

class ToyTrainTest : public BearTest {
 protected:
  void SetUp() override {
    BearTest::SetUp();
    SceneController::timeParovoz = 6;
    // Scene set-up starts the train (and gives the cabin its chart).
    Scene("toy_train")->Init();
    cabin = In("toy_train", "cabinparovoz");
    ASSERT_TRUE(Running("Parovoz", cabin));
  }
  float Timer() const { return cabin->Get<ObjectController>()->time; }
  eng::Node* cabin = nullptr;
};

// Looking away just before the train arrives resets it; the next look starts
// from nothing.
TEST_F(ToyTrainTest, LookingAwayResetsTheTrain) {
  Go("toy_train");
  ASSERT_TRUE(Within(9, [&] { return Timer() >= 8.9f; }));
  EXPECT_GT(Plays("train1"), 0);
  EXPECT_GT(Plays("train2"), 0);
  EXPECT_GT(Plays("train3"), 0);
  EXPECT_GT(cabin->Get<eng::Sprite>()->color.a, 0.9f);
  Go("room_2");
  Frames(2);
  EXPECT_EQ(Timer(), 0);
  EXPECT_EQ(cabin->Get<eng::Sprite>()->color, (eng::Color{0, 0, 0, 0}));
  EXPECT_EQ(cabin->localScale, (eng::Vec3{1, 1, 1}));
  Go("toy_train");  // the fade in counts: the side is shown
  EXPECT_LT(Timer(), 0.6f);
  EXPECT_FALSE(GameController::ended);
}

// Watched to the end with no bear in its room, the train ends the night:
// reason 2 on the failure screen and the drum beating every second.
TEST_F(ToyTrainTest, TheTrainEndsTheNight) {
  Go("toy_train");
  ASSERT_TRUE(Within(11, [&] { return !Events("end").empty(); }));
  EXPECT_TRUE(GameController::ended);
  EXPECT_TRUE(GameController::parovozdeath);
  EXPECT_EQ(Global::currentFail, 2);
  EXPECT_EQ(Events("end").back()["reason"], 2);
  EXPECT_EQ(FailText(), "THE TRAIN GOT YOU");
  EXPECT_FALSE(Running("Parovoz", cabin));
  int beats = Plays("snd1");
  Seconds(3.05);
  EXPECT_EQ(Plays("snd1") - beats, 3);
}

// With the night already over, the run ends the routine quietly.
TEST_F(ToyTrainTest, ANightAlreadyOverIsLeftAlone) {
  GameController::ended = true;
  Go("toy_train");
  Seconds(9.5);
  EXPECT_FALSE(Running("Parovoz", cabin));
  EXPECT_TRUE(Events("end").empty());
  EXPECT_FALSE(GameController::parovozdeath);
}

// A visible pursuing bear in the train's room is thrown out: it spins off
// and is gone, the train withdraws, and it takes twice as long next time.
TEST_F(ToyTrainTest, ThrowsOutAPursuingBear) {
  Go("toy_train");
  BearController* b = AddBear("bear", "toy_train", "door_room_2", "stand");
  b->infollow = true;
  PutJar("toy_train", false);
  ASSERT_TRUE(Within(8.2, [&] { return Running("KickOut", b); }));
  EXPECT_EQ(Plays("udar"), 1);
  EXPECT_FALSE(Holds("toy_train", false, "honey"));
  EXPECT_TRUE(Within(4, [&] { return Bears("toy_train").empty(); }));
  EXPECT_FLOAT_EQ(SceneController::timeParovoz, 12);
  Frames(2);
  EXPECT_LT(Timer(), 0.1f);
  EXPECT_FALSE(GameController::ended);
  EXPECT_EQ(Plays("udar"), 1);
}

struct SpareCase {
  const char* kind;
  bool pursuing;
  bool shown;
};

// A hidden bear, one that is not pursuing and any shadow are not hit; the
// train then ends the night.
TEST_F(ToyTrainTest, SparesBearsItCannotHit) {
  const SpareCase cases[] = {{"bear", true, false}, {"bear", false, true}, {"bearshadow", true, true}};
  for (const SpareCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.pursuing ? " pursuing" : "") + (c.shown ? " shown" : ""));
    GameController::ended = GameController::parovozdeath = false;
    events.clear();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    cc = Global::CC;
    Scene("toy_train")->Init();
    Go("toy_train");
    BearController* b = AddBear(c.kind, "toy_train", "door_room_2", "stand");
    b->infollow = c.pursuing;
    if (!c.shown) b->Hide();
    int hits = Plays("udar");
    ASSERT_TRUE(Within(11, [&] { return !Events("end").empty(); }));
    EXPECT_EQ(Plays("udar"), hits);
    EXPECT_EQ(Events("end").back()["reason"], 2);
  }
}

// Seen through the camera viewer, the train throws out only a bear of its
// own room, never one standing by the player elsewhere.
TEST_F(ToyTrainTest, ActsOnlyOnItsOwnRoom) {
  Go("room_2");
  BearController* b = AddBear("bear", "room_2", "door_motel_center", "stand");
  b->infollow = true;
  // The viewer shows the train's room while the player stays in room_2.
  Scene("toy_train")->GetNode()->SetActive(true);
  Scene("toy_train")->SwitchBack(false);
  ASSERT_TRUE(Within(11, [&] { return !Events("end").empty(); }));
  EXPECT_EQ(Plays("udar"), 0);
  EXPECT_EQ(Global::currentFail, 2);
}

// The train grows as a function of the time it has been rushing in, the
// same at every frame rate, and stays finite even at 1000 frames a second.
TEST_F(ToyTrainTest, GrowthIsTheSameAtEveryFrameRate) {
  EXPECT_FLOAT_EQ(SceneController::ParovozScale(0), 1);
  EXPECT_LT(SceneController::ParovozScale(0.25f), SceneController::ParovozScale(0.5f));
  for (int fps : {30, 60, 144, 1000}) {
    SCOPED_TRACE(fps);
    Go("room_2");
    Frame();
    Go("toy_train");
    double dt = 1.0 / fps;
    while (Timer() < 8.6f) Frame(dt);
    float since = Timer() - 8;
    float s = cabin->localScale.x;
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_FLOAT_EQ(s, SceneController::ParovozScale(since));
    EXPECT_EQ(In("toy_train", "svetparovoz")->localScale, cabin->localScale);
    while (Timer() < 8.99f) Frame(dt);
    EXPECT_TRUE(std::isfinite(cabin->localScale.x));
    EXPECT_LE(cabin->localScale.x, 1.0e4f);
  }
}

}  // namespace
}  // namespace game::testing
