#include "game/locations/scene_controller.h"

#include "game/core/global.h"

namespace game {

void SceneController::Load(const eng::FieldReader& r) {
  back = r.Bool("back", false);
  inside = r.Bool("inside", false);
}

void SceneController::Show(bool) {}
void SceneController::SwitchBack(bool) {}
void SceneController::PresentAll() {}
void SceneController::Hide() {}
void SceneController::HideAll() {}
bool SceneController::CheckDark() const { return false; }
void SceneController::UpdateLight() {}
void SceneController::Switcher(eng::Node*) {}
SceneController* SceneController::Find(const std::string& name) {
  for (SceneController* s : Global::Scenes)
    if (s->GetNode()->Name() == name) return s;
  return nullptr;
}

}  // namespace game
