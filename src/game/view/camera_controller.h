// The world camera's controller: the level start, the one pointer's per-frame
// handling (tap, fling, hold and who receives them), and the view's
// transitions: turning a scene, fading through black, fitting the cameras to
// the screen, lightning. Its flags block input, bears, alarms and the end of
// the night while a transition runs.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class SceneController;

class CameraController : public eng::ComponentOf<CameraController> {
 public:
  static constexpr const char* kType = "CameraController";
  void Load(const eng::FieldReader& r) override;
  // The level start, which must run before every other start-up step.
  void Start() override;
  int StartOrder() const override { return -1000; }
  void Update() override;

  bool inflip = false;     // a view turn runs
  bool inmap = false;      // the map or the camera viewer is open (recomputed each frame)
  float fvel = 200;        // fling threshold, thousandths of the screen per second
  bool inblack = false;    // a fade through black runs
  bool nocontrol = false;  // input is off: the pointer is not even sampled
  SceneController* CurrentScene = nullptr;
  eng::Node* oclickui = nullptr;  // overlay node under the press
  eng::Node* oclick = nullptr;    // world node under the press, when no overlay node was there
  // The view turned or faded, or the phone slid, while the pointer was
  // down: what the finger pressed is no longer under it, so its release is
  // no tap.
  bool pressMoved = false;

  // Turns the current scene; dir is 1 or -1.
  void Flip(float dir);
  // The rotating turn of an outdoor scene (0.5 s).
  eng::Routine FlipC(float dir);
  // The sliding turn of a room (0.5 s).
  eng::Routine FlipInsideC(float dir);
  // A 0.5 s fade: dir > 0 to colour w (opaque black without one), dir <= 0
  // out from the black screen's current colour. A fade to colour calls ready
  // once every frame from its first (work done while the screen goes dark,
  // such as loading what shows next) and holds at full colour until it
  // returns true.
  eng::Routine BlackC(float dir, std::optional<eng::Color> w = std::nullopt,
                      std::function<bool()> ready = {});
  // Places both cameras for the screen's shape; rooms get the frame.
  void Align(bool inside);
  // A resize or a rotation: the cameras and the overlay are laid out again
  // for the new shape, as the level start and the scene's show did.
  void FitScreen();
  // Lightning while it rains; never ends.
  eng::Routine Storm();

 private:
  // The node a press at viewport point vp picks (eng::PickScreen, with the
  // tap areas): on the overlay (ui) or, with none there, in the world
  // through the lens.
  void Pick(eng::Vec2 vp, eng::Node*& ui, eng::Node*& world) const;
};

}  // namespace game
