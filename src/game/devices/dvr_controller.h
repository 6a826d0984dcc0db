// The security-camera viewer in the overlay (node "DVR" below "Effects",
// Global::DVR), opened from the map's camera buttons. It shows the watched
// scene live with both its sides side by side, panning from the shown side to
// the other and back, under a flickering green noise ("Noise", whose first
// child is a veil that fades out as a camera opens), with the post effect's
// night-vision look and the caption "cam_name". "cam_close" brings the
// player back to the scene they stand in.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class SceneController;

class DVRController : public eng::ComponentOf<DVRController> {
 public:
  static constexpr const char* kType = "DVRController";
  // Lays the viewer out when it first opens, before that frame draws.
  void Awake() override;
  // A night that ends while a camera is open closes the viewer.
  void Update() override;

  // A tap on overlay node u; nodes that are not the viewer's are ignored.
  eng::Routine Process(eng::Node* u);
  // Shows the scene named where and pans across both its sides until stopped
  // (kind "Scroll", no owner).
  eng::Routine Scroll(std::string where);
  // Animates the noise overlay until stopped (kind "Noise", no owner).
  eng::Routine Noise();
  // The caption: ">" and the translation of n, upper-cased.
  void CamName(const std::string& n);
  // Starts watching the scene named where: the noise and the pan anew, and
  // the caption.
  void Watch(const std::string& where);
  // Closes the viewer and the map and shows the player's scene again on the
  // side they left it. Once the night has ended, only closes.
  void Close();
  // Closes the viewer only; whoever calls it opens what comes next. The
  // watched scene goes back into hiding with it.
  void Close2();
  // The close button and the caption in the top corners, the noise across the
  // screen's width; with a camera open, the cameras fitted to the watched
  // scene again. At set-up and on a resize.
  void PlaceForScreen();

  static bool IsOpen();
  // The scene a camera shows, or null while none does.
  SceneController* Watched() const { return watched_; }

 private:
  void StopRoutines();
  // Puts the watched scene back where the viewer found it and hides it.
  void HideWatched();
  SceneController* watched_ = nullptr;
};

}  // namespace game
