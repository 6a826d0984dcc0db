// The world camera's controller. Its start-up step is the level start, which
// must run before every other start-up step of the level.
#pragma once

#include "engine/scene/component.h"

namespace game {

class SceneController;

class CameraController : public eng::ComponentOf<CameraController> {
 public:
  static constexpr const char* kType = "CameraController";
  void Start() override;
  int StartOrder() const override { return -1000; }

  bool inflip = false;     // a view turn runs
  bool inblack = false;    // a fade to black runs
  bool inmap = false;      // the map or the camera viewer is open
  bool nocontrol = false;  // taps and flings are ignored
  SceneController* CurrentScene = nullptr;
};

}  // namespace game
