// Scene set-up: the scene reads the player's progress and each scene object
// is given its role by its name. The names are the contract between the
// scene data and the code; every rule that matches a node is applied, in the
// order written here.
#include <algorithm>
#include <string>

#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/locations/labels.h"
#include "game/locations/name_match.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {

using names::Has;
using names::HasAny;
using names::StartsWith;

// Only hit boxes without the trigger flag take part in picking.
void Tappable(eng::Node* t) {
  if (auto* box = t->Get<eng::HitBox>()) box->trigger = false;
}

void HideElement(eng::Node* t) {
  if (auto* oc = t->Get<ObjectController>()) oc->Hide();
}

void HideTree(eng::Node* t) {
  if (auto* oc = t->Get<ObjectController>()) oc->HideAll();
}

void Colour(eng::Node* t, eng::Color c) {
  if (auto* oc = t->Get<ObjectController>()) oc->SetColor(c);
}

void TextColour(eng::Node* t, eng::Color c) {
  if (auto* text = t->Get<eng::TextMesh>()) text->color = c;
}

void SpriteColour(eng::Node* t, eng::Color c) {
  if (auto* sprite = t->Get<eng::Sprite>()) sprite->color = c;
}

void Chart(eng::Node* t, float x, float y) {
  if (auto* oc = t->Get<ObjectController>()) oc->AddChart(x, y);
}

eng::Color Scaled(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// A label that shows a fixed text as it is, at a fixed size.
void PlainLabel(eng::Node* t, const char* text) {
  auto* tc = t->Get<TextController>();
  if (tc) tc->noinit = true;
  auto* mesh = t->Get<eng::TextMesh>();
  if (!mesh) return;
  mesh->style.characterSize = 0.4f;
  mesh->color = {0, 0, 0, 1};
  mesh->text = text;
  if (auto* oc = t->Get<ObjectController>()) oc->resource = text;
}

void SetLayer(eng::Node* n, eng::Layer layer) {
  n->SetLayer(layer);
  for (std::size_t i = 0; i < n->ChildCount(); ++i) SetLayer(n->Child(i), layer);
}

// A copy of the overlay's fly swarm buzzing around t.
eng::Node* AddFlies(eng::Node* t, const std::string& name) {
  eng::Node* muhi = Utils::FindChild(Global::Effects, "Muhi");
  if (!muhi || !t->GetWorld()) return nullptr;
  eng::Node* swarm = t->GetWorld()->Instantiate(*muhi, t);
  swarm->SetName(name);
  SetLayer(swarm, t->GetLayer());
  swarm->localPosition = {0, 0, 0};
  swarm->SetActive(true);
  return swarm;
}

}  // namespace

void SceneController::Init() {
  // "level" is one past the last night once the story is finished; the menu
  // offers the nights that exist.
  lvl = std::min(pref::Level(), Global::nightmax);
  if (lvl >= 3) pref::StoreInt(pref::kSurvival, 1);
  int survival = eng::GlobalPrefs().GetInt(pref::kSurvival, 0);
  int survivalFirst = eng::GlobalPrefs().GetInt(pref::kSurvivalFirst, 0);
  int bearDeadFirst = eng::GlobalPrefs().GetInt(pref::kBearDeadFirst, 0);
  const std::string& s = GetNode()->Name();
  if (Has(s, "room")) inside = true;

  // Each rule has been applied to every node once these have started, since
  // a routine's first step runs inside Run.
  if (Global::CP)
    for (ObjectController* oc : Objects()) {
      eng::Node* t = oc->GetNode();
      Global::CP->Run(Init(t).Kind("Init"), t);
    }

  if (!Has(s, "day")) return;
  Global::currentProgress = lvl;
  if (lvl <= 1) {
    // Turning the menu changes the night, which needs a second night open.
    if (eng::Node* n = Utils::FindChild(GetNode(), "label_swipe")) n->SetActive(false);
    if (eng::Node* n = Utils::FindChild(GetNode(), "frame_swipe")) n->SetActive(false);
  }
  if (Global::currentFail == 3 && bearDeadFirst == 0) {
    labels::ShowInfo("hinthoney");
    pref::StoreInt(pref::kBearDeadFirst, 1);
  }
  // When both hints are due, this one replaces the first on the same panel.
  if (survival == 1 && survivalFirst == 0) {
    labels::ShowInfo("unsurv");
    pref::StoreInt(pref::kSurvivalFirst, 1);
  }
  SelectNight(0);
}

eng::Routine SceneController::Init(eng::Node* t) {
  const std::string s = GetNode()->Name();
  const std::string n = t->Name();
  bool survivalOpen = eng::GlobalPrefs().GetInt(pref::kSurvival, 0) == 1;
  auto flicker = [&](float speed, float br, float d) {
    Global::CP->Run(Doormotel(t, speed, br, d).Kind("Doormotel"), t);
  };
  auto run = [&](eng::Routine r) { Global::CP->Run(std::move(r), t); };

  // Outdoors and the forest: owls, crows and snow; indoors: creaks.
  if (((Has(s, "motel") && s != "motel_day") || Has(s, "prohod")) && Has(n, "ambience")) {
    run(Hoot(t).Kind("Hoot"));
    run(Fsnow(t).Kind("Fsnow"));
  }
  if (Has(s, "room") && !Has(s, "prohod") && Has(n, "ambience")) run(Skrip(t).Kind("Skrip"));

  // The bestiary and the letter scene: a monitor's screen and indicator.
  if (s == "screen_bestiary" || s == "scene_mail") {
    if (Has(n, "light_ind")) flicker(2, 1, 1);
    if (Has(n, "light_screen")) flicker(0.5f, 1.9f, 1);
  }
  if (s == "scene_mail") {
    if (Has(n, "textmail")) TextColour(t, Utils::ycol);
    if (Has(n, "textmon")) {
      t->SetActive(false);
      t->SetWorldPosition(t->WorldPosition() + eng::Vec3{0, 0.2f, 0});
    }
    if (HasAny(n, {"textdate", "textyear"})) t->SetActive(false);
    if (Has(n, "zamok")) HideElement(t);
    if (Has(n, "spine")) HideElement(t);
    if (Has(n, "ambience")) Tappable(t);
  }

  // The day menu: doors, arrows, and which modes are open.
  if (s == "motel_day") {
    if (n == "closed") t->SetActive(false);
    if (Has(n, "light_banka")) flicker(1, 1, 2);
    if (Has(n, "light_gir1")) flicker(1, 1, 4);
    if (HasAny(n, {"dver_play", "dver_shop", "dver_survival", "frame_survival", "frame_shop", "frame_play"}))
      Tappable(t);
    // The shop's door is the entrance of the bestiary; the separate bestiary
    // frame, label and lights go.
    if (Has(n, "label_shop"))
      if (auto* tc = t->Get<TextController>()) tc->Change("bestiary", true);
    if (HasAny(n, {"label_bestiary", "frame_bestiary", "light_extra56", "light_extra57"}))
      t->SetActive(false);
    if (HasAny(n, {"rot_left", "rot_right"})) Tappable(t);
    // Either the survival door with its frame and label, or a window in its place.
    if (survivalOpen && Has(n, "window5")) t->SetActive(false);
    if (!survivalOpen && HasAny(n, {"label_survival", "frame_survival", "dver_survival"}))
      t->SetActive(false);
  }

  if (s == "screen_bestiary") {
    if (Has(n, "bswipe")) Colour(t, Scaled(Utils::ycol, 0.8f));
    if (HasAny(n, {"binfo", "button"})) Colour(t, Utils::ycol);
    if (n == "label_bestclose") {
      Colour(t, {0.9f, 0, 0, 0.9f});
      Tappable(t);
    }
  }

  if (s == "screen_win" || s == "screen_failed") {
    if (Has(n, "ambience")) Tappable(t);
    if (Has(n, "label_failed")) Colour(t, {0.75f, 0, 0, 0.75f});
    if (Has(n, "label_win")) Colour(t, {1, 235.0f / 255, 4.0f / 255, 1});
    if (Has(n, "label_why")) {
      // The night director writes the reason as it is, untranslated.
      Colour(t, Utils::ycol);
      if (auto* tc = t->Get<TextController>()) tc->noinit = true;
      if (auto* mesh = t->Get<eng::TextMesh>()) mesh->style.characterSize = 0.4f;
    }
  }

  // Faulty neon and lamps of the yard, flies around some of them.
  if (s == "motel_left") {
    if (n == "light_title") flicker(1, 1, 4);
    if (n == "light_extra4") {
      flicker(0.25f, 1, 4);
      AddFlies(t, "muhi2");
    }
  }
  if (s == "motel_polyana" && (n == "light_extra23" || n == "light_extra2")) flicker(0.25f, 1.5f, 4);
  if (s == "motel_center") {
    if (n == "light_extra2") AddFlies(t, "muhi1");
    if (Has(n, "kryshka")) run(Urna(t).Kind("Urna"));
  }
  if (s == "motel_right") {
    if (Has(n, "light_or6")) flicker(0.25f, 1, 4);
    if (Has(n, "light_clu")) flicker(1, 1, 4);
    if (Has(n, "window55")) flicker(1, 1, 1);
  }
  if (StartsWith(s, "motel") && HasAny(n, {"door_motel", "rot_left", "rot_right"})) flicker(1, 1, 4);
  if (s == "room_toilet" && n == "light_lamp1") {
    if (eng::Node* swarm = AddFlies(t, std::string("muhi3") + n[1])) {
      swarm->localPosition = {0, 1.5f, 0};
      swarm->localScale = swarm->localScale * 1.25f;
    }
  }
  if (s == "room_club") {
    if (Has(n, "light_gir1")) flicker(1, 1, 4);
    if (Has(n, "light_lamp1")) flicker(2, 1, 1);
  }

  // Any scene: the hut, the train, hazards, appliances, doors and switches.
  if (n == "hizhina") HideTree(t);
  if (HasAny(n, {"light_parovoz", "svetparovoz"})) SpriteColour(t, {0, 0, 0, 0});
  if (Has(n, "cabinparovoz")) {
    SpriteColour(t, {0, 0, 0, 0});
    Chart(t, 0, -0.2f);
    run(Parovoz(t).Kind("Parovoz"));
  }
  if (Has(n, "timeup")) HideElement(t);
  if (Has(n, "shum")) {
    HideElement(t);
    Tappable(t);
    Chart(t, 0, 0);
    run(TVNoise(t).Kind("TVNoise"));
  }
  if (Has(n, "musor")) {
    HideElement(t);
    Tappable(t);
    run(Musor(t).Kind("Musor"));
  }
  if (Has(n, "lua")) HideElement(t);
  if (Has(n, "phone")) Tappable(t);
  if (n == "sky") run(Windowstorm(t).Kind("Windowstorm"));
  if (Has(n, "fbox")) Tappable(t);
  if (n == "fbox_open") HideTree(t);
  if (HasAny(n, {"light_title", "light_subtitle"})) flicker(1, 1, 4);
  if (Has(n, "evileyes")) run(Evileyes(t).Kind("Evileyes"));
  if (n == "clock") run(Clock(t).Kind("Clock"));
  if (n == "fbox") {
    Chart(t, 0, 0);
    run(Fbox(t).Kind("Fbox"));
  }
  struct Appliance {
    const char* word;
    float x, y;
    eng::Routine (SceneController::*routine)(eng::Node*);
    const char* kind;
  };
  static const Appliance kAppliances[] = {
      {"budilnik", -0.1f, 0.1f, &SceneController::Budilnik, "Budilnik"},
      {"holodilnik", 1, 0.1f, &SceneController::Holodilnik, "Holodilnik"},
      {"bachok", 0, 0, &SceneController::Bachok, "Bachok"},
      {"chaynik", 0, 0, &SceneController::Chaynik, "Chaynik"},
      {"kosilka", 0.5f, -0.5f, &SceneController::Kosilka, "Kosilka"},
  };
  for (const Appliance& a : kAppliances)
    if (Has(n, a.word)) {
      Tappable(t);
      Chart(t, a.x, a.y);
      run((this->*a.routine)(t).Kind(a.kind));
    }
  if (Has(n, "mboxtop")) Tappable(t);
  static const Appliance kToys[] = {
      {"musicbox", 0.2f, 0.2f, &SceneController::Musicbox, "Musicbox"},
      {"igrushki", 0, 0, &SceneController::Igrushki, "Igrushki"},
      {"trubka", 0, 0, &SceneController::Trubka, "Trubka"},
  };
  for (const Appliance& a : kToys)
    if (Has(n, a.word)) {
      Tappable(t);
      Chart(t, a.x, a.y);
      run((this->*a.routine)(t).Kind(a.kind));
    }
  if (Has(n, "luk")) {
    Tappable(t);
    run(Luk(t).Kind("Luk"));
  }
  if (Has(n, "door")) Tappable(t);
  if (Has(n, "cooler1")) run(Ventilator(t, 0).Kind("Ventilator"));
  if (Has(n, "cooler2")) run(Ventilator(t, 1).Kind("Ventilator"));
  if (Has(n, "switch")) {
    Tappable(t);
    // Off-variants start hidden, so every light starts on.
    if (Has(n, "off")) HideElement(t);
  }

  // Menu labels.
  if (Has(n, "label_bestiary")) Colour(t, {120.0f / 255, 1, 150.0f / 255, 1});
  if (Has(n, "label_swipe")) Colour(t, Scaled(Utils::ycol, 0.8f));
  if (HasAny(n, {"label_shop", "label_survival", "label_play"})) TextColour(t, Utils::ycol);
  if (Has(n, "label_daynum")) PlainLabel(t, "1");
  if (Has(n, "label_survnum")) PlainLabel(t, "X");

  co_await eng::NextFrame();
}

}  // namespace game
