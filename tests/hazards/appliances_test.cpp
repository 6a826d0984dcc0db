// The noisy appliances as the player meets them: when each goes off, on
// which nights the dark stops it, how leaving a room freezes its count, the
// alarm clock's hand, the wall clock, the television's flicker and how loud
// the telephones ring; and that a shake ending by itself leaves its node at
// rest (the yard's bin lid).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hazards/appliances_fixture.h"
#include "locations/locations_fixture.h"

namespace game::testing {
namespace {

using S = SceneController;

struct Row {
  const char* node;
  bool back;  // on room_a's back side
  const float* threshold;
  const char* sound;    // played while noisy (none for the telephone)
  const char* routine;  // shaking or ringing while noisy (none for the television)
  bool stillInFirstDark;
};

const Row kRows[] = {
    {"kosilka", false, &S::timeKosilka, "motor", "Derg", true},
    {"chaynik", false, &S::timeChaynik, "chaynik", "Derg", false},
    {"bachok", false, &S::timeBachok, "toilet", "Derg", false},
    {"igrushki", false, &S::timeIgrushki, "igrushki", "Shat", false},
    {"fbox", false, &S::timeFbox, "boing", "Shat", false},
    {"holodilnik", false, &S::timeHolodilnik, "fridge", "Derg", false},
    {"musicbox", false, &S::timeMusicbox, "mbox", "Derg", false},
    {"budilnik", false, &S::timeBudilnik, "budilnik", "Shat", false},
    {"trubka", true, &S::timeTrubka, nullptr, "Call", true},
    {"light_shum", true, &S::timeTV, "noise", nullptr, true},
};

// The z angle in degrees, in (-180, 180].
float Angle(const eng::Node* n) {
  float z = n->LocalEuler().z;
  return z > 180 ? z - 360 : z;
}

class AppliancesRun : public AppliancesTest {
 protected:
  ObjectController* Of(const Row& r) { return OC("room_a", r.node); }
  // Noisy as the player sees it: shaking or ringing, or the noise picture shown.
  bool Noisy(const Row& r) {
    return r.routine ? Running(r.routine, Of(r)) : Of(r)->GetNode()->Get<eng::Sprite>()->enabled;
  }
};

TEST_F(AppliancesRun, EachGoesOffInTheFirstFrameItsCountPassesItsThreshold) {
  Global::currentNight = 2;
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.node);
    ShowOnly("room_a", r.back);
    ObjectController* oc = Of(r);
    oc->time = *r.threshold - 0.1f;
    audio.ClearCalls();
    bool wentOff = false;
    for (int i = 0; i < 30; ++i) {
      Frame();
      ASSERT_EQ(Noisy(r), oc->time > *r.threshold) << "frame " << i << ", count " << oc->time;
      wentOff = wentOff || Noisy(r);
    }
    EXPECT_TRUE(wentOff);
    if (r.sound) {
      EXPECT_GE(Plays(r.sound), 1);
    }
    // The chart has run out: the bears' silence test sees its sprite hidden.
    EXPECT_TRUE(ChartSpent(r.node));
  }
}

TEST_F(AppliancesRun, OnTheFirstNightTheMowerTelephoneAndTelevisionStandStillInTheDark) {
  for (int night : {1, 2})
    for (bool dark : {false, true}) {
      Global::currentNight = night;
      for (bool back : {false, true}) {
        ShowOnly("room_a", back);
        Lights("room_a", !dark);
        for (const Row& r : kRows)
          if (r.back == back) Of(r)->time = 0;
        Seconds(2);
        for (const Row& r : kRows) {
          if (r.back != back) continue;
          SCOPED_TRACE(std::string(r.node) + " night " + std::to_string(night) + (dark ? " dark" : " lit"));
          bool runs = !(r.stillInFirstDark && night == 1 && dark);
          EXPECT_NEAR(Of(r)->time, runs ? 2.0f : 0.0f, 0.05f);
        }
      }
      Lights("room_a", true);
    }
}

TEST_F(AppliancesRun, LeavingTheRoomOrOpeningTheMapFreezesTheCountAndTheChart) {
  ShowOnly("room_a");
  ObjectController* kettle = OC("room_a", "chaynik");
  kettle->time = 0;
  Seconds(6.9);
  const float half = kettle->time;
  auto sectors = [&] {
    int shown = 0;
    for (int i = 1; i <= 16; ++i)
      shown += Utils::FindChild(In("room_a", "chart_chaynik"), "pie" + std::to_string(i))
                   ->Get<eng::Sprite>()
                   ->enabled;
    return shown;
  };
  const int left = sectors();
  // A little under half gone: nine of the sixteen sectors are left.
  EXPECT_EQ(left, 9);

  ShowOnly("room_b");
  Seconds(10);
  EXPECT_EQ(kettle->time, half);

  ShowOnly("room_a");
  const float back = kettle->time;
  eng::Node* map = Utils::FindChild(Global::Effects, "Map");
  map->SetActive(true);
  Seconds(10);
  EXPECT_EQ(kettle->time, back);
  EXPECT_FALSE(Running("Derg", kettle));
  map->SetActive(false);

  // It goes on from where it stood.
  Seconds(1);
  EXPECT_NEAR(kettle->time, back + 1, 0.05f);
  EXPECT_LE(sectors(), left);
}

TEST_F(AppliancesRun, TheAlarmClocksHandSweepsDownAsItsChartFillsAndStandsUprightWhileItRings) {
  ShowOnly("room_a");
  ObjectController* clock = OC("room_a", "budilnik");
  eng::Node* hand = Utils::FindChild(clock->GetNode(), "clock_min");
  for (float f : {0.0f, 0.25f, 0.5f, 0.75f}) {
    clock->time = f * S::timeBudilnik;
    Frame();
    const float shown = clock->time / S::timeBudilnik;
    // 360 - 360 f: a quarter gone shows 270 degrees, i.e. -90.
    EXPECT_NEAR(std::remainder(Angle(hand) - (360 - 360 * shown), 360.0f), 0, 0.1f) << f;
  }
  clock->time = S::timeBudilnik + 1;
  Seconds(0.5);
  EXPECT_TRUE(Running("Shat", clock));
  EXPECT_NEAR(Angle(hand), 0, 1e-3f);
}

TEST_F(AppliancesRun, TheWallClockShowsTheNightClockAMinuteASecond) {
  ShowOnly("room_a");
  Global::Cell->clock = 90;
  Frame();
  const float x = 6 * Global::Cell->clock;
  eng::Node* clock = In("room_a", "clock");
  EXPECT_NEAR(std::remainder(Angle(Utils::FindChild(clock, "clock_min")) + x, 360.0f), 0, 0.1f);
  EXPECT_NEAR(std::remainder(Angle(Utils::FindChild(clock, "clock_hour")) + x / 12, 360.0f), 0, 0.1f);
  // Half past one: the minute hand points down, the hour hand 45 degrees on.
  EXPECT_NEAR(std::fabs(Angle(Utils::FindChild(clock, "clock_min"))), 180, 1);
  EXPECT_NEAR(Angle(Utils::FindChild(clock, "clock_hour")), -45, 0.5f);
}

TEST_F(AppliancesRun, ATelephoneRingsLoudInThePlayersRoomAndFaintElsewhere) {
  ShowOnly("room_a", true);
  S::Ring(In("room_b", "trubka"));
  Frame();
  S::phoneV = 0;
  Frames(3);
  // Only the other room's telephone rings: 0.1 a frame.
  EXPECT_NEAR(S::phoneV, 0.3f, 1e-4f);

  S::Ring(In("room_a", "trubka"));
  Frame();
  for (int i = 0; i < 5; ++i) {
    S::phoneV = 0;
    Frame();
    EXPECT_NEAR(S::phoneV, 10.1f, 1e-4f);
  }
  // The handset rung from outside starts with its chart spent.
  EXPECT_TRUE(ChartSpent("trubka"));
  EXPECT_FLOAT_EQ(OC("room_b", "trubka")->time, S::timeTrubka);
  // Ringing again does not start a second ring.
  S::Ring(In("room_a", "trubka"));
  S::phoneV = 0;
  Frame();
  EXPECT_NEAR(S::phoneV, 10.1f, 1e-4f);
}

TEST_F(AppliancesRun, TheTelevisionNoiseShowsAndFlickersOnlyWhileItsSideIsShown) {
  ShowOnly("room_a", true);
  ObjectController* noise = OC("room_a", "light_shum");
  eng::Node* n = noise->GetNode();
  Seconds(1);
  EXPECT_FALSE(noise->IsVisible());
  noise->time = S::timeTV + 1;
  Seconds(0.5);
  EXPECT_TRUE(noise->IsVisible());
  EXPECT_GE(Plays("noise"), 1);
  int turns = 0;
  eng::Quat last = n->localRotation;
  for (int i = 0; i < 30; ++i) {
    Frame();
    turns += !(n->localRotation == last);
    last = n->localRotation;
  }
  EXPECT_GE(turns, 5);

  // Turned to the front side: the picture's side is not shown, nothing moves or counts.
  Global::CC->CurrentScene->SwitchBack(false);
  const float count = noise->time;
  last = n->localRotation;
  Seconds(1);
  EXPECT_EQ(noise->time, count);
  EXPECT_TRUE(n->localRotation == last);
}

// A shake given a time of its own ends with its node where it started, not
// where its last hop or rock left it.
TEST_F(AppliancesRun, AShakeEndingByItselfLeavesTheNodeAtRest) {
  ShowOnly("room_a");
  for (bool rock : {false, true}) {
    ObjectController* oc = OC("room_a", rock ? "igrushki" : "chaynik");
    eng::Node* n = oc->GetNode();
    eng::RoutineHandle h = rock ? Global::CP->Run(Scene("room_a")->Shat(n, 0.5f, 0.9f, 0.5f).Kind("Shat"), oc)
                                : Global::CP->Run(Scene("room_a")->Derg(n, 0.5f).Kind("Derg"), oc);
    bool moved = false;
    for (int i = 0; i < 60 && Running(rock ? "Shat" : "Derg", oc); ++i) {
      Frame();
      moved = moved || n->localPosition.x != oc->sp.x || n->localPosition.y != oc->sp.y;
    }
    (void)h;
    EXPECT_TRUE(moved) << rock;
    EXPECT_FALSE(Running(rock ? "Shat" : "Derg", oc));
    EXPECT_NEAR(n->localPosition.x, oc->sp.x, 1e-6f) << rock;
    EXPECT_NEAR(n->localPosition.y, oc->sp.y, 1e-6f) << rock;
    EXPECT_NEAR(n->localRotation.w, 1, 1e-6f) << rock;
  }
}

// The yard's bin lid hops now and then; between the hops it lies on the bin.
TEST_F(LocationsTest, TheBinLidRestsOnTheBinBetweenItsShakes) {
  Scene("motel_center")->Init();
  ShowOnly("motel_center", true);
  ObjectController* lid = OC("motel_center", "kryshka");
  int shakes = 0;
  bool was = false;
  float highest = 0;
  for (int i = 0; i < 40 * 60; ++i) {
    Frame();
    bool shaking = bool(Global::CP->Get("Derg", lid->GetNode()));
    shakes += shaking && !was;
    was = shaking;
    highest = std::max(highest, lid->GetNode()->localPosition.y - lid->sp.y);
    if (!shaking) {
      ASSERT_NEAR(lid->GetNode()->localPosition.y, lid->sp.y, 1e-6f) << "frame " << i;
    }
  }
  EXPECT_GE(shakes, 2);
  EXPECT_GT(highest, 0.05f);
}

}  // namespace
}  // namespace game::testing
