// Samples the one pointer and tells a fling from a tap or a drag. Every
// movement the device reported is a sample with the device's own time of it,
// so a quick fling is judged the same however few frames it spans.
// Positions and movements are in viewport units of the screen (0..1).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/scene/component.h"

namespace game {

class GestureController : public eng::ComponentOf<GestureController> {
 public:
  static constexpr const char* kType = "GestureController";
  void Load(const eng::FieldReader& r) override;

  struct Sample {
    eng::Vec2 v;  // movement since the previous sample
    float t;      // dragtime when it was taken
  };

  float maxtime = 0.4f;
  int numsamples = 10;
  std::vector<Sample> samples;
  float dragtime = 0;  // seconds from the press to the latest movement or the release
  eng::Vec2 dragstartpos;
  eng::Vec2 dragdistance;

  // What the last Fling() took in. At most one gesture ends in a call: a press
  // that follows a release within the same frame waits for the next call.
  bool pressed = false;   // the pointer went down
  bool released = false;  // the pointer went up
  bool held = false;      // down after the call's movements, or pressed in it
  eng::Vec2 presspos;     // where the current (or just ended) gesture went down
  eng::Vec2 pos;          // where the pointer was at the latest movement taken in

  // Called once a frame with the frame's pointer events: the fling velocity in
  // thousandths of the screen per second, (0, 0) except in the call in which
  // a short gesture ends.
  eng::Vec2 Fling();
  eng::Vec2 CalcAverage() const;
  // The pointer on the interface camera's plane, in world units.
  eng::Vec3 GetPos() const;

 private:
  // Returns true once the event ended a gesture.
  bool Take(const eng::PointerEvent& e, eng::Vec2& fling);

  std::deque<eng::PointerEvent> pending_;
  double presstime_ = 0;
  bool down_ = false;
  std::uint64_t lastFrame_ = 0;
};

}  // namespace game
