/*
 * Runs the in-game phone: its clock, its messages, the alarm code it shows and its slide in and
 * out of view. Start finds the labels and indicators below the phone's node and prepares them, and
 * Update refreshes the clock and the alarm light about once a second. Show and Hide prepare the
 * phone's contents and leave the motion to the Move routine, which Global::CP runs. A new message
 * is stored, shown and then raises the phone through Show, while FinishAlarm clears the entry,
 * lowers the phone and ends the current scene's alarm.
 */
#include "game/devices/cell_controller.h"

#include <algorithm>
#include <functional>

#include "engine/core/events.h"
#include "engine/core/random.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool ContainsAny(const std::string& s, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return Contains(s, p); });
}

// Visits n first and then everything below it, inactive nodes included, so fn may deactivate a
// node without hiding its children from the walk.
void ForEachBelow(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
  fn(n);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachBelow(*n.Child(i), fn);
}

// The first node whose name contains part decides: if it has no TextController the result is null,
// and the search does not go on.
TextController* LabelCon(eng::Node* below, std::string_view part) {
  eng::Node* n = Utils::FindChildCon(below, part);
  return n ? n->Get<TextController>() : nullptr;
}

TextController* Label(eng::Node* below, std::string_view name) {
  eng::Node* n = Utils::FindChild(below, name);
  return n ? n->Get<TextController>() : nullptr;
}

// Text the phone writes itself, shown as it is.
void Write(TextController* label, const std::string& text) {
  if (label) label->Change(text);
}

// The label keeps what the phone writes: its own start-up step must not
// translate it.
void Untranslated(eng::Node& n, float size) {
  if (auto* tc = n.Get<TextController>()) tc->noinit = true;
  if (auto* text = n.Get<eng::TextMesh>()) text->style.characterSize = size;
}

void SetTextColor(eng::Node& n, eng::Color c) {
  if (auto* text = n.Get<eng::TextMesh>()) text->color = c;
}

bool InScene(const char* name) {
  return Global::CC && Global::CC->CurrentScene && Global::CC->CurrentScene->GetNode()->Name() == name;
}

// The map's indicator of scene n ("ind_" followed by its name): it holds the
// code of the scene's alarm.
ObjectController* Indicator(const std::string& n) {
  // Before the map controller is registered, the map is looked up by name under Global::Effects.
  // If that fails too, the null passes through the next search and comes out as null.
  eng::Node* map = Global::Map ? Global::Map->GetNode() : Utils::FindChild(Global::Effects, "Map");
  eng::Node* ind = Utils::FindChildCon(map, "ind_" + n);
  return ind ? ind->Get<ObjectController>() : nullptr;
}

}  // namespace

void CellController::Load(const eng::FieldReader& r) { tcol = r.Col("tcol", tcol); }

std::unique_ptr<eng::Component> CellController::Clone() const {
  auto c = std::make_unique<CellController>(*this);
  // These point into the source's tree; Start finds the clone's own labels and indicators.
  c->msg = c->tm = c->med = c->ctm = c->ectm = nullptr;
  c->lightind = c->msgind = nullptr;
  return c;
}

void CellController::PlaceForScreen() {
  float aspect = Global::Camera ? Global::Camera->aspect : 16.0f / 9.0f;
  // Keeps the phone 2.5 units in from the right edge on any screen shape. With a height of 10 and
  // an aspect of 1.6, x is 8 - 2.5 = 5.5. Only x is set, since y belongs to Move.
  GetNode()->localPosition.x = Global::height * 0.5f * aspect - 2.5f;
}

void CellController::Start() {
  eng::Node* cell = GetNode();
  ectm = Label(cell, "label_cell_encode");
  ctm = Label(cell, "label_cell_code");
  Write(ctm, "1234");
  Write(ectm, "");
  rescode = "";

  // The lowered height that Move measures from, so it has to be taken before the first slide.
  starty = cell->localPosition.y;
  PlaceForScreen();

  // This general colouring must run before the second walk, which gives some of the same labels
  // colours of their own.
  ForEachBelow(*cell, [&](eng::Node& n) {
    bool dark = ContainsAny(n.Name(), {"cell_encode", "cell_code", "cell_enter", "cell_ctitle", "cell_map",
                                       "cell_time", "cell_no", "cell_yes"});
    SetTextColor(n, dark ? eng::Color{0, 0, 0, 1} : tcol);
  });

  ForEachBelow(*cell, [&](eng::Node& n) {
    auto* box = n.Get<eng::HitBox>();
    // Nothing below applies to a node without a hit box, whatever its name.
    if (!box) return;
    const std::string& name = n.Name();
    if (name == "light_ind") lightind = n.Get<ObjectController>();
    if (name == "msg") {
      msgind = n.Get<ObjectController>();
      box->trigger = false;
    }
    if (name == "med" || name == "label_cell_time" || name == "cell_tomenu" || name == "confirm_yes" ||
        name == "confirm_no" || name == "cell_hlpmd" || name == "mes_left" || name == "mes_right" ||
        name == "cell_body" || Contains(name, "cell_num") || Contains(name, "open_map"))
      box->trigger = false;
    if (name == "label_cell_mcount") {
      SetTextColor(n, {0, 0, 0, 1});
      Write(n.Get<TextController>(), "12");
    }
    if (name == "label_cell_encode") Untranslated(n, 0.25f);
    if (name == "label_cell_code") Untranslated(n, 0.4f);
    if (name == "label_tomenu") SetTextColor(n, Utils::ycol);
    if (name == "label_mes_left" || name == "label_mes_right") {
      Untranslated(n, 0.4f);
      Write(n.Get<TextController>(), name == "label_mes_left" ? "←" : "→");
      SetTextColor(n, {0, 0, 0, 1});
    }
    if (name == "confirm") n.SetActive(false);
  });

  msg = LabelCon(cell, "cell_message");
  // The message label must be found before this call, or the greeting would be stored without
  // being shown.
  AddMessage("1", true);
  tm = LabelCon(cell, "cell_time");
  med = LabelCon(cell, "cell_mcount");
  if (med) med->Change(std::to_string(eng::GlobalPrefs().GetInt(pref::kState, 0)), true);
}

void CellController::Update() {
  float dt = GetWorld().DeltaTime();
  // Time passes twice as fast in this scene: ten real seconds there move the clock by twenty.
  clock += dt * (InScene("room_izba") ? 2.0f : 1.0f);
  tt += dt;
  // The clock advances on every frame, but the rest of the work waits until more than a second has
  // gathered in tt.
  if (tt <= 1) return;

  bool alarms = SceneController::GetAlarms();
  // lflash records that the routine was started, so it is not started again each second. Without
  // Global::CP it stays false, and the start is tried again a second later.
  if (alarms && !lflash && lightind && Global::CP) {
    lflash = true;
    Global::CP->Run(SceneController::Flash(lightind->GetNode(), 0).Kind("Flash"), lightind);
  } else if (!alarms && lflash) {
    lflash = false;
    // The stop names both the kind and the owner, so a flashing message indicator, which uses the
    // same kind, keeps going. Show follows the stop, so that it has the last word on the light.
    if (Global::CP && lightind) Global::CP->Stop("Flash", lightind);
    if (lightind) lightind->Show();
  }
  // Holds the clock at its upper limit, so the time shown never goes past it.
  clock = std::min(clock, Global::timeFuckup);
  Write(tm, GameController::FloatToTime(clock));
  tt = 0;
}

// Slides the phone up for dir 1 and down for dir -1. A request for the place it is already in, or
// one made during a slide, is dropped and not queued.
eng::Routine CellController::Move(float dir) {
  if ((!top && dir == -1) || (top && dir == 1) || inmove) co_return;
  inmove = true;
  float t = 0;
  eng::Node* cell = GetNode();
  for (;;) {
    // t grows by 2 per second, so a slide takes half a second.
    t += 2 * GetWorld().DeltaTime();
    if (t > 1) {
      if (dir == 1) {
        top = true;
      } else {
        // The entry is cleared and the panels are hidden only once the phone is down, so they do
        // not vanish in view during the slide.
        Write(ectm, "");
        code = "";
        top = false;
        if (eng::Node* codes = Utils::FindChild(cell, "codes")) codes->SetActive(false);
        if (eng::Node* confirm = Utils::FindChild(cell, "confirm")) confirm->SetActive(false);
      }
      inmove = false;
      co_return;
    }
    float x = std::max(t, 0.0f);
    float s = 3 * x * x - 2 * x * x * x;
    // Computed from starty, not from the current height, so repeated slides do not drift. Halfway,
    // s is 0.5: going up gives starty + 3, and going down gives starty - 3 + 6, the same height.
    cell->localPosition.y = starty + 6 * dir * s + (dir == -1 ? 6.0f : 0.0f);
    co_await eng::NextFrame();
  }
}

// With scode set, the code panel is opened and filled for the current scene's alarm; without it,
// that panel is left as it is. This takes effect even when the phone is already up and Move
// returns at once.
void CellController::Show(bool scode) {
  eng::Node* cell = GetNode();
  if (scode) {
    if (eng::Node* codes = Utils::FindChild(cell, "codes")) codes->SetActive(true);
    SceneController* scene = Global::CC ? Global::CC->CurrentScene : nullptr;
    if (ObjectController* ind = scene ? Indicator(scene->GetNode()->Name()) : nullptr) {
      // The full code stays in rescode and only the label is masked: "4821" with p 2 shows as
      // "48?1". A p outside the code leaves every digit visible.
      rescode = ind->rescode;
      Write(ctm, rescode);
      // One digit is hidden, to be found in the scene.
      if (ind->p >= 0 && std::size_t(ind->p) < rescode.size())
        Write(ctm, Utils::ReplaceAtIndex(std::size_t(ind->p), '?', rescode));
    }
  }
  if (eng::Node* confirm = Utils::FindChild(cell, "confirm")) confirm->SetActive(false);
  if (Global::CP) Global::CP->Run(Move(1).Kind("Move"));
}

void CellController::Hide() {
  code = "";
  if (Global::CP) Global::CP->Run(Move(-1).Kind("Move"));
}

void CellController::AddMessage(const std::string& n, bool silent) {
  if (!silent && Global::Sound) Global::Sound->Play("cell");
  msgs.push_back(n);
  // A new message becomes the current one, even if the player was reading an older one.
  curmes = int(msgs.size()) - 1;
  ShowMessage();
  // The greeting, added silently at start-up, is where the phone begins.
  if (silent) return;
  eng::EmitEvent("message", {{"id", n}});
  // A flash still running on the indicator is left alone, so messages in quick succession do not
  // stack routines on it.
  if (msgind && Global::CP && !Global::CP->Get("Flash", msgind))
    Global::CP->Run(SceneController::Flash(msgind->GetNode(), 6).Kind("Flash"), msgind);
  if (Global::Cell) Global::Cell->Show(false);
}

void CellController::ShowMessage() {
  // The stored id is completed to a localisation key, so message "1" is looked up as "cell_msg1".
  if (msg && curmes >= 0 && std::size_t(curmes) < msgs.size())
    msg->Change("cell_msg" + msgs[std::size_t(curmes)], true);
}

void CellController::GenPath(int n, int h) {
  fmap = "";
  ftrack = "";
  // One letter per step: draws of 0.2, 0.7 and 0.4 give "fbf". An n of 0 or less leaves the path
  // empty.
  for (int i = 0; i < n; ++i) fmap += eng::GlobalRandom().Value() < 0.5f ? "f" : "b";
  // An empty path has no step the map could hide.
  if (fmap.empty()) {
    GameController::AuthoringFault("forest path: a path of no steps");
    h = 0;
  }
  // The map is updated last, when the new path is already in place.
  if (Global::Map) Global::Map->UpdateFm(h);
}

void CellController::FinishAlarm() {
  if (Global::Sound) Global::Sound->Play("camout");
  Write(ectm, "");
  code = "";
  Hide();
  SceneController* scene = Global::CC ? Global::CC->CurrentScene : nullptr;
  // Without a current scene the phone is still cleared and lowered; only the scene's part is left
  // out.
  if (!scene) return;
  const std::string name = scene->GetNode()->Name();
  SceneController::HideNums(name);
  if (SceneController::GetAlarm(name)) SceneController::UnSetAlarm(name);
}

void CellController::clickbutton() {
  // Played at a quarter of the sound volume and without single, so quick presses may overlap while
  // players are free.
  if (Global::Sound) Global::Sound->Play("beep", false, 0, 0, false, 0.25f);
}

}  // namespace game
