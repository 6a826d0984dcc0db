// Samples the one pointer each frame and tells a fling from a tap or a drag.
// Positions and movements are in viewport units of the screen (0..1).
#pragma once

#include <vector>

#include "engine/core/math.h"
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
  float dragtime = 0;
  eng::Vec2 dragstartpos;
  eng::Vec2 dragdistance;

  // Called once a frame: the fling velocity in thousandths of the screen per
  // second, (0, 0) except in the frame in which a short gesture ends.
  eng::Vec2 Fling();
  eng::Vec2 CalcAverage() const;
  // The pointer on the interface camera's plane, in world units.
  eng::Vec3 GetPos() const;
};

}  // namespace game
