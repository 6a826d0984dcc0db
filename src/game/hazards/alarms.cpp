// Alarms of rooms: the state lives in routines running on the rooms' map
// indicators, so raising, testing and clearing go through the routine pool.
// A raised alarm puts the room's lamps out, throws sparks from its wires,
// swings its hatch open and makes its alarm light, its map indicator and the
// lock lamps of its doors in every scene blink. The hatch held shut clears it
// or opens the phone's code pad; garbage hides the digit the code pad leaves
// out.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/particles.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, std::string_view part) { return s.rfind(part, 0) == 0; }

ObjectController* Oc(eng::Node* t) { return t ? t->Get<ObjectController>() : nullptr; }

// The map's indicator of scene n, "ind_" followed by the scene's name.
eng::Node* Indicator(const std::string& n) {
  eng::Node* map = Global::Map ? Global::Map->GetNode() : Utils::FindChild(Global::Effects, "Map");
  return map ? Utils::FindChildCon(map, "ind_" + n) : nullptr;
}

// Every scene object of scene n, inactive ones included; none when there is
// no such scene.
std::vector<ObjectController*> ObjectsOf(const std::string& n) {
  SceneController* sc = SceneController::Find(n);
  return sc ? sc->Objects() : std::vector<ObjectController*>{};
}

// A routine owned by a node that may be missing: no owner would name
// another routine altogether.
void Run(eng::Routine r, eng::Node* owner) {
  if (owner && Global::CP) Global::CP->Run(std::move(r), owner);
}
void Stop(const char* name, eng::Node* owner) {
  if (owner && Global::CP) Global::CP->Stop(name, owner);
}
bool Running(const char* name, eng::Node* owner) {
  return owner && Global::CP && Global::CP->Get(name, owner);
}

void Destroy(eng::Node* n) {
  if (n && n->GetWorld()) n->GetWorld()->Destroy(n);
}

void PlaySingle(const char* name) {
  if (Global::Sound) Global::Sound->Play(name, false, 0, 0, true, 1);
}

// Sounds a source whose loudness was reported during the last frame: loud
// when one of its sources is on screen, faint otherwise.
void Sounding(const char* name, float loudness) {
  if (loudness <= 0 || !Global::Sound || Global::Sound->IsPlaying(name)) return;
  Global::Sound->Play(name, false, 0, 0, true, loudness >= 10 ? 1.0f : 0.1f);
}

// A fault of the scene data, told once per room and fault.
void AuthoringFault(const std::string& n, const std::string& what) {
  static std::set<std::string> told;
  if (told.insert(n + ": " + what).second) eng::Log("alarm in " + n + ": " + what);
}

// A hatch is open while it is turned clockwise (a negative angle).
bool Open(const eng::Node* t) { return t->localRotation.z < 0; }

eng::Node* ChartOf(ObjectController* oc) {
  eng::Node* side = oc->GetBackParent();
  return side ? Utils::FindChild(side, "chart_" + oc->GetNode()->Name()) : nullptr;
}

void SetChart(eng::Node* chart, float t) {
  if (auto* pie = chart ? chart->Get<PieChart>() : nullptr) pie->SetTime(t);
}

float FrameTime(const eng::Node* t) { return t->GetWorld() ? t->GetWorld()->DeltaTime() : 0; }

}  // namespace

void SceneController::SetAlarm(const std::string& n) {
  PlaySingle("electro");
  if (Global::CP) Global::CP->Run(ISetAlarm(n).Kind("ISetAlarm"));
}

eng::Routine SceneController::ISetAlarm(std::string n) {
  SceneController* sc = Find(n);
  eng::Node* ind = Indicator(n);
  // A room holds one alarm at a time: raised twice, a single clearing would
  // leave it raised for good.
  if (!sc || !ind || GetAlarm(n)) co_return;
  eng::Node* scene = sc->GetNode();
  eng::Node* lua = Utils::FindChildCon(scene, "light_lua");
  Run(Flash(ind, 0).Kind("Flash"), ind);
  eng::EmitEvent("alarm", {{"room", n}, {"on", true}});
  Run(FlashAlarm(lua).Kind("FlashAlarm"), lua);

  eng::Node* electro = Utils::FindChild(Global::Effects, "Electro");
  for (ObjectController* o : sc->Objects()) {
    eng::Node* node = o->GetNode();
    const std::string& name = node->Name();
    if (Contains(name, "light_lamp")) {
      o->Hide();
    } else if (Contains(name, "luk")) {
      o->RotateLocal({0.1f, 0.1f}, -100, false);
    } else if (Contains(name, "prov") && electro && node->GetWorld()) {
      eng::Node* sparks = node->GetWorld()->Instantiate(*electro, node);
      sparks->SetName("electro_" + n);
      sparks->SetActive(true);
      sparks->localPosition = {0, 0, 0};
      auto* sprite = node->Get<eng::Sprite>();
      if (auto* particles = sparks->Get<eng::Particles>())
        particles->order = (sprite ? sprite->order : 0) + 1;
    }
  }
  for (SceneController* s : Global::Scenes)
    if (eng::Node* lock = Utils::FindChildCon(s->GetNode(), "lock_" + n))
      Run(Flash(lock, 0).Kind("Flash"), lock);

  // The flashlight comes on once the player stands in the room, with no fade
  // or map in the way.
  co_await eng::Until([sc] {
    CameraController* cc = Global::CC;
    return cc && cc->CurrentScene == sc && !cc->inblack && !cc->inmap;
  });
  if (Global::Flashlight) Global::Flashlight->SetActive(true);
  co_await eng::NextFrame();
}

void SceneController::UnSetAlarm(const std::string& n) {
  SceneController* sc = Find(n);
  eng::Node* ind = Indicator(n);
  eng::Node* lua = sc ? Utils::FindChildCon(sc->GetNode(), "light_lua") : nullptr;
  const bool was = GetAlarm(n);
  Stop("Flash", ind);
  Stop("FlashAlarm", lua);
  if (was && !GetAlarm(n)) eng::EmitEvent("alarm", {{"room", n}, {"on", false}});
  if (ObjectController* o = Oc(lua)) o->Hide();
  if (ObjectController* o = Oc(ind)) o->Hide();
  if (sc) {
    for (ObjectController* o : sc->Objects()) {
      eng::Node* node = o->GetNode();
      if (Contains(node->Name(), "light_lamp")) o->Show();
      if (Contains(node->Name(), "prov")) Destroy(Utils::FindChildCon(node, "electro"));
    }
  }
  for (SceneController* s : Global::Scenes) {
    eng::Node* lock = Utils::FindChildCon(s->GetNode(), "lock_" + n);
    if (!lock) continue;
    Stop("Flash", lock);
    if (ObjectController* o = Oc(lock)) o->Show();
  }
  UnSetMusor(n);
  if (Global::Flashlight) Global::Flashlight->SetActive(false);
}

bool SceneController::GetAlarm(const std::string& n) {
  eng::Node* ind = Indicator(n);
  return ind && Global::CP && !Global::CP->GetContains("", ind).empty();
}

std::vector<std::string> SceneController::RaisedAlarms() {
  std::vector<std::string> out;
  eng::Node* map = Global::Map ? Global::Map->GetNode() : Utils::FindChild(Global::Effects, "Map");
  if (!map || !Global::CP) return out;
  // Every indicator's name holds "ind_": those nodes alone, in the order a
  // search down the map meets them, are what Indicator can find.
  std::vector<eng::Node*> inds;
  auto gather = [&inds](auto& self, eng::Node* n) -> void {
    if (Contains(n->Name(), "ind_")) inds.push_back(n);
    for (std::size_t i = 0; i < n->ChildCount(); ++i) self(self, n->Child(i));
  };
  gather(gather, map);
  for (SceneController* s : Global::Scenes) {
    const std::string& n = s->GetNode()->Name();
    const std::string part = "ind_" + n;
    auto ind =
        std::find_if(inds.begin(), inds.end(), [&](eng::Node* i) { return Contains(i->Name(), part); });
    if (ind != inds.end() && !Global::CP->GetContains("", *ind).empty()) out.push_back(n);
  }
  return out;
}

bool SceneController::GetAlarms() {
  for (SceneController* s : Global::Scenes)
    if (GetAlarm(s->GetNode()->Name())) return true;
  return false;
}

void SceneController::GenCode(const std::string& n, const std::string& tp) {
  ObjectController* ind = Oc(Indicator(n));
  if (!ind) {
    AuthoringFault(n, "no map indicator to hold its code");
    return;
  }
  eng::Random& rnd = eng::GlobalRandom();
  ind->p = -1;
  if (tp == "code" || tp == "number" || tp == "musor") {
    ind->rescode.clear();
    for (int i = 0; i < 4; ++i) ind->rescode += char('0' + rnd.Range(1, 9));
  }
  if (tp == "nocode") ind->rescode = "0000";
  if (tp != "number" && tp != "musor") return;

  ind->p = rnd.Range(0, 3);
  std::vector<ObjectController*> labels;
  for (ObjectController* o : ObjectsOf(n)) {
    if (!StartsWith(o->GetNode()->Name(), "label_num")) continue;
    if (auto* text = o->GetNode()->Get<eng::TextMesh>()) text->text = "";
    labels.push_back(o);
  }
  if (labels.empty()) {
    // With nowhere to show the hidden digit, the phone shows the whole code.
    AuthoringFault(n, "no \"label_num\" label for the hidden digit");
    ind->p = -1;
  } else {
    eng::Node* label = labels[std::size_t(rnd.Range(0, int(labels.size())))]->GetNode();
    const std::string digit(1, ind->rescode[std::size_t(ind->p)]);
    if (auto* tc = label->Get<TextController>())
      tc->Change(digit, false, -1);
    else if (auto* text = label->Get<eng::TextMesh>())
      text->text = digit;
    if (auto* text = label->Get<eng::TextMesh>()) text->color = {1, 0, 0, 1};
    label->SetLocalEuler({0, 0, rnd.Range(-20.0f, 20.0f)});
  }
  if (tp == "musor") SetMusor(n);
}

void SceneController::HideNums(const std::string& n) {
  for (ObjectController* o : ObjectsOf(n)) {
    eng::Node* node = o->GetNode();
    if (!StartsWith(node->Name(), "label_num")) continue;
    if (auto* tc = node->Get<TextController>())
      tc->Change("", false, -1);
    else if (auto* text = node->Get<eng::TextMesh>())
      text->text = "";
  }
}

void SceneController::SetMusor(const std::string& n) {
  for (ObjectController* o : ObjectsOf(n)) {
    if (!Contains(o->GetNode()->Name(), "musor")) continue;
    o->Show();
    eng::Node* lua = Utils::FindChildCon(o->GetNode(), "lua");
    Run(Flash(lua, 0).Kind("Flash"), lua);
  }
}

void SceneController::UnSetMusor(const std::string& n) {
  for (ObjectController* o : ObjectsOf(n)) {
    if (!Contains(o->GetNode()->Name(), "musor")) continue;
    eng::Node* lua = Utils::FindChildCon(o->GetNode(), "lua");
    Stop("Flash", lua);
    o->Hide();
    if (ObjectController* l = Oc(lua)) l->Hide();
  }
}

void SceneController::AlarmCall() {
  Sounding("alarm", alarmV);
  Sounding("phone", phoneV);
  phoneV = 0;
  alarmV = 0;
}

bool SceneController::GetFuckup() {
  bool failed = false;
  for (SceneController* s : Global::Scenes)
    if (GetAlarm(s->GetNode()->Name())) {
      Global::currentFail = 1;
      failed = true;
      break;
    }
  // Away in the forest at 6:00 loses the night, alarm or not.
  SceneController* current = Global::CC ? Global::CC->CurrentScene : nullptr;
  if (current &&
      (Contains(current->GetNode()->Name(), "prohod") || Contains(current->GetNode()->Name(), "izba"))) {
    Global::currentFail = 4;
    return true;
  }
  return failed;
}

eng::Routine SceneController::FlashAlarm(eng::Node* t) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  // Several lights do not blink in step.
  co_await eng::Seconds(eng::GlobalRandom().Value() * 0.5);
  float tt = 0;
  co_await eng::NextFrame();
  for (;;) {
    tt += FrameTime(t);
    alarmV += oc->OnScene() ? 10.0f : 0.1f;
    if (oc->ReallyVisible() && tt > 0.25f) {
      if (oc->IsVisible())
        oc->Hide();
      else
        oc->Show();
      tt = 0;
    }
    co_await eng::NextFrame();
  }
}

eng::Routine SceneController::Luk(eng::Node* t) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  eng::Node* hl = Utils::FindChildCon(t, "lua");
  for (;;) {
    if (oc->ReallyVisible() && Running("FlashAlarm", hl) && Open(t)) {
      eng::Node* chart = ChartOf(oc);
      if (oc->drag) {
        // Held, the hatch swings shut at 50 degrees a second.
        oc->RotateLocal({0.1f, 0.1f}, FrameTime(t) * 50, true);
        PlaySingle("fix");
        if (!Open(t)) {
          oc->RotateLocal({0.1f, 0.1f}, 0, false);
          SceneController* current = Global::CC ? Global::CC->CurrentScene : nullptr;
          ObjectController* ind = current ? Oc(Indicator(current->GetNode()->Name())) : nullptr;
          if (ind && Global::Cell) {
            if (ind->rescode == "0000")
              Global::Cell->FinishAlarm();
            else
              Global::Cell->Show(true);
          }
        }
        if (!chart)
          oc->AddChart(0.4f, 1.1f);
        else
          SetChart(chart, (360 - t->LocalEuler().z) / -100 + 1);
      } else {
        // Let go, it falls open again.
        Destroy(chart);
        oc->RotateLocal({0.1f, 0.1f}, -100, false);
      }
    }
    co_await eng::NextFrame();
  }
}

eng::Routine SceneController::Musor(eng::Node* t) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  eng::Node* hl = Utils::FindChildCon(t, "lua");
  float o = 0;
  for (;;) {
    if (oc->ReallyVisible() && Running("Flash", hl)) {
      eng::Node* chart = ChartOf(oc);
      if (oc->drag) {
        // One second of holding without a break takes the garbage away.
        o += FrameTime(t);
        oc->RotateLocal({0.5f, 0.5f}, std::sin(o * 10) * 5, false);
        PlaySingle("clean");
        if (o >= 1) {
          Stop("Flash", hl);
          oc->Hide();
          if (ObjectController* l = Oc(hl)) l->Hide();
        }
        if (!chart)
          oc->AddChart(0.5f, 0.25f);
        else
          SetChart(chart, o);
      } else {
        oc->RotateLocal({0.5f, 0.1f}, 0, false);
        Destroy(chart);
        o = 0;
      }
    }
    co_await eng::NextFrame();
  }
}

}  // namespace game
