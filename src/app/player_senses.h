// What a player of the headless driver is given to decide from: the state
// line cut down to what a person at the screen sees, the trace lines a
// person would notice (sounds heard, messages, scenes shown, results), and
// eyes that find a thing on the screen only while it is there to be touched.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/world.h"
#include "game/core/game_boot.h"
#include "players/player.h"

namespace app {

// The state line's fields a person can see (docs/players.md lists them);
// `time` is the person's own sense of time (game seconds since launch).
nlohmann::json Seen(const nlohmann::json& state, double time);
// The same, built from the game without the fields no one sees: what
// Seen(hooks.State(world), time) gives.
nlohmann::json Seen(const game::ScriptHooks& hooks, const eng::World& world, double time);
// Whether a trace line of this kind is something a person notices.
bool Noticed(const std::string& ev);

class ScreenEyes : public players::Eyes {
 public:
  explicit ScreenEyes(eng::World& world) : world_(world) {}
  std::optional<players::Point> Find(const std::string& name) const override;

 private:
  eng::World& world_;
};

}  // namespace app
