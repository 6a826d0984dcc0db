// Players of the game for the headless driver. A player decides only from
// what a person at the screen could see and hear, and acts only with one
// finger: it is given the driver's state line cut down to what the screen
// shows, the sounds and messages of the moments since it last acted, and a
// way to ask where a thing it can see is on the screen. It answers with a
// touch: a tap, a hold, a fling, or waiting. This folder builds without the
// engine's or the game's headers, so a player cannot reach into the game.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace players {

// A point on the screen in fractions of its width and height, origin bottom left.
struct Point {
  float x = 0.5f, y = 0.5f;
};

struct Act {
  enum Kind { kWait, kTap, kHold, kFling, kDone };
  Kind kind = kWait;
  Point at;            // where the finger goes down
  Point to;            // a fling: where it leaves the screen
  double seconds = 0;  // a wait, or how long a hold keeps the finger down
  std::string aim;     // what the player meant to touch, for the trace

  static Act Wait(double s) { return {kWait, {}, {}, s, ""}; }
  static Act Tap(Point p, std::string aim) { return {kTap, p, p, 0, std::move(aim)}; }
  static Act Hold(Point p, double s, std::string aim) { return {kHold, p, p, s, std::move(aim)}; }
  static Act Fling(Point from, Point to) { return {kFling, from, to, 0.2, ""}; }
  static Act Done() { return {kDone, {}, {}, 0, ""}; }
};

// Where a thing that is on the screen can be touched: the centre of what a
// person sees of it. Nothing for a thing that is hidden, covered or off the
// screen.
class Eyes {
 public:
  virtual ~Eyes() = default;
  virtual std::optional<Point> Find(const std::string& name) const = 0;
};

struct Senses {
  nlohmann::json seen;                // the state line's fields a person can see (docs/players.md)
  std::vector<nlohmann::json> heard;  // trace lines since the last act: sounds, messages, scenes shown, ends
  const Eyes* eyes = nullptr;
};

class Player {
 public:
  virtual ~Player() = default;
  virtual Act Next(const Senses& senses) = 0;
};

// "careful", "careful:survival", "reckless", "reckless:bear", "reckless:forest";
// null with the reason in error for any other name.
std::unique_ptr<Player> MakePlayer(const std::string& name, std::string& error);

}  // namespace players
