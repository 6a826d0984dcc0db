#include "game/locations/scene_controller.h"

namespace game {

void SceneController::Load(const eng::FieldReader& r) {
  back = r.Bool("back", false);
  inside = r.Bool("inside", false);
}

}  // namespace game
