// The countdown disc on appliances and hatches: sixteen sector children
// "pie1" to "pie16" of 22.5 degrees each, vanishing one by one.
#pragma once

#include <array>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/components.h"

namespace game {

class PieChart : public eng::ComponentOf<PieChart> {
 public:
  static constexpr const char* kType = "PieChart";
  std::unique_ptr<eng::Component> Clone() const override;

  eng::Sprite* TSR = nullptr;  // the chart's own sprite, taken when first needed

  // t: the part of the time that has passed (0 full disc, 1 none).
  void SetTime(float t);

 private:
  void TakeSectors();
  std::array<eng::Sprite*, 16> sectors_{};
  bool taken_ = false;
};

}  // namespace game
