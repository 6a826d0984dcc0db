// Taps on a room's devices at night: a noisy appliance is silenced only once
// it has gone off and only in a lit room; the switches light and darken the
// room; a shut hatch of an alarmed room opens the phone's code pad.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/text_mesh.h"
#include "hazards/appliances_fixture.h"

namespace game::testing {
namespace {

using S = SceneController;

struct Row {
  const char* appliance;
  const char* tapped;  // the node the player taps
  bool back;
  const float* threshold;
  const char* noise;    // its sound while noisy
  const char* routine;  // shaking or ringing (none for the television)
  const char* answer;   // what the tap sounds
};

const Row kRows[] = {
    {"light_shum", "light_shum", true, &S::timeTV, "noise", nullptr, "tv"},
    {"musicbox", "mboxtop", false, &S::timeMusicbox, "mbox", "Derg", "hangup"},
    {"trubka", "phone", true, &S::timeTrubka, nullptr, "Call", "hangup"},
    {"igrushki", "igrushki", false, &S::timeIgrushki, "igrushki", "Shat", "hangup"},
    {"fbox", "fbox", false, &S::timeFbox, "boing", "Shat", "hangup"},
    {"budilnik", "budilnik", false, &S::timeBudilnik, "budilnik", "Shat", "hangup"},
    {"holodilnik", "holodilnik", false, &S::timeHolodilnik, "fridge", "Derg", "hangup"},
    {"bachok", "bachok", false, &S::timeBachok, "toilet", "Derg", "hangup"},
    {"chaynik", "chaynik", false, &S::timeChaynik, "chaynik", "Derg", "hangup"},
    {"kosilka", "kosilka", false, &S::timeKosilka, "motor", "Derg", "hangup"},
};

eng::Routine Forever() {
  for (;;) co_await eng::NextFrame();
}

class RoomTaps : public AppliancesTest {
 protected:
  ObjectController* Of(const Row& r) { return OC("room_a", r.appliance); }
  bool Noisy(const Row& r) {
    return r.routine ? Running(r.routine, Of(r)) : Of(r)->GetNode()->Get<eng::Sprite>()->enabled;
  }
  // Brings the appliance to the frame before it goes off, then lets it run
  // noisy for a while so that it has moved off its rest.
  void GoOff(const Row& r) {
    Of(r)->time = *r.threshold - 0.02f;
    Frame();
    ASSERT_FALSE(Noisy(r));
    Seconds(0.4);
    ASSERT_TRUE(Noisy(r));
  }
  // An alarm of room_a as the routine pool sees one: a routine running on
  // its map indicator.
  void RaiseAlarm() {
    Global::CP->Run(Forever().Kind("ISetAlarm"), Utils::FindChild(Global::Effects, "ind_room_a"));
    ASSERT_TRUE(S::GetAlarm("room_a"));
  }
};

TEST_F(RoomTaps, ATapSilencesAnApplianceOnlyOnceItHasGoneOffAndItsCountStartsAgain) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.appliance);
    ShowOnly("room_a", r.back);
    ObjectController* oc = Of(r);
    eng::Node* n = oc->GetNode();

    // Not yet gone off: the tap does nothing at all.
    oc->time = *r.threshold - 1;
    Frame();
    audio.ClearCalls();
    Tap(r.tapped);
    EXPECT_EQ(Plays(r.answer), 0);
    EXPECT_GT(oc->time, *r.threshold - 1);

    GoOff(r);
    if (std::string(r.appliance) == "fbox") {
      EXPECT_TRUE(OC("room_a", "fbox_open")->IsVisible());
    }
    audio.ClearCalls();
    Tap(r.tapped);
    EXPECT_EQ(Plays(r.answer), 1);
    if (r.noise) {
      EXPECT_FALSE(Sounding(r.noise));
    }
    EXPECT_FALSE(Noisy(r));
    // Counting again from 0 in the frame after the tap.
    EXPECT_LT(oc->time, 0.05f);
    if (r.routine) {
      // Back at rest: shaking and rocking leave no offset and no turn behind.
      EXPECT_NEAR(n->localPosition.x, oc->sp.x, 1e-6f);
      EXPECT_NEAR(n->localPosition.y, oc->sp.y, 1e-6f);
      EXPECT_NEAR(n->localRotation.w, 1, 1e-6f);
    }
    EXPECT_FALSE(ChartSpent(r.appliance));

    // Silenced: tapping again does nothing until it goes off once more.
    Seconds(0.5);
    const float count = oc->time;
    audio.ClearCalls();
    Tap(r.tapped);
    EXPECT_EQ(Plays(r.answer), 0);
    EXPECT_GT(oc->time, count);
  }
}

TEST_F(RoomTaps, SilencingOneApplianceDoesWhatItsOwnKindNeeds) {
  ShowOnly("room_a");
  GoOff(kRows[7]);  // the cistern
  audio.ClearCalls();
  Tap("bachok");
  EXPECT_EQ(Plays("flush"), 1);

  GoOff(kRows[4]);  // the jack-in-the-box springs open
  Tap("fbox");
  EXPECT_FALSE(OC("room_a", "fbox_open")->IsVisible());
  EXPECT_FALSE(OC("room_a", "fbox_lid")->IsVisible());

  ShowOnly("room_a", true);
  GoOff(kRows[2]);  // the telephone
  Tap("phone");
  EXPECT_EQ(S::phoneV, 0);
  EXPECT_FALSE(Sounding("phone"));

  GoOff(kRows[0]);  // the television's noise picture goes away
  Tap("light_shum");
  EXPECT_FALSE(OC("room_a", "light_shum")->IsVisible());
  EXPECT_FALSE(Sounding("noise"));
}

TEST_F(RoomTaps, ATapInTheDarkSilencesNothing) {
  Global::currentNight = 2;
  for (bool back : {false, true}) {
    ShowOnly("room_a", back);
    Lights("room_a", false);
    for (const Row& r : kRows) {
      if (r.back != back) continue;
      SCOPED_TRACE(r.appliance);
      GoOff(r);
      audio.ClearCalls();
      const float count = Of(r)->time;
      Tap(r.tapped);
      EXPECT_EQ(Plays(r.answer), 0);
      EXPECT_TRUE(Noisy(r));
      EXPECT_GT(Of(r)->time, count);
    }
    Lights("room_a", true);
  }
}

TEST_F(RoomTaps, SwitchesPutTheRoomsLightsOutAndOnAgain) {
  SceneController* room = ShowOnly("room_b");
  audio.ClearCalls();
  Tap("switch_lamp");
  EXPECT_EQ(Plays("switch"), 1);
  EXPECT_TRUE(room->CheckDark());
  EXPECT_FALSE(OC("room_b", "light_lamp1")->IsVisible());
  EXPECT_TRUE(OC("room_b", "switch_off_lamp")->IsVisible());
  EXPECT_FALSE(OC("room_b", "switch_lamp")->IsVisible());

  Tap("switch_off_lamp");
  EXPECT_EQ(Plays("switch"), 2);
  EXPECT_FALSE(room->CheckDark());
  EXPECT_TRUE(OC("room_b", "light_lamp1")->IsVisible());
  EXPECT_TRUE(OC("room_b", "switch_lamp")->IsVisible());
}

TEST_F(RoomTaps, AlarmedRoomsSwitchOnlyClicks) {
  SceneController* room = ShowOnly("room_a");
  RaiseAlarm();
  audio.ClearCalls();
  Tap("switch_lamp");
  EXPECT_EQ(Plays("switch"), 1);
  EXPECT_FALSE(room->CheckDark());
}

TEST_F(RoomTaps, AShutHatchOfAnAlarmedRoomOpensThePhonesCodePad) {
  ShowOnly("room_a");
  eng::Node* codes = Utils::FindChild(Global::Cell->GetNode(), "codes");
  eng::Node* hatch = In("room_a", "luk");

  // No alarm: nothing.
  Tap(hatch);
  EXPECT_FALSE(codes->ActiveSelf());
  EXPECT_FALSE(Global::Cell->inmove || Global::Cell->top);

  RaiseAlarm();
  // A hatch hanging open: nothing.
  hatch->localRotation = eng::Quat::AxisAngle({0, 0, 1}, 30);
  Tap(hatch);
  EXPECT_FALSE(codes->ActiveSelf());

  hatch->localRotation = eng::Quat{};
  Tap(hatch);
  EXPECT_TRUE(codes->ActiveSelf());
  EXPECT_EQ(Global::Cell->rescode, "4711");
  EXPECT_EQ(Utils::FindChild(codes, "label_cell_code")->Get<eng::TextMesh>()->text, "4711");
  Seconds(1);
  EXPECT_TRUE(Global::Cell->top);
}

}  // namespace
}  // namespace game::testing
