#include "players/walker.h"

#include <map>

namespace players {

namespace {

const std::map<std::string, Yard>& Doors() {
  static const std::map<std::string, Yard> doors = {
      {"room_1", {"motel_center", false}},   {"room_2", {"motel_center", false}},
      {"room_3", {"motel_center", true}},    {"room_4", {"motel_center", true}},
      {"room_guard", {"motel_left", false}}, {"room_storage", {"motel_left", false}},
      {"room_toilet", {"motel_left", true}}, {"room_club", {"motel_right", false}},
      {"room_barn", {"motel_right", false}}, {"room_prohod", {"motel_polyana", false}},
  };
  return doors;
}

}  // namespace

bool IsYard(const std::string& scene) { return scene.rfind("motel_", 0) == 0 && scene != "motel_day"; }

bool IsRoom(const std::string& scene) { return scene != "room_prohod" && Doors().count(scene) > 0; }

std::optional<Yard> YardOf(const std::string& room) {
  auto it = Doors().find(room);
  if (it == Doors().end()) return std::nullopt;
  return it->second;
}

std::string ExitOf(const std::string& room) {
  if (room == "toy_train") return "door_room_2";
  if (room == "room_izba") return "door_room_prohod";
  auto yard = YardOf(room);
  return yard ? "door_" + yard->scene : "";
}

std::string Walker::Scene() const {
  const auto& s = seen()["scene"];
  return s.is_string() ? s.get<std::string>() : "";
}

const nlohmann::json& Walker::Get(const char* key) const {
  static const nlohmann::json none;
  auto it = seen().find(key);
  return it == seen().end() ? none : *it;
}

bool Walker::HasAlarm(const std::string& room) const {
  for (const auto& a : Get("alarms"))
    if (a == room) return true;
  return false;
}

bool Walker::Heard(const std::string& sound, double minVolume) const {
  for (const auto& e : senses_->heard)
    if (e.value("ev", "") == "sound" && e.value("name", "") == sound && e.value("volume", 0.0) >= minVolume)
      return true;
  return false;
}

Act Walker::Turn() const { return Act::Fling({0.7f, 0.5f}, {0.2f, 0.5f}); }

std::optional<Act> Walker::TapIfSeen(const std::string& name) {
  if (auto p = Find(name)) return Act::Tap(*p, name);
  return std::nullopt;
}

std::optional<Act> Walker::Toward(const std::string& target, bool back) {
  const std::string here = Scene();
  if (here == target) {
    if (IsYard(here) && Back() != back) return Turn();
    return std::nullopt;
  }
  if (!IsYard(here)) {
    // Inside: the way out is on the front side, and a door takes no tap in the dark.
    if (here == "room_2" && target == "toy_train") {
      if (Back()) return Turn();
      if (auto a = TapIfSeen("door_toy_train")) return a;
      return Act::Wait(0.1);
    }
    if (here == "room_prohod") return InForest(target);
    if (here != "toy_train" && Back()) return Turn();
    if (Dark())
      if (auto a = TapIfSeen("switch_off_lamp")) return a;
    if (auto a = TapIfSeen(ExitOf(here))) return a;
    return Act::Wait(0.1);
  }
  // In a yard: the yard of the target, then its side, then its door.
  std::string room = target == "toy_train" ? "room_2" : target == "room_izba" ? "room_prohod" : target;
  Yard goal{target, back};
  if (auto y = YardOf(room)) goal = *y;
  if (here == goal.scene) {
    if (Back() != goal.back) return Turn();
    if (auto a = TapIfSeen("door_" + room)) return a;
    return Act::Wait(0.1);
  }
  // Every yard joins the centre: the wings on its front, the clearing on its back.
  std::string door = "door_motel_center";
  bool doorBack = here == "motel_polyana";
  if (here == "motel_center") {
    door = "door_" + goal.scene;
    doorBack = goal.scene == "motel_polyana";
  }
  if (here == "motel_left" || here == "motel_right") doorBack = Back();  // a door on either side
  if (Back() != doorBack) return Turn();
  if (auto a = TapIfSeen(door)) return a;
  return Turn();
}

Act Walker::Next(const Senses& senses) {
  senses_ = &senses;
  for (const auto& e : senses.heard)
    if (e.value("ev", "") == "sound") heardAt_[e.value("name", "")] = Now();
  for (const auto& e : senses.heard)
    if (e.value("ev", "") == "end") {
      ++ends_;
      if (e.value("result", "") == "win") ++wins_;
      if (e.value("result", "") == "win" && seen().value("mode", "") == "story" && Night_() >= 7)
        storyDone_ = true;
    }
  const std::string loaded = seen().value("loaded", "");
  const std::string scene = Scene();
  if (scene != screen_) {
    if (scene == "scene_mail") NewNight();
    screen_ = scene;
    screenSince_ = Now();
  }
  if (loaded != loaded_) {
    loaded_ = loaded;
    loadedAt_ = Now();
  }
  if (loaded == "Intro") {
    // The opening is left with a touch; the closing story is watched until
    // it asks for one (some 46 s).
    if (storyDone_ && Now() - loadedAt_ < 48) return Act::Wait(0.5);
    if (storyDone_) outroSeen_ = true;
    return Act::Tap({0.5f, 0.5f}, "");
  }
  if (scene.empty()) return Act::Wait(0.1);
  if (seen().value("inflip", false) || seen().value("inblack", false) || seen().value("nocontrol", false))
    return Act::Wait(0.05);
  if (scene == "motel_day") {
    // After the closing story, back at the menu: the story is played. A
    // survival day is played until it is won; a reckless game ends at its
    // first result.
    if (mode_ == "story" && outroSeen_) return Act::Done();
    if ((mode_ == "survival" && wins_ > 0) || (onceOnly_ && ends_ > 0)) return Act::Done();
    if (Now() - screenSince_ < 0.5) return Act::Wait(0.1);
    if (auto a = TapIfSeen(mode_ == "survival" ? "dver_survival" : "dver_play")) return *a;
    return Act::Wait(0.5);
  }
  if (scene == "scene_mail") {
    // The letter types itself; a tap goes on once enough of it shows.
    if (Now() - lastLetterTap_ < 1.5 || Now() - screenSince_ < 1) return Act::Wait(0.1);
    lastLetterTap_ = Now();
    if (auto a = TapIfSeen("ambience")) return *a;
    return Act::Wait(0.5);
  }
  if (scene == "screen_win" || scene == "screen_failed") {
    if (Now() - screenSince_ < 2) return Act::Wait(0.1);
    if (auto a = TapIfSeen("ambience")) return *a;
    return Act::Wait(0.5);
  }
  if (scene == "screen_bestiary") {
    if (auto a = TapIfSeen("label_bestclose")) return *a;
    return Act::Wait(0.5);
  }
  if (!WantsPhone() && seen().value("phone_up", false) && !seen()["phone_code"].is_string() &&
      Now() - phoneDownAt_ > 2) {
    phoneDownAt_ = Now();
    if (auto a = TapIfSeen("label_cell_time")) return *a;
  }
  return Night();
}

}  // namespace players
