// The timed events of a night, and the clock texts and chances they use.
//
// Each event record of a script is one Generator routine. It polls once a
// second; once the night clock has reached its time it draws a room (and a
// code kind or bear kind) afresh at every poll and acts as soon as the event
// can happen there. What cannot happen yet is tried again a second later,
// never dropped.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/bears/bear_controller.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool Holds(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The scene an event names; a name the level does not hold is the script's
// fault, and the event keeps polling (it can never happen).
SceneController* EventScene(const std::string& where) {
  SceneController* sc = SceneController::Find(where);
  if (!sc) GameController::AuthoringFault("night event: no scene named \"" + where + "\"");
  return sc;
}

// The map's indicator of the scene: it holds the code of the scene's alarm.
ObjectController* Indicator(const std::string& scene) {
  eng::Node* map = Global::Map ? Global::Map->GetNode() : Utils::FindChild(Global::Effects, "Map");
  eng::Node* ind = Utils::FindChildCon(map, "ind_" + scene);
  return ind ? ind->Get<ObjectController>() : nullptr;
}

// The first node below the scene whose name contains word is a bear that
// shows itself.
bool VisibleBear(SceneController* sc, const std::string& word) {
  eng::Node* n = Utils::FindChildCon(sc->GetNode(), word);
  BearController* bear = n ? n->Get<BearController>() : nullptr;
  return bear && bear->IsVisible();
}

void RaiseAlarm(const std::string& where, const std::string& how) {
  SceneController::SetAlarm(where);
  SceneController::GenCode(where, how.empty() ? "nocode" : how);
}

// Presses one of the room's visible switches, if it shows any.
void PressSwitch(SceneController& room) {
  std::vector<ObjectController*> switches;
  for (ObjectController* oc : room.Objects())
    if (Contains(oc->GetNode()->Name(), "switch") && oc->IsVisible()) switches.push_back(oc);
  if (switches.empty()) return;
  ObjectController* pick = switches[std::size_t(eng::GlobalRandom().Range(0, int(switches.size())))];
  room.Switcher(pick->GetNode());
}

// Rings the room's telephone unless it rings already; false when it cannot.
// The room's first telephone starts ringing; false when it has none or it
// rings already.
bool Ring(SceneController& room) {
  eng::Node* node = Utils::FindChildCon(room.GetNode(), "trubka");
  return node && SceneController::Ring(node);
}

void SendMessage(const std::string& key) {
  if (!Global::Cell) return;
  Global::Cell->AddMessage(key, false);
  Global::Cell->Show(false);
}

}  // namespace

void GameController::AuthoringFault(const std::string& line) {
  static std::set<std::string> reported;
  if (reported.insert(line).second) eng::Log(line);
}

eng::Routine GameController::Generator(float time, std::vector<std::string> who,
                                       std::vector<std::string> rooms, std::vector<std::string> hows,
                                       int slot) {
  const std::string kind = who.empty() ? std::string() : who.front();
  auto happened = [this, slot] {
    if (slot >= 0 && std::size_t(slot) < schedule.size()) schedule[std::size_t(slot)].happened = true;
  };
  if (kind.empty()) AuthoringFault("night event: a record names no event kind");
  for (;;) {
    if (ended) co_return;
    co_await eng::Seconds(1);
    // The night may have ended during the wait; nothing more happens in it.
    if (ended) co_return;
    if (!Global::Cell || Global::Cell->clock < time) continue;
    const std::string where = ListChance(rooms);
    const std::string how = hows.empty() ? std::string() : ListChance(hows);

    if (kind == "switch") {
      // Presses on every second until the night ends: the lights flicker.
      if (SceneController* room = EventScene(where)) {
        PressSwitch(*room);
        happened();
      }
      continue;
    }

    if (kind == "message") {
      if (rooms.empty()) {
        AuthoringFault("night event: a message without its key");
        co_return;
      }
      const std::string& key = rooms.front();
      if (hows.empty()) {
        SendMessage(key);
        happened();
        co_return;
      }
      if (!HintMet(how)) continue;
      // The first sight of a bear is told once it has had a moment on stage,
      // unless the night has ended meanwhile: no phone rings on a result screen.
      happened();
      if (Contains(how, "bear")) {
        co_await eng::Seconds(2);
        if (ended) co_return;
      }
      SendMessage(key);
      co_return;
    }

    SceneController* room = EventScene(where);
    if (!room) continue;

    if (kind == "call") {
      if (!Ring(*room)) continue;
      happened();
      co_return;
    }

    if (kind == "alarm") {
      if (SceneController::GetAlarm(where) || room->CheckDark()) continue;
      RaiseAlarm(where, how);
      happened();
      co_return;
    }

    if (Contains(kind, "bear")) {
      const std::string bear = ListChance(who);
      if (CheckBear(bear) || SceneController::GetAlarm(where) || CheckThisThere("bear", where) ||
          room->CheckDark())
        continue;
      const std::string what = WhatChance(where);
      eng::Node* templ = Utils::FindChild(Global::Bears, bear);
      if (BearController* bc = templ ? templ->Get<BearController>() : nullptr)
        bc->Add(room, BearSize(bear), what, "seq");
      else
        AuthoringFault("night event: no bear template named \"" + bear + "\"");
      RaiseAlarm(where, how);
      happened();
      co_return;
    }
    // An unknown kind never happens; it polls until the night ends.
    AuthoringFault("night event: unknown event kind \"" + kind + "\"");
  }
}

bool GameController::HintMet(const std::string& how) {
  SceneController* c = Global::CC ? Global::CC->CurrentScene : nullptr;
  if (how == "ifmap") return Global::Map && Global::Map->GetNode()->ActiveInHierarchy();
  if (how == "ifgj") {
    for (SceneController* s : Global::Scenes)
      if (Utils::FindChildCon(s->GetNode(), "bear")) return false;
    return true;
  }
  if (!c) return false;
  const std::string& name = c->GetNode()->Name();
  auto fixable = [&] { return SceneController::GetAlarm(name) && !c->CheckDark() && c->back; };
  if (how == "iffix") return fixable();
  if (how == "ifcode" || how == "ifcodehidden") {
    if (!fixable()) return false;
    ObjectController* ind = Indicator(name);
    return ind && ind->rescode != "0000" && (how == "ifcode" || ind->p >= 0);
  }
  if (how == "ifrun") {
    if (!VisibleBear(c, "bear")) return false;
    ifs.push_back("ifrun");
    return true;
  }
  if (how == "ifhide") return Holds(ifs, "ifrun") && Contains(name, "room") && !Contains(name, "club");
  if (how == "ifpath") return Contains(name, "prohod");
  if (how == "iftrain") return Contains(name, "train");
  if (Contains(how, "bear")) {
    if (!VisibleBear(c, how)) return false;
    ifs.push_back(how);
    return true;
  }
  return false;
}

std::string GameController::FloatToTime(float t) {
  // One second of clock time is one minute of the night: 75 s shows as 1:15.
  // Whole seconds first: (t / 60) * 60 in floating point falls just short of
  // some whole values (63 in single precision shows as 1:02).
  long whole = long(std::floor(std::fabs(double(t))));
  long m = whole / 60;
  long s = whole % 60;
  return std::to_string(m) + ":" + (s <= 9 ? "0" : "") + std::to_string(s);
}

float GameController::GetSeconds(const std::string& time) {
  auto number = [&](std::string_view part, long& out) {
    const char* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, out);
    return ec == std::errc() && ptr == end;
  };
  std::size_t colon = time.find(':');
  long m = 0;
  long s = 0;
  std::string_view text(time);
  bool ok =
      colon != std::string::npos && number(text.substr(0, colon), m) && number(text.substr(colon + 1), s);
  if (!ok) {
    AuthoringFault("night script: \"" + time + "\" is no m:ss time");
    return 0;
  }
  return float(double(m) * 60 + double(s));
}

float GameController::TimeChance(const std::string& time1, const std::string& time2) {
  float a = GetSeconds(time1);
  float b = time2.empty() ? a : GetSeconds(time2);
  // Drawn for an exact time as well, so every record takes one value.
  float r = eng::GlobalRandom().Value();
  return a + r * (b - a);
}

std::string GameController::ListChance(const std::vector<std::string>& lst) {
  if (lst.empty()) {
    AuthoringFault("night event: a choice from an empty list");
    return "";
  }
  return lst[std::size_t(eng::GlobalRandom().Range(0, int(lst.size())))];
}

std::string GameController::WhatChance(const std::string& room) {
  static constexpr const char* kSpots[] = {"chair", "bed", "table", "shkaf", "unitaz", "kadka", "stiralka"};
  SceneController* sc = SceneController::Find(room);
  if (!sc) return "nothing";
  std::vector<std::string> spots;
  for (ObjectController* oc : sc->Objects()) {
    const std::string& name = oc->GetNode()->Name();
    if (Contains(name, "shadow") || Contains(name, "light")) continue;
    if (std::any_of(std::begin(kSpots), std::end(kSpots), [&](const char* w) { return Contains(name, w); }))
      spots.push_back(name);
  }
  if (spots.empty()) return "nothing";
  // The range leaves out the last spot found (with one spot, it is that one).
  return spots[std::size_t(eng::GlobalRandom().Range(0, int(spots.size()) - 1))];
}

bool GameController::CheckThisThere(const std::string& name, const std::string& room) {
  SceneController* sc = EventScene(room);
  return sc && Utils::FindChildCon(sc->GetNode(), name);
}

bool GameController::CheckBear(const std::string& bear) {
  for (SceneController* s : Global::Scenes)
    if (Utils::FindChild(s->GetNode(), bear)) return true;
  return false;
}

eng::Vec3 GameController::BearSize(const std::string& name) {
  float s = 0.4f;
  if (Contains(name, "sister"))
    s = 0.35f;
  else if (Contains(name, "lumber"))
    s = 0.55f;
  else if (Contains(name, "skeleton"))
    s = 0.4f;
  else if (Contains(name, "uncle"))
    s = 0.45f;
  else if (Contains(name, "mask"))
    s = 0.5f;
  return {s, s, s};
}

}  // namespace game
