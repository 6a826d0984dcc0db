// What happens when a bear meets the player or what the player left for it:
// the knocking that announces it and its first appearance, the attack that
// ends the night, the lunge of the time-up scene, eating honey, and being
// thrown out by the toy train.
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"
#include "game/bears/bear_controller.h"
#include "game/core/container.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

void Play(const char* name) {
  if (Global::Sound) Global::Sound->Play(name);
}

bool Playing(const char* name) { return Global::Sound && Global::Sound->IsPlaying(name); }

void SetActive(eng::Node* n, bool on) {
  if (n) n->SetActive(on);
}

eng::Node* NodeOf(const eng::Component* c) { return c ? c->GetNode() : nullptr; }

void DestroyNode(eng::Node* n) {
  if (n && !n->Destroyed() && n->GetWorld()) n->GetWorld()->Destroy(n);
}

// A routine of the camera controller, run without owner.
eng::RoutineHandle RunView(eng::Routine r, const char* kind) {
  if (!Global::CP) return {};
  return Global::CP->Run(std::move(r).Kind(kind));
}

}  // namespace

// ---- Knocking and the first appearance ---------------------------------------

eng::Routine BearController::Seq() {
  co_await eng::EndOfFrame();
  if (target && Global::CP) Global::CP->Run(Shatal(target).Kind("Shatal"), target);
  co_await eng::Until([this] {
    const CameraController* cc = Global::CC;
    if (!cc || !par || cc->CurrentScene != par) return false;
    return !par->CheckDark() && !SceneController::GetAlarm(par->GetNode()->Name()) && !cc->inflip &&
           !cc->inblack && !cc->inmap;
  });
  if (target) {
    if (Global::CP) Global::CP->Stop("Shatal", target);
    // Back to its rest place, upright.
    target->RotateLocal({0.5f, 0.1f}, 0, false);
  }
  if (Global::Cell) Global::Cell->Hide();
  SceneController* current = Global::CC ? Global::CC->CurrentScene : nullptr;
  if (current && current->inside && current->back != GetBack())
    co_await RunView(Global::CC->FlipInsideC(1), "FlipInsideC");
  Show();
  Own(Following(), "Following");
  co_await eng::NextFrame();
}

eng::Routine BearController::Shatal(ObjectController* t) {
  float a = 0;
  co_await eng::NextFrame();
  for (;;) {
    if (t->OnScene()) {
      if (!Playing("knock")) Play("knock");
      if (!Playing("tick")) Play("tick");
    }
    if (t->GetNode()->ActiveInHierarchy()) {
      a += 10 * t->GetWorld().DeltaTime();
      t->RotateLocal({0.5f, 0.1f}, 5 * std::cos(a), false);
    }
    co_await eng::NextFrame();
  }
}

// ---- The attack -------------------------------------------------------------

eng::Routine BearController::Attack() {
  stage = 4;
  if (Global::CC) Global::CC->nocontrol = true;
  DestroyNode(Jar());
  SetActive(NodeOf(Global::Cell), false);
  SetActive(Global::Flashlight, false);
  Play("roar");
  co_await Own(Attacking(5), "Attacking");
  // The toy train has shown the failure screen already.
  if (GameController::parovozdeath) co_return;
  if (Global::CC) co_await RunView(Global::CC->BlackC(1), "BlackC");
  GameController::ShowFailed();
}

eng::Routine BearController::Attacking(float tm) {
  notoc = true;
  for (float t = 0;;) {
    t += GetWorld().DeltaTime();
    if (tm > 0 && t > tm) co_return;
    float u = 2.5f * t;
    handsA = std::fabs(std::sin(eng::kPi * u + 1)) * 90;
    headA = std::sin(eng::kPi * (u + 0.5f)) * 20;
    faceA = std::sin(eng::kPi * u) * 1.25f;
    bodyA = std::sin(1.5f * eng::kPi * (u + 0.5f)) * 5;
    jumpA = std::sin(eng::kPi * (u + 1)) * 40;
    Animate();
    co_await eng::NextFrame();
  }
}

eng::Routine BearController::Boom() {
  if (boom) co_return;
  boom = true;
  // Runs without owner until the level ends: nothing of the bear is touched
  // from here on.
  for (;;) {
    Play("snd1");
    co_await eng::Seconds(1.5);
  }
}

// ---- The time-up lunge --------------------------------------------------------

eng::Routine BearController::Fuck() {
  Play("snd3");
  if (Global::CP) Global::CP->Run(Boom().Kind("Boom"));
  co_await eng::EndOfFrame();

  eng::Node* n = GetNode();
  n->localPosition += n->localRotation.Rotate({0.75f, 0.6f, 0});
  co_await Own(ToColor({1, 1, 1, 1}, {0, 0, 0, 1}, 0.01f, eyes, std::nullopt), "ToColor");

  Own(MoveTo({-1.15f, 0, 0}, 2), "MoveTo");
  Own(Jump(2, 0.5f, 1, 40), "Jump");
  co_await eng::Seconds(2);

  Own(HeadMove(2, 0.25f, 1), "HeadMove");
  Own(FaceMove(2, 0.25f, -1), "FaceMove");
  co_await Own(ToColor({1, 1, 1, 1}, {1, 0, 0, 1}, 0.01f, std::nullopt, eyes), "ToColor");

  eng::Sprite* eyeSprites[2] = {leye ? leye->GetNode()->Get<eng::Sprite>() : nullptr,
                                reye ? reye->GetNode()->Get<eng::Sprite>() : nullptr};
  std::shared_ptr<eng::Material> usual = eyeSprites[0] ? eyeSprites[0]->material : nullptr;
  std::shared_ptr<eng::Material> glow = Container::GetMaterial("Color");
  for (eng::Sprite* s : eyeSprites)
    if (s && glow) s->material = glow;
  co_await Own(ToColor({1, 0, 0, 1}, {1, 0.75f, 0.5f, 1}, 1, std::nullopt, eyes), "ToColor");

  co_await Own(ScaleTo({0.5f, 0.5f, 0.5f}, 2), "ScaleTo");

  Play("snd2");
  Hide();
  co_await eng::Seconds(2);

  for (eng::Sprite* s : eyeSprites)
    if (s) s->material = usual;
  ResetAnim();
  SetSortOrder(900);
  Show();
  Own(ToColor({0, 0, 0, 1}, {1, 1, 1, 1}, 1, eyes, std::nullopt), "ToColor");
  n->localPosition = {0, -1, 0};
  n->localScale = {2, 2, 2};
  Own(Attack(), "Attack");
}

// ---- Honey ----------------------------------------------------------------------

eng::Routine BearController::CheckHoney() {
  eng::Node* jar = Jar();
  if (!jar) {
    co_await eng::NextFrame();
    co_return;
  }
  // Being eaten, it can no longer be taken back.
  if (auto* box = jar->Get<eng::HitBox>()) box->trigger = true;
  GetNode()->SetWorldPosition(jar->WorldPosition() + eng::Vec3{0, 1.5f * iniscale.y, 0});
  GetNode()->localScale = iniscale;
  Show();
  co_await Own(Eating(5), "Eating");
  co_await Own(Still(), "Still");

  Play("evil");
  // Another bear of the side may have finished the jar meanwhile.
  if (Jar() == jar) DestroyNode(jar);
  Hide();
  eat = true;
  ate += 1;
  if (ate == 3) {
    DestroyBear();
    co_return;
  }
  co_await eng::Seconds(1);
  co_await eng::NextFrame();
}

eng::Routine BearController::Eating(float tm) {
  for (float t = 0;;) {
    t += GetWorld().DeltaTime();
    if (tm > 0 && t > tm) {
      if (Global::Sound) Global::Sound->Stop("eat");
      co_return;
    }
    float v = 2.5f * eng::kPi * t;
    handsA = std::fabs(std::sin(v + 1)) * -30;
    headY = -std::fabs(0.6f * std::sin(v));
    if (!Playing("eat")) Play("eat");
    AnimateHead();
    co_await eng::NextFrame();
  }
}

// ---- Thrown out by the train ---------------------------------------------------

eng::Routine BearController::KickOut() {
  if (eng::Node* jar = Jar()) {
    if (Global::Sound) Global::Sound->Stop("eat");
    DestroyNode(jar);
  }
  float sx = Utils::RndSign();
  Own(Attacking(3), "Attacking");
  // Owned by the bear (not left ownerless), so the spin cannot outlive the
  // node it turns.
  Own(RotateTime({0, 0, -400 * sx}, 3), "RotateTime");
  float sy = Utils::RndSign();
  eng::Vec3 p = GetNode()->localPosition;
  float h = Global::height;
  float a = Global::Camera ? Global::Camera->aspect : 16.0f / 9.0f;
  co_await Own(MoveTo({h * a * sx - p.x, h * sy - p.y, -p.z}, 3), "MoveTo");
  DestroyBear();
}

}  // namespace game
