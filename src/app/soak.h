// Seeded random play for the headless driver's `soak` command: what a
// restless player does next (taps and holds on what is tappable, taps
// anywhere, flings), and the watch that tells a fault from play: input
// switched off or a turn or fade that never ends, taps that the game stops
// answering, progress in the preferences that goes back. The driver runs
// the actions and the frames; see docs/headless.md, "Soak".
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace app {

// Every active node that takes taps and where a touch hits it: the centre of
// its hit box, on the screen (through the lens), and the pick there finds it.
struct TapTarget {
  std::string name;
  eng::Vec2 viewport;
};
std::vector<TapTarget> TapTargets(eng::World& world);

struct SoakAction {
  enum Kind { kTap, kHold, kFling, kWait } kind = kWait;
  eng::Vec2 from, to;  // viewport points
  double seconds = 0;  // hold, fling or wait
  std::string target;  // the node aimed at, or "" for a point anywhere
};

// Chooses actions from its own generator, never the game's, so that a
// replay of the run (input only) meets the same game.
class SoakPlayer {
 public:
  explicit SoakPlayer(std::uint64_t seed) : rng_(seed) {}
  SoakAction Next(eng::World& world);

 private:
  eng::Random rng_;
  bool waited_ = false;
};

struct SoakFault {
  std::string kind;  // "stuck", "unanswered", "progress"
  std::string detail;
};

// Watches the game during a soak: Frame after every frame, Event for every
// trace event, Tapped as a tap or hold aimed at a node presses.
class SoakWatch {
 public:
  // Longer than any sequence that switches input off on purpose (the night's
  // time-up takes about 14 s).
  static constexpr double kStuckSeconds = 20;
  // Taps on tappable nodes while input is on are answered by whatever the
  // game shows or plays after them; this many in a row over kStuckSeconds
  // with no answer is a fault.
  static constexpr int kUnansweredTaps = 5;

  // Whether Frame looks at the state at this time (a few times a second).
  bool Looks(double time) const { return time >= nextLook_; }
  // `state`: the driver's state fields.
  void Frame(double time, const nlohmann::json& state);
  void Event(double time, const std::string& ev, const nlohmann::json& fields);
  void Tapped(double time, const std::string& node);
  // The faults found since the last call.
  std::vector<SoakFault> Take();
  // Distinct scenes shown (by the scene model) during the soak.
  const std::vector<std::string>& Scenes() const { return scenes_; }

 private:
  static nlohmann::json Fingerprint(const nlohmann::json& state);
  void Answered(double time);

  std::vector<SoakFault> faults_;
  std::vector<std::string> scenes_;
  double nextLook_ = 0;
  // When each input flag was last seen clear, and whether its fault was told.
  struct Flag {
    const char* name;
    double clearSince = -1;
    bool told = false;
  };
  Flag flags_[3] = {{"nocontrol"}, {"inflip"}, {"inblack"}};
  bool inputOff_ = false;
  nlohmann::json print_;
  // Taps not answered yet: when the first was made, their count and nodes.
  double pendingSince_ = -1;
  int pending_ = 0;
  std::vector<std::string> pendingNodes_;
  // Progress never goes back: the highest value of each key written.
  std::vector<std::pair<std::string, int>> progress_;
};

}  // namespace app
