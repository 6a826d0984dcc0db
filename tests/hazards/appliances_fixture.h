// A small level for the room devices (tests/data/appliances): both cameras
// with the camera controller, the overlay with the info panel, the map's two
// alarm indicators and a whole phone, and two rooms. "room_a" holds all ten
// appliances (the television's noise picture and the telephone on its back),
// a wall clock, a hatch and a lamp with its switch pair; "room_b" a lamp,
// its switches and a second telephone. Every scene has been set up as a
// night start does, no scene is shown yet, and the phone is out.
#pragma once

#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"
#include "locations/locations_fixture.h"

namespace game::testing {

class AppliancesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::ComponentRegistry::Global().Register<HideScenesAtStart>();
    eng::GlobalAssets().SetRoot(std::filesystem::path(NW_TEST_DATA) / "appliances");
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(5);
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
    Global::Cell->GetNode()->SetActive(true);
    for (SceneController* s : Global::Scenes) s->Init();
    Frame();
    SceneController::phoneV = 0;
  }
  void TearDown() override {
    eng::Input() = eng::InputState{};
    SceneController::phoneV = 0;
    GameTest::TearDown();
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  eng::Node* In(const std::string& scene, const std::string& name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  }
  ObjectController* OC(const std::string& scene, const std::string& name) {
    eng::Node* n = In(scene, name);
    return n ? n->Get<ObjectController>() : nullptr;
  }
  // The pie chart of an appliance of room_a ("chart_" followed by its name).
  PieChart* Chart(const std::string& appliance, const std::string& scene = "room_a") {
    eng::Node* n = In(scene, "chart_" + appliance);
    return n ? n->Get<PieChart>() : nullptr;
  }
  // The chart's own sprite is hidden once the appliance has gone off.
  bool ChartSpent(const std::string& appliance, const std::string& scene = "room_a") {
    return !In(scene, "chart_" + appliance)->Get<eng::Sprite>()->enabled;
  }

  // Only that scene shown, on that side; the fade from black finished.
  SceneController* ShowOnly(const std::string& name, bool back = false) {
    SceneController::HideAll();
    SceneController* sc = Scene(name);
    sc->Show(back);
    Idle();
    return sc;
  }
  void Idle() {
    for (int i = 0; i < 600 && (Global::CC->inflip || Global::CC->inblack); ++i) Frame();
  }
  // Puts every lamp of the scene out (or on) through its switches.
  void Lights(const std::string& scene, bool on) {
    SceneController* sc = Scene(scene);
    eng::Node* sw = In(scene, on ? "switch_off_lamp" : "switch_lamp");
    sc->Switcher(sw);
    ASSERT_EQ(sc->CheckDark(), !on);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // A tap on node t of the current scene, as the pointer input hands it over.
  void Tap(eng::Node* t) {
    Global::CP->Run(Global::CC->CurrentScene->Process(t).Kind("Process"));
    Frame();
  }
  void Tap(const std::string& name) {
    eng::Node* t = In(Global::CC->CurrentScene->GetNode()->Name(), name);
    ASSERT_NE(t, nullptr) << name;
    Tap(t);
  }

  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& c : audio.CallsOf(eng::AudioOp::kPlay)) n += c.clip == clip;
    return n;
  }
  bool Sounding(const std::string& clip) const { return Global::Sound && Global::Sound->IsPlaying(clip); }
  bool Running(const std::string& kind, ObjectController* owner) const {
    return bool(Global::CP->Get(kind, owner));
  }

  eng::RecordingAudio audio;
};

}  // namespace game::testing
