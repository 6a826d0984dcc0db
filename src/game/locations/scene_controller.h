// A scene: a location or screen of the level, with the sides "front" and
// "back" below it.
#pragma once

#include "engine/scene/component.h"

namespace game {

class SceneController : public eng::ComponentOf<SceneController> {
 public:
  static constexpr const char* kType = "SceneController";
  void Load(const eng::FieldReader& r) override;

  bool back = false;    // the back side is the one shown
  bool inside = false;  // an indoor scene
};

}  // namespace game
