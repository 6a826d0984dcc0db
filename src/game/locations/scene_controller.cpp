/*
 * Brings one scene of the level on stage at a time and works out whether it is lit. Show makes a
 * scene current in Global::CC, activates its node, then sets view, side, sounds, rain and
 * flashlight, and finally frees pictures; it does not hide the scene before it. A tapped switch
 * goes through Switcher, which swaps switch and light objects and calls UpdateLight to tint the
 * scene white or black. No separate flag holds the darkness: CheckDark reads it back from the
 * colour of the "ambience" sprite.
 */
#include "game/locations/scene_controller.h"

#include <functional>

#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/scene/components.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/post_process.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/locations/scene_pictures.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// Looks one level down only, so a deeper node called "back" is not taken for a side of the scene.
eng::Node* DirectChild(eng::Node* n, const char* name) {
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (n->Child(i)->Name() == name) return n->Child(i);
  return nullptr;
}

void Collect(eng::Node& n, std::vector<ObjectController*>& out) {
  for (auto& c : n.Components())
    if (auto* oc = eng::As<ObjectController>(c.get())) out.push_back(oc);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) Collect(*n.Child(i), out);
}

// Visits the scene objects below n with whether n or one of its ancestors
// (up to the root) is part of a bear.
void ForEachWithBear(eng::Node& n, bool inBear, const std::function<void(ObjectController&, bool)>& fn) {
  // Once true, the flag holds for the whole subtree, so a bear's parts need not have "bear" in
  // their own names.
  inBear = inBear || Contains(n.Name(), "bear");
  for (auto& c : n.Components())
    if (auto* oc = eng::As<ObjectController>(c.get())) fn(*oc, inBear);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachWithBear(*n.Child(i), inBear, fn);
}

bool AncestorIsBear(const eng::Node* n) {
  for (; n; n = n->Parent())
    if (Contains(n->Name(), "bear")) return true;
  return false;
}

bool FlashlightOn() { return Global::Flashlight && Global::Flashlight->ActiveInHierarchy(); }

// A rainy scene: the yard (not the menu) and the forest passage.
bool Rainy(const std::string& s) {
  return (StartsWith(s, "motel") && s != "motel_day") || s == "room_prohod";
}

}  // namespace

void SceneController::Load(const eng::FieldReader& r) {
  back = r.Bool("back", false);
  inside = r.Bool("inside", false);
}

std::unique_ptr<eng::Component> SceneController::Clone() const {
  auto c = std::make_unique<SceneController>(*this);
  // The copied pointer would still lead into the original's tree, and CheckDark on the copy would
  // report the original's darkness.
  c->ambience_ = nullptr;
  return c;
}

std::vector<ObjectController*> SceneController::Objects() const {
  std::vector<ObjectController*> out;
  Collect(*GetNode(), out);
  return out;
}

void SceneController::Show(bool b) {
  eng::Node* node = GetNode();
  const std::string& s = node->Name();
  // Has to precede ReleaseUnreachable below, which judges from CurrentScene which scenes keep
  // their pictures.
  if (Global::CC) Global::CC->CurrentScene = this;
  node->SetActive(true);
  if (Global::CC) Global::CC->Align(inside);
  PostProcess::SetLens(inside ? -1.0f : 0.5f);
  SwitchBack(b);
  if (Global::CC && Global::CP) Global::CP->Run(Global::CC->BlackC(-1).Kind("BlackC"));

  if (game::Sound* snd = Global::Sound) {
    if (s == "motel_day") {
      snd->Play("forest", true);
      snd->StopCon("ambient");
      snd->Play("ambient", true);
    } else {
      snd->StopCon("forest");
    }
    // Tested before "room" because "room_prohod" matches both and would otherwise lose its rain.
    // Rain that is already playing runs on unbroken from one rainy scene to the next.
    if (Rainy(s)) {
      if (!snd->IsPlaying("rain")) {
        snd->StopCon("ambient");
        snd->StopCon("rain");
        snd->Play("rain", true, 0, 0, false, 0.5f);
      }
    } else if (Contains(s, "room")) {
      // Also silences the toy train, whose sounds are named "train…".
      snd->StopCon("rain");
      snd->StopCon("ambient");
      snd->Play("ambient", true);
    }
    if (s == "screen_win") {
      snd->StopAll();
      snd->Play("salut");
    }
    if (s == "screen_failed") snd->StopAll();
  }

  if (eng::Node* rain = Utils::FindChild(Global::Effects, "Rain")) rain->SetActive(Rainy(s));
  if (!Rainy(s) && Global::PP) Global::PP->SetKeyword("FLASH", false);

  // Inside a room without an alarm the flashlight keeps the state it had.
  if (Global::Flashlight) {
    if (!inside)
      Global::Flashlight->SetActive(false);
    else if (GetAlarm(s))
      Global::Flashlight->SetActive(true);
  }
  // The scenes the last place could lead to and this one cannot go.
  scene_pictures::ReleaseUnreachable();
  eng::EmitEvent("scene", {{"name", s}, {"back", back}});
}

void SceneController::SwitchBack(bool b) {
  back = b;
  if (eng::Node* front = DirectChild(GetNode(), "front")) front->SetActive(!b);
  if (eng::Node* rear = DirectChild(GetNode(), "back")) rear->SetActive(b);
}

// Leaves the field back untouched, so it still tells which side to return to.
void SceneController::PresentAll() {
  if (eng::Node* front = DirectChild(GetNode(), "front")) front->SetActive(true);
  if (eng::Node* rear = DirectChild(GetNode(), "back")) rear->SetActive(true);
}

// The current scene counts as reachable, so hiding it keeps its pictures; the next scene's Show
// releases them if this one is inactive and out of reach by then.
void SceneController::Hide() {
  // A scene the player may see next keeps its pictures.
  if (!scene_pictures::Reachable(*this)) scene_pictures::Drop(*this);
  GetNode()->SetActive(false);
}

void SceneController::HideAll() {
  for (SceneController* s : Global::Scenes) {
    eng::Node* node = s->GetNode();
    if (eng::Node* front = Utils::FindChild(node, "front")) front->localPosition = {0, 0, 0};
    if (eng::Node* rear = Utils::FindChild(node, "back")) rear->localPosition = {0, 0, 0};
    node->localPosition = {0, 0, 0};
    s->Hide();
  }
}

// A failed search is not remembered: a scene without the node is searched again on each call.
eng::Node* SceneController::Ambience() const {
  // Scenes keep their nodes for the whole level, so the first find stands.
  if (!ambience_) ambience_ = Utils::FindChild(GetNode(), "ambience");
  return ambience_;
}

// A scene without the node or its sprite counts as lit. The colour compared must stay the dark
// tint of UpdateLight.
bool SceneController::CheckDark() const {
  eng::Node* amb = Ambience();
  if (!amb) return false;
  auto* sprite = amb->Get<eng::Sprite>();
  return sprite && sprite->color.Near(eng::Color{0, 0, 0, 1});
}

void SceneController::UpdateLight() {
  std::vector<ObjectController*> objects = Objects();
  bool lit = FlashlightOn();
  // One visible "light_lamp" object is enough; other lights do not make the scene lit.
  for (std::size_t i = 0; i < objects.size() && !lit; ++i)
    lit = Contains(objects[i]->GetNode()->Name(), "light_lamp") && objects[i]->IsVisible();
  eng::Color tint = lit ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
  ForEachWithBear(*GetNode(), AncestorIsBear(GetNode()->Parent()), [&](ObjectController& oc, bool inBear) {
    const std::string& n = oc.GetNode()->Name();
    // These keep their own colours, so they still show in a dark scene.
    if (inBear || Contains(n, "light") || Contains(n, "sky") || Contains(n, "switch")) return;
    oc.SetColor(tint);
  });
}

void SceneController::Switcher(eng::Node* t) {
  if (!t || FlashlightOn() || GetAlarm(GetNode()->Name())) return;
  const std::string& name = t->Name();
  // The part after the last underscore ties switches to lights. Tapping "switch_off_lamp1" gives
  // "lamp1": "switch_on_lamp1" replaces it and "light_lamp1" is shown. Matching is by substring,
  // so "lamp1" also takes in "lamp10".
  std::string suffix = name.substr(name.rfind('_') == std::string::npos ? 0 : name.rfind('_') + 1);
  bool off = Contains(name, "off");
  ObjectController* toc = t->Get<ObjectController>();
  std::vector<ObjectController*> objects = Objects();
  for (ObjectController* oc : objects) {
    const std::string& n = oc->GetNode()->Name();
    if (!Contains(n, "switch") || !Contains(n, suffix) || Contains(n, "off") == off) continue;
    oc->Show();
    // Hidden only once a counterpart is found, so a switch without one stays visible.
    if (toc) toc->Hide();
  }
  // The off-variant was tapped: its lights go on.
  std::string lights = "light_" + suffix;
  for (ObjectController* oc : objects) {
    if (!Contains(oc->GetNode()->Name(), lights)) continue;
    if (off && !oc->IsVisible()) oc->Show();
    if (!off && oc->IsVisible()) oc->Hide();
  }
  // Comes last because it reads which lamps are visible now.
  UpdateLight();
}

SceneController* SceneController::Find(const std::string& name) {
  for (SceneController* s : Global::Scenes)
    if (s->GetNode()->Name() == name) return s;
  return nullptr;
}

}  // namespace game
