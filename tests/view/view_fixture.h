// A small level for the view and the scene model (tests/data/view): both
// cameras with the camera controller and gesture sampler, the overlay nodes
// the view uses, an outdoor scene, the day menu, a room with two switch pairs
// and a few screens. The level start has run; no scene is shown yet.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/core/input.h"
#include "engine/scene/scene_loader.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/utils.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"
#include "game/view/gesture_controller.h"

namespace game::testing {

class ViewTest : public GameTest {
 protected:
  static constexpr double kDt = 1.0 / 60;

  void SetUp() override {
    GameTest::SetUp();
    eng::GlobalAssets().SetRoot(std::filesystem::path(NW_TEST_DATA) / "view");
    SetAudioBackend(&audio);
    LoadScenesAsTheGameDoes();
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
    ASSERT_NE(Global::CC, nullptr);
    ASSERT_NE(Global::Gesture, nullptr);
    cc = Global::CC;
    SetAspect(16.0f / 9.0f);
  }
  void TearDown() override {
    eng::Input() = eng::InputState{};
    GameTest::TearDown();
  }

  // Frames as the host runs them: the audio clock goes on too, so clips end.
  void Frame(double dt = kDt) {
    world->Frame(dt);
    audio.Update(dt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  void SetAspect(float aspect) {
    Global::Camera->aspect = aspect;
    Global::UICamera->aspect = aspect;
  }

  SceneController* Scene(const std::string& name) { return SceneController::Find(name); }
  // Inactive nodes too.
  eng::Node* Node(const std::string& name) { return Utils::FindChild(world->SceneRoot(), name); }
  // Below the scene, inactive nodes too.
  eng::Node* In(const std::string& scene, const std::string& name) {
    return Utils::FindChild(Scene(scene)->GetNode(), name);
  }
  ObjectController* OC(const std::string& scene, const std::string& name) {
    return In(scene, name)->Get<ObjectController>();
  }

  // Every scene hidden, then this one shown, and its fade-in run out.
  SceneController* ShowOnly(const std::string& name, bool back = false) {
    SceneController::HideAll();
    SceneController* sc = Scene(name);
    sc->Show(back);
    Idle();
    return sc;
  }
  void Idle() {
    for (int i = 0; i < 600 && (cc->inflip || cc->inblack); ++i) Frame();
  }

  // One frame with the pointer in this state at a viewport point, reported
  // as a device does: a press, a movement while held, a release, each at the
  // frame's start on the game clock.
  void Pointer(bool pressed, bool held, bool released, eng::Vec2 vp) {
    eng::Input().pointer = PointerAt(pressed, held, released, vp, world->Time());
    Frame(kDt);
    eng::Input().pointer.pressed = eng::Input().pointer.released = false;
    eng::Input().pointer.events.clear();
  }
  static eng::PointerFrame PointerAt(bool pressed, bool held, bool released, eng::Vec2 vp, double time) {
    eng::Vec2 px{vp.x * float(eng::Input().width), vp.y * float(eng::Input().height)};
    eng::PointerFrame f{pressed, released, held, px, {}};
    if (pressed) f.events.push_back({eng::PointerEvent::kDown, px, time});
    if (held && !pressed) f.events.push_back({eng::PointerEvent::kMove, px, time});
    if (released) f.events.push_back({eng::PointerEvent::kUp, px, time});
    return f;
  }
  void Tap(eng::Vec2 vp) {
    Pointer(true, true, false, vp);
    Pointer(false, false, true, vp);
  }
  // Pressed at from, moved evenly by d over the given time, released.
  void Drag(eng::Vec2 from, eng::Vec2 d, double seconds) {
    int frames = std::max(1, int(std::lround(seconds / kDt)));
    Pointer(true, true, false, from);
    for (int i = 1; i < frames; ++i) Pointer(false, true, false, from + d * (float(i) / float(frames)));
    Pointer(false, false, true, from + d);
  }

  // Routines that taps start, counted by their registered name.
  std::size_t Running(const std::string& name) const { return Global::CP->GetContains(name).size(); }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& c : audio.CallsOf(eng::AudioOp::kPlay)) n += c.clip == clip;
    return n;
  }

  eng::RecordingAudio audio;
  CameraController* cc = nullptr;
};

}  // namespace game::testing
