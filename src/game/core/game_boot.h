// What the application needs from the game: its component types, its first
// scene, and the hooks that the headless driver's game commands call.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"

namespace game {

void RegisterComponents(eng::ComponentRegistry& registry);
// The application scenes: the intro (and outro) and the game.
inline constexpr const char* kIntroScene = "Intro";
inline constexpr const char* kLevelScene = "Level";
// The application scene opened at launch: the intro when the resource
// folder has one, otherwise the level.
std::string FirstScene();

// Game commands of the headless driver. Each returns "" on success or the
// reason for a script error.
struct ScriptHooks {
  virtual ~ScriptHooks() = default;
  virtual std::string Show(eng::World& world, const std::string& scene, bool back) = 0;
  virtual std::string Lights(eng::World& world, bool on) = 0;
  virtual std::string SetClock(eng::World& world, double seconds) = 0;
  virtual std::string Skip(eng::World& world) = 0;
  // A view turn, fade or phone slide runs, or input is switched off.
  virtual bool Busy(const eng::World& world) const = 0;
  // The fields of a `state` trace line.
  virtual nlohmann::json State(const eng::World& world) const = 0;
  // Only the named fields of the `state` line, each as the whole line has it
  // (a name the line has not is left out): a caller that reads a few fields
  // often does not pay for the rest.
  virtual nlohmann::json State(const eng::World& world, std::span<const std::string_view> names) const = 0;
  // The `bears` entries of the bears under the scene on screen (either side,
  // shown or not), in the order the `bears` field lists them.
  virtual nlohmann::json BearsHere(const eng::World& world) const = 0;
};
ScriptHooks& Hooks();

// A night is under way: the phone is out with its clock running and the night
// has not ended. The application then asks its platform to hold a pause
// (page hidden, focus lost) until the player taps to go on.
bool NightUnderWay(const eng::World& world);

}  // namespace game
