// The flashlight overlay: darkness over the whole screen except a circle that
// follows the pointer. The light sprite "flashpos" holds the circle; four black
// bands cover what it does not.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class Flashlight : public eng::ComponentOf<Flashlight> {
 public:
  static constexpr const char* kType = "Flashlight";
  void Load(const eng::FieldReader& r) override;
  void Start() override;
  void LateUpdate() override;
  std::unique_ptr<eng::Component> Clone() const override;

  eng::Node* f = nullptr;
  float sw = 0;  // visible width in world units
  float sh = 0;  // visible height
  eng::Node* bleft = nullptr;
  eng::Node* bright = nullptr;
  eng::Node* btop = nullptr;
  eng::Node* bbottom = nullptr;
  float sz = 10.24f;  // the light sprite's side in world units

  // Places the light and the bands for a pointer at world point (x, y).
  void Place(float x, float y);

 private:
  float Aspect() const;
};

}  // namespace game
