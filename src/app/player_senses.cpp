#include "app/player_senses.h"

#include <cstdio>
#include <cstdlib>

#include "app/screen_points.h"

namespace app {

nlohmann::json Seen(const nlohmann::json& state, double time) {
  // Not seen: the night's timetable, the codes behind the map, the forest way,
  // the failure reason before it is shown, the routine count, and bears that
  // are hidden or elsewhere.
  static const char* const kSeen[] = {
      "loaded",   "scene", "back",      "clock",     "mode",       "night",      "honey",       "level",
      "date",     "ended", "nocontrol", "inflip",    "inblack",    "inmap",      "map",         "viewer",
      "phone_up", "dark",  "alarms",    "openrooms", "appliances", "phone_code", "phone_entry", "digits"};
  nlohmann::json out = nlohmann::json::object();
  for (const char* k : kSeen)
    if (state.contains(k)) out[k] = state[k];
  // The forest path drawn on the map, while the map is open.
  if (state.value("map", false) && state.contains("map_way")) out["map_way"] = state["map_way"];
  nlohmann::json bears = nlohmann::json::array();
  for (const auto& b : state.value("bears", nlohmann::json::array()))
    if (b.value("visible", false) && b.contains("scene") &&
        b["scene"] == state.value("scene", nlohmann::json()) &&
        b.value("back", false) == state.value("back", false))
      bears.push_back({{"kind", b.value("kind", "")}, {"visible", true}});
  out["bears"] = bears;
  out["time"] = time;
  return out;
}

bool Noticed(const std::string& ev) {
  return ev == "sound" || ev == "message" || ev == "scene" || ev == "end" || ev == "load" || ev == "camera";
}

std::optional<players::Point> ScreenEyes::Find(const std::string& name) const {
  eng::Vec2 vp;
  eng::Node* node = nullptr;
  if (auto err = PointOf(world_, name, vp, node); !err.empty()) {
    if (std::getenv("NW_PLAYER_DEBUG")) std::fprintf(stderr, "find %s: %s\n", name.c_str(), err.c_str());
    return std::nullopt;
  }
  if (eng::Node* hit = PickAt(world_, vp); hit != node) {
    if (std::getenv("NW_PLAYER_DEBUG"))
      std::fprintf(stderr, "find %s: hits %s\n", name.c_str(), hit ? hit->Name().c_str() : "nothing");
    return std::nullopt;
  }
  return players::Point{vp.x, vp.y};
}

}  // namespace app
