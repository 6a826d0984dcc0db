// A small level for the locations (tests/data/locations): both cameras with
// the camera controller, the overlay nodes the scenes use (fade, info panel,
// phone jar label, jar template, fly swarm), the eight bear templates, and
// the menu, letter, bestiary, result screens, two yard scenes and a room.
// The level start has run, no scene is shown yet, and the texts are a table
// of our own.
#pragma once

#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/text_mesh.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {

// Hides every scene right after the level start, as the night director's
// start-up does, so the scenes' labels start only when they are first shown.
struct HideScenesAtStart : eng::ComponentOf<HideScenesAtStart> {
  static constexpr const char* kType = "HideScenesAtStart";
  int StartOrder() const override { return -999; }
  void Start() override { SceneController::HideAll(); }
};

class LocationsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::ComponentRegistry::Global().Register<HideScenesAtStart>();
    savedLocale_ = Locale::Instance();
    Locale::Instance() = Locale::FromText(
        "mail1 \"Dear watchman, the motel is yours tonight.\" mail3 \"Night three.\" "
        "september \"September\" october \"October\" november \"November\" unknown \"Not met yet\" "
        "cell_msgbear \"A brown bear\" bestiary \"Bestiary\" locked \"Locked\" unsurv \"Survival is open\" "
        "hinthoney \"Honey helps\nagainst bears\" cell_map \"Map\"");
    eng::GlobalAssets().SetRoot(std::filesystem::path(NW_TEST_DATA) / "locations");
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(7);
    LoadScenesAsTheGameDoes();
    SceneController::lvl = 1;
    SceneController::selnight = 1;
    SceneController::selbest = 1;
    LoadLevel();
  }
  void TearDown() override {
    eng::Input() = eng::InputState{};
    Locale::Instance() = savedLocale_;
    GameTest::TearDown();
  }

  // The level as the game starts it: the level start runs in the first frame.
  void LoadLevel() {
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  // Below the scene, inactive nodes too.
  eng::Node* In(const std::string& scene, const std::string& name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  }
  ObjectController* OC(const std::string& scene, const std::string& name) {
    return In(scene, name)->Get<ObjectController>();
  }
  std::string Text(eng::Node* label) { return label->Get<eng::TextMesh>()->text; }
  bool Tappable(eng::Node* n) { return !n->Get<eng::HitBox>()->trigger; }

  SceneController* ShowOnly(const std::string& name, bool back = false) {
    SceneController::HideAll();
    SceneController* sc = Scene(name);
    sc->Show(back);
    return sc;
  }
  // Frames until no fade or turn runs.
  void Idle() {
    for (int i = 0; i < 600 && (Cc()->inflip || Cc()->inblack); ++i) Frame();
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // A tap on node t of the current scene, as the pointer input hands it over.
  void Tap(eng::Node* t) { Global::CP->Run(Cc()->CurrentScene->Process(t).Kind("Process")); }

  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& c : audio.CallsOf(eng::AudioOp::kPlay)) n += c.clip == clip;
    return n;
  }
  std::size_t Running(const std::string& kind, eng::Node* owner = nullptr) const {
    return owner ? Global::CP->GetContains(kind, owner).size() : Global::CP->GetContains(kind).size();
  }
  int Pref(const char* key, int def) const { return eng::GlobalPrefs().GetInt(key, def); }

  eng::RecordingAudio audio;
  // Each load of the level has its own camera controller.
  CameraController* Cc() const { return Global::CC; }

 private:
  Locale savedLocale_;
};

}  // namespace game::testing
