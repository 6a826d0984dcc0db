// The map of the grounds in the overlay (node "Map" below "Effects",
// Global::Map), opened from the phone. It shows the night's forest path as
// arrows, greys the rooms closed for the night, carries one indicator
// "ind_<scene>" per location (the alarms run their routines on it, and its
// scene object holds the location's alarm code) and one camera button
// "camera_<scene>" per watched location, which opens the viewer.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class MapController : public eng::ComponentOf<MapController> {
 public:
  static constexpr const char* kType = "MapController";
  // The set-up runs when the map is first opened, before that frame draws
  // and before the labels' own start-up (which must not translate the path).
  void Awake() override;
  // A night that ends while the map is open closes it.
  void Update() override;

  // A tap on overlay node u; nodes that are not the map's are ignored.
  eng::Routine Process(eng::Node* u);
  // Draws the phone's forest path (Global::Cell->fmap) with h steps hidden.
  void UpdateFm(int h);
  // Stretches the background to the screen's shape: at set-up and on a resize.
  void PlaceForScreen();

  // Opens the map from the phone: every scene hidden, the viewer closed, the
  // flashlight off. Nothing once the night has ended.
  static void Open();
  // The scene that a camera or room label of that name names: what follows
  // the last `word` and one more character ("camera_room_1" -> "room_1").
  static std::string Target(const std::string& name, const std::string& word);
  // A room whose door a yard or passage scene keeps closed for the night.
  static bool Closed(const std::string& scene);
  // Keeps the camera controller's inmap exact in the frame the map or the
  // viewer opens or closes (it is otherwise recomputed only by input).
  static void UpdateInmap();
  static bool IsOpen();

 private:
  void SetUp();
  bool setUp_ = false;
};

}  // namespace game
