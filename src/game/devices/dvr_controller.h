// The security-camera viewer in the overlay (node "DVR" below "Effects").
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class DVRController : public eng::ComponentOf<DVRController> {
 public:
  static constexpr const char* kType = "DVRController";
  // A tap on overlay node u; nodes that are not the viewer's are ignored.
  eng::Routine Process(eng::Node* u);
  // Closes the viewer only; whoever calls it opens what comes next.
  void Close2();
};

}  // namespace game
