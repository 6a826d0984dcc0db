// A small level for the bears (tests/data/bears): the night director's
// cameras and overlay with a phone, the eight bear templates (every part,
// the mask for the masked kind), the yard "motel_center" with doors on both
// sides, "room_1" with a lamp, a window, an alarm-clock chart and a handset
// on its back side, "room_2", the toy-train room "toy_train", the hut with a
// window, the time-up stage "motel_right" and the result screens. Sounds are
// short clips under the names the bears play, and the trace's events are
// collected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "game/bears/bear_controller.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {

class BearTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    savedLocale_ = Locale::Instance();
    Locale::Instance() = Locale::FromText(
        "cell_msg1 \"Phone\" cell_time \"0:00\" cell_code \"\" fail1 \"An alarm is on\" "
        "fail2 \"The train got you\" fail3 \"A bear found you\" fail4 \"Lost in the forest\"");
    eng::GlobalAssets().SetRoot(std::filesystem::path(NW_TEST_DATA) / "bears");
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(5);
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& fields) {
      events.push_back({ev, fields});
    });
    LoadScenesAsTheGameDoes();
    GameController::ended = false;
    GameController::parovozdeath = false;
    savedTrain_ = SceneController::timeParovoz;
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    cc = Global::CC;
    gc = Global::GC;
    // Nights other than the first skip the first night's slow pauses.
    Global::currentNight = 2;
  }
  void TearDown() override {
    eng::SetEventSink(nullptr);
    Locale::Instance() = savedLocale_;
    GameController::ended = false;
    GameController::parovozdeath = false;
    SceneController::timeParovoz = savedTrain_;
    GameTest::TearDown();
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  eng::Node* In(const std::string& scene, const std::string& name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  }
  BearController* Template(const std::string& kind) {
    eng::Node* t = Utils::FindChild(Global::Bears, kind);
    return t ? t->Get<BearController>() : nullptr;
  }
  // The live bears below a scene, depth-first.
  std::vector<BearController*> Bears(const std::string& scene) {
    std::vector<BearController*> out;
    Collect(Scene(scene)->GetNode(), out);
    return out;
  }
  static void Collect(eng::Node* n, std::vector<BearController*>& out) {
    if (n->Destroyed()) return;
    if (auto* b = n->Get<BearController>()) out.push_back(b);
    for (std::size_t i = 0; i < n->ChildCount(); ++i) Collect(n->Child(i), out);
  }
  // A copy of the kind's template in scene at what, as the event generator places one.
  BearController* AddBear(const std::string& kind, const std::string& scene, const std::string& what,
                          const std::string& act, eng::Vec3 size = {0.5f, 0.5f, 0.5f}) {
    std::vector<BearController*> before = Bears(scene);
    Template(kind)->Add(Scene(scene), size, what, act);
    for (BearController* b : Bears(scene))
      if (std::find(before.begin(), before.end(), b) == before.end()) return b;
    return nullptr;
  }

  // The player walks in: the scene shown on a side, after its fade.
  void Go(const std::string& scene, bool back = false) {
    if (cc->CurrentScene) cc->CurrentScene->Hide();
    Scene(scene)->Show(back);
    Idle();
  }
  // Lamps of a room on or off, as its switches would leave them.
  void Lights(const std::string& scene, bool on) {
    SceneController* sc = Scene(scene);
    for (ObjectController* oc : sc->Objects())
      if (oc->GetNode()->Name().find("light_lamp") != std::string::npos) on ? oc->Show() : oc->Hide();
    sc->UpdateLight();
  }
  // An appliance's chart loses its disc when the appliance goes off.
  void Noise(const std::string& scene, const std::string& appliance, bool loud) {
    In(scene, "chart_" + appliance)->Get<eng::Sprite>()->enabled = !loud;
  }
  eng::Node* PutJar(const std::string& scene, bool back, const std::string& name = "honey") {
    eng::Node* side = In(scene, back ? "back" : "front");
    eng::Node* jar = world->CreateNode(name, side);
    jar->Add<eng::HitBox>();
    jar->Add<ObjectController>();
    return jar;
  }

  // Frames with the sound clock running along, so clips end as they would.
  void Frame(double dt = 1.0 / 60) {
    world->Frame(dt);
    audio.Update(dt);
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // A jar (or anything named so) still stands on that side; destroyed nodes
  // are freed at the end of their frame, so tests look them up by name.
  bool Holds(const std::string& scene, bool back, const std::string& name) {
    std::function<bool(eng::Node*)> find = [&](eng::Node* n) {
      if (n->Destroyed()) return false;
      if (n->Name() == name) return true;
      for (std::size_t i = 0; i < n->ChildCount(); ++i)
        if (find(n->Child(i))) return true;
      return false;
    };
    return find(In(scene, back ? "back" : "front"));
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  void Idle() {
    for (int i = 0; i < 600 && (cc->inflip || cc->inblack); ++i) Frame();
  }
  // Runs frames until cond holds, at most s seconds; whether it held.
  template <class F>
  bool Within(double s, F cond) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) {
      if (cond()) return true;
      Frame();
    }
    return cond();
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
  std::vector<std::string> BearEvents() const {
    std::vector<std::string> out;
    for (const auto& e : Events("bear")) out.push_back(e["event"].get<std::string>());
    return out;
  }
  bool Running(const std::string& kind, Owner owner) const { return bool(Global::CP->Get(kind, owner)); }
  std::string FailText() { return In("screen_failed", "label_why")->Get<eng::TextMesh>()->text; }

  eng::RecordingAudio audio;
  CameraController* cc = nullptr;
  GameController* gc = nullptr;
  std::vector<std::pair<std::string, nlohmann::json>> events;

 private:
  Locale savedLocale_;
  float savedTrain_ = 6;
};

}  // namespace game::testing
