// Endless small routines that keep the scenes alive: owls, crows, snow off
// the roofs, creaks, blinking and flickering lights, fans, the urn's lid,
// lightning behind windows and eyes in the dark.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"
#include "game/core/container.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/locations/night_link.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

float Rnd() { return eng::GlobalRandom().Value(); }

ObjectController* Oc(eng::Node* t) { return t ? t->Get<ObjectController>() : nullptr; }

// The node and all its ancestors are active.
bool Visible(eng::Node* t) { return t && t->ActiveInHierarchy(); }

// The node's scene is shown and neither the map nor the camera viewer is open.
bool OnStage(eng::Node* t) {
  ObjectController* oc = Oc(t);
  return oc && oc->OnScene();
}

void Tint(eng::Node* t, eng::Color c) {
  if (ObjectController* oc = Oc(t)) oc->SetColor(c);
}

// Outdoor sounds and creaks: nothing once the night is over.
bool Audible(eng::Node* t) { return OnStage(t) && !night::Ended(); }

void PlaySingle(const char* name, float volume) {
  if (Global::Sound) Global::Sound->Play(name, false, 0, 0, true, volume);
}

// Sounds a random moment every ten seconds.
eng::Routine Every10(eng::Node* t, const char* name, float chance, float base, float spread) {
  co_await eng::Seconds(10 * Rnd());
  for (;;) {
    co_await eng::Seconds(10);
    if (Audible(t) && Rnd() < chance) PlaySingle(name, base + spread * Rnd());
  }
}

}  // namespace

eng::Routine SceneController::Hoot(eng::Node* t) {
  co_await eng::Seconds(10 * Rnd());
  for (;;) {
    co_await eng::Seconds(10);
    if (!Audible(t)) continue;
    float r = Rnd();
    if (r < 0.15f)
      PlaySingle("crows", 0.3f + 0.3f * Rnd());
    else if (r < 0.3f)
      PlaySingle("hoot", 0.2f + 0.2f * Rnd());
  }
}

eng::Routine SceneController::Fsnow(eng::Node* t) { return Every10(t, "fsnow", 0.5f, 0.5f, 0.5f); }

eng::Routine SceneController::Skrip(eng::Node* t) { return Every10(t, "skrip", 0.5f, 0.25f, 0.75f); }

eng::Routine SceneController::Flash(eng::Node* t, int tm) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  co_await eng::Seconds(0.5 * Rnd());
  int count = 0;
  oc->Hide();
  co_await eng::Seconds(0.25);
  for (;;) {
    oc->Show();
    co_await eng::Seconds(0.25);
    ++count;
    // A positive count ends with the element shown.
    if (tm > 0 && count > tm) co_return;
    oc->Hide();
    co_await eng::Seconds(0.25);
  }
}

eng::Routine SceneController::Flash2(eng::Node* t, float tm) {
  co_await eng::Seconds(0.5 * Rnd());
  for (;;) {
    Tint(t, {0, 0, 0, 0});
    co_await eng::Seconds(tm);
    Tint(t, {1, 1, 1, 1});
    co_await eng::Seconds(tm);
  }
}

eng::Routine SceneController::Doormotel(eng::Node* t, float speed, float br, float d) {
  const eng::Color full{1, 1, 1, 1};
  const eng::Color dim{1, 1, 1, br * 0.5f};
  co_await eng::Seconds(Rnd());
  co_await eng::Seconds(speed * Rnd());
  for (;;) {
    if (!Visible(t)) {
      co_await eng::Seconds(speed * Rnd());
      continue;
    }
    // A double dip of brightness: d stretches the gap between the dips.
    Tint(t, full);
    co_await eng::Seconds(speed * 0.2f);
    Tint(t, dim);
    co_await eng::Seconds(speed * 0.1f);
    Tint(t, full);
    co_await eng::Seconds(d * 0.2f * speed);
    Tint(t, dim);
    co_await eng::Seconds(speed * 0.1f);
    Tint(t, full);
    co_await eng::Seconds(speed * Rnd());
  }
}

eng::Routine SceneController::Ventilator(eng::Node* t, float shift) {
  float a = shift;
  for (;;) {
    if (Visible(t)) {
      if (OnStage(t) && Global::Sound && !Global::Sound->IsPlaying("fan")) Global::Sound->Play("fan");
      a += GetWorld().DeltaTime() * 0.25f * 25;
      // A triangle wave between 0 and 1 squeezes the blades: one turn in 0.32 s.
      float r = std::clamp(a - 2 * std::floor(a / 2), 0.0f, 2.0f);
      t->localScale = {1 - std::fabs(r - 1), 1, 0};
    }
    co_await eng::NextFrame();
  }
}

eng::Routine SceneController::Urna(eng::Node* t) {
  for (;;) {
    if (!Visible(t)) {
      co_await eng::NextFrame();
      continue;
    }
    co_await eng::Seconds(6 + 10 * Rnd());
    if (!Global::CP) continue;
    co_await Global::CP->Run(Derg(t, 0.5f).Kind("Derg"), t);
  }
}

eng::Routine SceneController::Windowstorm(eng::Node* t) {
  eng::Sprite* sprite = t ? t->Get<eng::Sprite>() : nullptr;
  if (!sprite) co_return;
  std::shared_ptr<eng::Material> own = sprite->material;
  for (;;) {
    const CameraController* cc = Global::CC;
    bool idle = cc && !cc->inflip && !cc->inblack && !cc->inmap;
    if (Rnd() < 0.05f && !CheckDark() && idle) sprite->material = Container::GetMaterial("Color");
    co_await eng::Seconds(0.1);
    // Put back whatever happened meanwhile, so a flash never outlasts its 0.1 s.
    sprite->material = own;
    co_await eng::Seconds(0.5);
  }
}

eng::Routine SceneController::Evileyes(eng::Node* t) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  for (;;) {
    if (!Visible(t)) {
      co_await eng::NextFrame();
      continue;
    }
    oc->Hide();
    co_await eng::Seconds(2 + 5 * Rnd());
    oc->Show();
    co_await eng::Seconds(0.25);
    co_await eng::NextFrame();
  }
}

}  // namespace game
