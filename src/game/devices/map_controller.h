// The map of the grounds in the overlay (node "Map" below "Effects").
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class MapController : public eng::ComponentOf<MapController> {
 public:
  static constexpr const char* kType = "MapController";
  // A tap on overlay node u; nodes that are not the map's are ignored.
  eng::Routine Process(eng::Node* u);
  // Draws the phone's forest path (Global::Cell->fmap) with h steps hidden.
  void UpdateFm(int h);
};

}  // namespace game
