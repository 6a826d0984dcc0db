/*
 * Runs the camera viewer as two endless routines in Global::CP's pool, Noise for the overlay and
 * Scroll for the pan, both started by Watch and ended from outside by StopRoutines. They share
 * watched_: Scroll sets it, Noise reads it to learn whose pictures to wait for, and HideWatched
 * clears it while undoing what Scroll did to the scene. Both ways of closing stop the routines
 * before the scene is put back, as a pan still running would move it again. Whether the viewer is
 * open is read from its node, so inmap is refreshed only after the node has been switched.
 */
#include "game/devices/dvr_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/events.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/post_process.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/locations/scene_pictures.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Active(const eng::Node* n) { return n && n->ActiveInHierarchy(); }

void SetActive(eng::Node* n, bool on) {
  if (n) n->SetActive(on);
}

// Looks one level down only; a null n or an unknown name gives null.
eng::Node* DirectChild(eng::Node* n, const char* name) {
  for (std::size_t i = 0; n && i < n->ChildCount(); ++i)
    if (n->Child(i)->Name() == name) return n->Child(i);
  return nullptr;
}

void NightLook(bool on) {
  if (Global::PP) Global::PP->SetKeyword("NIGHT", on);
}

// Eases a value in 0..1 with zero slope at both ends: 0.25 gives 0.15625, 0.5 stays 0.5, and 1
// stays 1.
float SmoothStep(float x) { return 3 * x * x - 2 * x * x * x; }

float Aspect() { return Global::Camera ? Global::Camera->aspect : Global::width / Global::height; }

}  // namespace

bool DVRController::IsOpen() { return Global::DVR && Active(Global::DVR->GetNode()); }

void DVRController::Awake() { PlaceForScreen(); }

void DVRController::Update() {
  // Nothing of the night is shown once it is over, and nothing brings it back.
  if (!GameController::ended) return;
  Close2();
  SetActive(Global::Map ? Global::Map->GetNode() : nullptr, false);
  // Close2 has refreshed inmap already, but perhaps with the map still open, so it is worked out
  // again now that the map is off.
  MapController::UpdateInmap();
}

void DVRController::PlaceForScreen() {
  eng::Node* node = GetNode();
  const float r = Aspect();
  const eng::Vec3 at = node->localPosition;
  if (eng::Node* close = Utils::FindChild(node, "cam_close")) {
    // Half the screen's width, less one unit: with a height of 10 and an aspect of 1.6 the button
    // sits at x = 7 and the caption below at x = -7.
    close->localPosition = {Global::height * 0.5f * r - 1, at.y + 2.6f, at.z};
    if (auto* box = close->Get<eng::HitBox>()) box->trigger = false;
  }
  if (eng::Node* name = Utils::FindChild(node, "cam_name"))
    name->localPosition = {-Global::height * 0.5f * r + 1, at.y + 2.6f, at.z};
  if (eng::Node* noise = DirectChild(node, "Noise")) {
    // The flicker mirrors the picture; its width follows the screen either way.
    float sx = noise->localScale.x < 0 ? -1.0f : 1.0f;
    // Noise keeps flipping the sign of both scales, so the size comes from the absolute y and the
    // sign from x itself. With y = -2, r = 1.5 and x negative, x becomes -3.
    noise->localScale.x = sx * std::fabs(noise->localScale.y) * r;
  }
  if (watched_ && IsOpen() && Global::CC) Global::CC->Align(watched_->inside);
}

void DVRController::CamName(const std::string& n) {
  eng::Node* node = Utils::FindChild(GetNode(), "cam_name");
  if (auto* text = node ? node->Get<eng::TextMesh>() : nullptr)
    text->text = eng::ToUpperUtf8(">" + Locale::Instance().Get(n));
}

// Scroll never ends by itself and so cannot switch its night look off; that has to happen here,
// where it is stopped.
void DVRController::StopRoutines() {
  NightLook(false);
  if (Global::CP) {
    Global::CP->Stop("Noise");
    Global::CP->Stop("Scroll");
  }
}

// The old routines are stopped first, or two pans would move scenes at once. A scene watched
// before is not put back here: Close or Close2 must have done that, as MapController::Open does
// through Close2.
void DVRController::Watch(const std::string& where) {
  if (!Global::CP) return;
  Global::CP->Stop("Noise");
  Global::CP->Run(Noise().Kind("Noise"));
  Global::CP->Stop("Scroll");
  CamName(where);
  Global::CP->Run(Scroll(where).Kind("Scroll"));
}

// The name is taken by value because the routine outlives the caller's string. An unknown name
// ends it before anything on screen has changed.
eng::Routine DVRController::Scroll(std::string where) {
  SceneController* sc = SceneController::Find(where);
  if (!sc) co_return;
  NightLook(true);
  SceneController::HideAll();
  SetActive(Utils::FindChild(Global::Effects, "Rain"), false);
  SetActive(Global::Flashlight, false);
  eng::Node* node = sc->GetNode();
  node->SetActive(true);
  sc->PresentAll();
  // The side not shown goes one screen width to the left, so moving the whole scene right by that
  // width brings it into view. With back set, the other side is "front".
  if (eng::Node* other = DirectChild(node, sc->back ? "front" : "back"))
    other->localPosition = {-Global::width, 0, 0};
  watched_ = sc;
  if (Global::CC) Global::CC->Align(sc->inside);
  PostProcess::SetLens(sc->inside ? -1.0f : 0.5f);
  // HideWatched sends the matching event with open false.
  eng::EmitEvent("camera", {{"scene", where}, {"open", true}});

  // From the shown side to the other in 5 s, easing at both ends, and back.
  float a = 0, d = 1;
  for (;;) {
    // The phase a crosses 0..1 in 5 s: a frame of 0.1 s adds 0.02, so 50 such frames make one
    // crossing.
    a += GetWorld().DeltaTime() * d / 5;
    if (a >= 1) {
      a = 1;
      d = -d;
    } else if (a <= 0) {
      d = -d;
    }
    eng::Vec3 p = node->WorldPosition();
    // Only x is replaced, so the scene keeps its height and depth. At a = 0.25 and a width of 16
    // the scene stands at x = 2.5.
    p.x = std::clamp(Global::width * SmoothStep(std::clamp(a, 0.0f, 1.0f)), 0.0f, Global::width);
    node->SetWorldPosition(p);
    co_await eng::NextFrame();
  }
}

eng::Routine DVRController::Noise() {
  eng::Node* noise = Utils::FindChild(Global::Effects, "Noise");
  eng::Node* veil = noise && noise->ChildCount() > 0 ? noise->Child(0) : nullptr;
  eng::Sprite* n = noise ? noise->Get<eng::Sprite>() : nullptr;
  eng::Sprite* m = veil ? veil->Get<eng::Sprite>() : nullptr;
  if (!n) co_return;
  SetActive(noise, true);
  // An earlier run switches the veil off when its fade is done, so it has to be switched on again.
  SetActive(veil, true);
  float a = 0, r = 0;
  int o = 1;
  // The veil lifts once the watched scene's pictures are in (the pan starts
  // with the noise, so the scene is known from the next frame on).
  SceneController* loading = nullptr;
  std::function<bool()> ready;
  bool in = false;
  for (;;) {
    float dt = GetWorld().DeltaTime();
    // The first pass must fill ready even while watched_ is still null like loading, since calling
    // an empty std::function throws.
    if (watched_ != loading || !ready) {
      loading = watched_;
      ready = scene_pictures::Ahead(loading);
      in = false;
    }
    // Once true, the answer is kept and ready is not asked again for this scene. Frames spent
    // waiting do not count towards the fade.
    if (!in) in = ready();
    if (in) a = std::min(a + dt, 1.0f);
    // A green veil that fades out in a second.
    if (m) {
      m->color = {0.25f, 0.5f, 0.25f, 1 - a};
      if (a >= 1) SetActive(veil, false);
    }
    n->color = {0.25f, 1, 0.25f, 0.4f};
    r += dt;
    if (r >= 0.05f) {
      // Mirrored on x, then on y, then x back, then nothing: a flicker.
      noise->localScale.x *= (o == 1 || o == 2) ? -1.0f : 1.0f;
      noise->localScale.y *= (o == 2 || o == 3) ? -1.0f : 1.0f;
      // The step o runs 1, 2, 3, 4 and round again. From signs (+,+) the scales go to (-,+),
      // (+,-), (+,+) and (+,+), so every four steps end where they began.
      o = o % 4 + 1;
      r = 0;
    }
    co_await eng::NextFrame();
  }
}

// With nothing watched this does nothing, so closing twice sends no second event. watched_ is
// cleared before the event goes out, so whatever that sets off finds Watched() null.
void DVRController::HideWatched() {
  SceneController* sc = watched_;
  if (!sc) return;
  watched_ = nullptr;
  eng::EmitEvent("camera", {{"scene", sc->GetNode()->Name()}, {"open", false}});
  eng::Node* node = sc->GetNode();
  // Both sides are reset, which saves knowing which of them Scroll had moved.
  if (eng::Node* front = DirectChild(node, "front")) front->localPosition = {0, 0, 0};
  if (eng::Node* rear = DirectChild(node, "back")) rear->localPosition = {0, 0, 0};
  node->localPosition = {0, 0, 0};
  if (node->ActiveSelf()) sc->Hide();
}

void DVRController::Close() {
  if (GameController::ended) {
    Close2();
    SetActive(Global::Map ? Global::Map->GetNode() : nullptr, false);
    MapController::UpdateInmap();
    return;
  }
  StopRoutines();
  SetActive(GetNode(), false);
  SetActive(Global::Map ? Global::Map->GetNode() : nullptr, false);
  // Must come before the player's scene is shown: the camera may have been watching that very
  // scene, whose sides and position are still shifted.
  HideWatched();
  SceneController::HideAll();
  if (Global::Cell) Global::Cell->Hide();
  SetActive(Global::Flashlight, false);
  SetActive(Utils::FindChild(Global::Flashlight, "flashpos"), true);
  MapController::UpdateInmap();
  if (SceneController* sc = Global::CC ? Global::CC->CurrentScene : nullptr) sc->Show(sc->back);
}

void DVRController::Close2() {
  StopRoutines();
  SetActive(GetNode(), false);
  SetActive(Utils::FindChild(Global::Flashlight, "flashpos"), true);
  HideWatched();
  MapController::UpdateInmap();
}

eng::Routine DVRController::Process(eng::Node* u) {
  // Once the night has ended the button is dead, and Update does the closing.
  if (u && u->Name() == "cam_close" && !GameController::ended) {
    if (Global::Sound) Global::Sound->Play("camout");
    Close();
  }
  co_await eng::NextFrame();
}

}  // namespace game
