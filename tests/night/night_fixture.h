// A small level for the night director and the phone (tests/data/night): both
// cameras with the camera controller and the night director, the overlay with
// a whole phone, the map's alarm indicators, the rain and the fireworks, and
// the menu, result screens, two yard scenes, the forest passage and two rooms.
// The night director's start-up has run (the menu is shown), the texts are a
// table of our own and the trace's events are collected.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/prefs/global_prefs.h"
#include "engine/prefs/prefs_storage.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/text_mesh.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/map_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {

class NightTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    savedLocale_ = Locale::Instance();
    Locale::Instance() = Locale::FromText(
        "cell_msg1 \"Watchman's phone\" cell_msgintro \"Welcome\" cell_msghelpnav \"Turn by swiping\" "
        "win \"You survived\" congrats1 \"The story is over\" congrats2 \"The keys are yours\" "
        "hinthoney \"Honey helps\" cell_time \"0:00\" cell_code \"\"");
    eng::GlobalAssets().SetRoot(std::filesystem::path(NW_TEST_DATA) / "night");
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(11);
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& fields) {
      events.push_back({ev, fields});
    });
    UsePrefs("");
    LoadScenesAsTheGameDoes();
    GameController::ended = false;
    GameController::parovozdeath = false;
    LoadLevel();
  }
  void TearDown() override {
    eng::SetEventSink(nullptr);
    eng::Input() = eng::InputState{};
    Locale::Instance() = savedLocale_;
    GameController::ended = false;
    GameController::parovozdeath = false;
    GameTest::TearDown();
  }

  // A fresh store over text as persisted ("" for none); writes are traced as
  // the application traces them.
  void UsePrefs(const std::string& text) {
    auto storage = std::make_unique<eng::MemoryPrefsStorage>();
    if (!text.empty()) storage->text = text;
    stored = storage.get();
    eng::SetGlobalPrefs(std::make_unique<eng::Prefs>(std::move(storage)));
    eng::GlobalPrefs().SetObserver([](const std::string& key, eng::PrefValue v) {
      eng::EmitEvent("pref",
                     {{"key", key}, {"value", std::visit([](auto x) { return nlohmann::json(x); }, v)}});
    });
  }
  // The value that has reached persistent storage, or def.
  int Persisted(const char* key, int def) const {
    if (!stored->text) return def;
    nlohmann::json j = nlohmann::json::parse(*stored->text, nullptr, false);
    return j.is_object() && j.contains(key) ? j[key].get<int>() : def;
  }

  void LoadLevel() {
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::GC, nullptr);
    ASSERT_NE(Global::Cell, nullptr);
    cc = Global::CC;
    gc = Global::GC;
    cell = Global::Cell;
  }

  // As the letter's tap starts a night: the yard, the phone out, the night
  // director's start; the phone's own start-up runs in the next frame.
  void StartNight(int n, const char* scene = "motel_center") {
    SceneController::HideAll();
    SceneController::Find(scene)->Show(false);
    cell->GetNode()->SetActive(true);
    gc->NightStart(n);
    Frame();
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  eng::Node* In(const std::string& scene, const std::string& name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  }
  eng::Node* Phone(const std::string& name) { return Utils::FindChild(cell->GetNode(), name); }
  static std::string Text(eng::Node* label) { return label->Get<eng::TextMesh>()->text; }
  static std::string Key(eng::Node* label) { return label->Get<ObjectController>()->resource; }

  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // Frames while a turn, fade or slide runs, at most 10 s.
  void Idle() {
    for (int i = 0; i < 600 && (cc->inflip || cc->inblack || cell->inmove); ++i) Frame();
  }
  // A tap on the phone's node, as the pointer input hands it over.
  void Tap(const std::string& name) {
    eng::Node* n = Phone(name);
    ASSERT_NE(n, nullptr) << name;
    Global::CP->Run(cell->Process(n).Kind("Process"));
  }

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
  std::vector<nlohmann::json> PrefWrites(const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : Events("pref"))
      if (e["key"] == key) out.push_back(e);
    return out;
  }
  int Pref(const char* key, int def) const { return eng::GlobalPrefs().GetInt(key, def); }

  eng::RecordingAudio audio;
  eng::MemoryPrefsStorage* stored = nullptr;
  CameraController* cc = nullptr;
  GameController* gc = nullptr;
  CellController* cell = nullptr;
  std::vector<std::pair<std::string, nlohmann::json>> events;

 private:
  Locale savedLocale_;
};

}  // namespace game::testing
