// Honey jars put out from the phone and taken back by a tap.
#include "game/locations/honey.h"

#include <string>

#include "engine/prefs/global_prefs.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/locations/name_match.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {

// A side holds at most one jar; a jar taken back in this frame is already gone.
bool HoldsJar(const eng::Node* n) {
  if (n->Destroyed()) return false;
  if (names::Has(n->Name(), "honey")) return true;
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (HoldsJar(n->Child(i))) return true;
  return false;
}

void SetLayer(eng::Node* n, eng::Layer layer) {
  n->SetLayer(layer);
  for (std::size_t i = 0; i < n->ChildCount(); ++i) SetLayer(n->Child(i), layer);
}

void Play(const char* name) {
  if (Global::Sound) Global::Sound->Play(name);
}

}  // namespace

namespace honey {

void ShowCount(int n) {
  if (Global::Cell && Global::Cell->med) Global::Cell->med->Change(std::to_string(n), true);
}

void TakeBack(eng::Node* jar) {
  int n = eng::GlobalPrefs().GetInt(pref::kState, 0);
  Play("set");
  ++n;
  ShowCount(n);
  pref::StoreInt(pref::kState, n);
  if (eng::World* world = jar->GetWorld()) world->Destroy(jar);
}

}  // namespace honey

void SceneController::SetHoney() {
  int n = eng::GlobalPrefs().GetInt(pref::kState, 0);
  if (n == 0) return;
  eng::Node* side = Utils::FindChild(GetNode(), back ? "back" : "front");
  if (!side) return;
  eng::Node* templ = Utils::FindChild(Global::Effects, "honey");
  if (n < 0 || HoldsJar(side) || !templ) {
    Play("cant");
    return;
  }
  Play("set");
  // The template stands in the overlay where a jar should appear on screen;
  // the copy keeps that place in the world and joins the scene's layer.
  eng::Node* jar = GetWorld().Instantiate(*templ, side);
  jar->SetWorldPosition(templ->WorldPosition());
  jar->localRotation = side->WorldRotation().Inverse() * templ->WorldRotation();
  eng::Vec3 ss = side->LossyScale(), ts = templ->LossyScale();
  jar->localScale = {ts.x / ss.x, ts.y / ss.y, ts.z / ss.z};
  SetLayer(jar, side->GetLayer());
  jar->SetName(back ? "back_honey" : "honey");
  jar->SetActive(true);
  --n;
  honey::ShowCount(n);
  pref::StoreInt(pref::kState, n);
}

}  // namespace game
