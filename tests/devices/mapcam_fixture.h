// The shipped level in-process, for the map and the security cameras: its
// map of every location, its viewer, phone and scenes as the player gets
// them, with the English texts. The night director's start-up has run (the
// menu is shown), sounds are recorded and the trace's events collected.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/scene/text_mesh.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/post_process.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {

class MapCamTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::GlobalAssets().SetRoot(NW_ASSETS_DIR);
    savedLocale_ = Locale::Instance();
    Locale::Instance() = Locale::FromText(eng::GlobalAssets().ReadText("Text/en").value_or(""));
    audio.ClearCalls();
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(3);
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& fields) {
      events.push_back({ev, fields});
    });
    LoadScenesAsTheGameDoes();
    GameController::ended = false;
    GameController::parovozdeath = false;
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::Map, nullptr);
    ASSERT_NE(Global::DVR, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
    cc = Global::CC;
    map = Global::Map;
    dvr = Global::DVR;
    cell = Global::Cell;
  }
  void TearDown() override {
    eng::SetEventSink(nullptr);
    eng::Input() = eng::InputState{};
    Locale::Instance() = savedLocale_;
    GameController::ended = false;
    GameController::parovozdeath = false;
    GameTest::TearDown();
  }

  // As the letter's tap starts story night n: the scene shown, the phone
  // out, the night director's start; the phone's own start-up runs in the
  // next frame. Night 0 is a night without a script, every room open and
  // nothing scheduled.
  void StartNight(int n = 0, const char* scene = "motel_center", bool back = false) {
    SceneController::HideAll();
    Scene(scene)->Show(back);
    cell->GetNode()->SetActive(true);
    Global::GC->NightStart(n);
    if (n == 0) Global::GC->UnlockRooms(Global::GC->allrooms);
    Frame();
    Idle();
    events.clear();
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  eng::Node* OnMap(const std::string& name) { return Utils::FindChild(map->GetNode(), name); }
  eng::Node* InViewer(const std::string& name) { return Utils::FindChild(dvr->GetNode(), name); }
  eng::Node* Effect(const std::string& name) { return Utils::FindChild(Global::Effects, name); }
  static std::string Text(eng::Node* label) { return label->Get<eng::TextMesh>()->text; }

  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // Frames while a turn, fade or slide runs, at most 10 s.
  void Idle() {
    for (int i = 0; i < 600 && (cc->inflip || cc->inblack || cell->inmove); ++i) Frame();
  }
  // A tap on an overlay node, as the pointer input hands it to the devices.
  void Tap(eng::Node* u) {
    ASSERT_NE(u, nullptr);
    Global::CP->Run(cell->Process(u).Kind("Process"));
    Global::CP->Run(map->Process(u).Kind("Process"));
    Global::CP->Run(dvr->Process(u).Kind("Process"));
  }
  void OpenMap() {
    Tap(Utils::FindChild(cell->GetNode(), "open_map"));
    Frame();
  }
  // From the map, the camera of that scene; the pan starts at the frame's end.
  void OpenCamera(const std::string& scene) {
    Tap(OnMap("camera_" + scene));
    Frame();
  }

  bool NightLook() const { return Global::PP && Global::PP->Keyword("NIGHT"); }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& c : audio.CallsOf(eng::AudioOp::kPlay)) n += c.clip == clip;
    return n;
  }
  std::vector<nlohmann::json> Events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& [name, fields] : events)
      if (name == ev) out.push_back(fields);
    return out;
  }
  // The scenes whose nodes are active.
  std::vector<std::string> ActiveScenes() const {
    std::vector<std::string> out;
    for (SceneController* s : Global::Scenes)
      if (s->GetNode()->ActiveInHierarchy()) out.push_back(s->GetNode()->Name());
    return out;
  }

  eng::RecordingAudio audio;
  CameraController* cc = nullptr;
  MapController* map = nullptr;
  DVRController* dvr = nullptr;
  CellController* cell = nullptr;
  std::vector<std::pair<std::string, nlohmann::json>> events;

 private:
  Locale savedLocale_;
};

}  // namespace game::testing
