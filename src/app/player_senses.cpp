#include "app/player_senses.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/screen_points.h"

namespace app {

namespace {

// Not seen: the night's timetable, the codes behind the map, the forest way,
// the failure reason before it is shown, the routine count, and bears that
// are hidden or elsewhere.
constexpr std::string_view kSeen[] = {
    "loaded",   "scene", "back",      "clock",     "mode",       "night",      "honey",       "level",
    "date",     "ended", "nocontrol", "inflip",    "inblack",    "inmap",      "map",         "viewer",
    "phone_up", "dark",  "alarms",    "openrooms", "appliances", "phone_code", "phone_entry", "digits"};

// The bears of a `bears` list drawn on the side of the scene that is shown.
nlohmann::json Drawn(const nlohmann::json& bears, const nlohmann::json& scene, bool back) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& b : bears)
    if (b.value("visible", false) && b.contains("scene") && b["scene"] == scene &&
        b.value("back", false) == back)
      out.push_back({{"kind", b.value("kind", "")}, {"visible", true}});
  return out;
}

}  // namespace

nlohmann::json Seen(const nlohmann::json& state, double time) {
  nlohmann::json out = nlohmann::json::object();
  for (std::string_view k : kSeen)
    if (auto it = state.find(k); it != state.end()) out[std::string(k)] = *it;
  // The forest path drawn on the map, while the map is open.
  if (state.value("map", false) && state.contains("map_way")) out["map_way"] = state["map_way"];
  out["bears"] = Drawn(state.value("bears", nlohmann::json::array()), state.value("scene", nlohmann::json()),
                       state.value("back", false));
  out["time"] = time;
  return out;
}

nlohmann::json Seen(const game::ScriptHooks& hooks, const eng::World& world, double time) {
  nlohmann::json out = hooks.State(world, kSeen);
  if (out.value("map", false)) {
    constexpr std::string_view kWay[] = {"map_way"};
    out.update(hooks.State(world, kWay));
  }
  out["bears"] =
      Drawn(hooks.BearsHere(world), out.value("scene", nlohmann::json()), out.value("back", false));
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
