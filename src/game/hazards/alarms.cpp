// Alarms of rooms: the state lives in routines running on the rooms' map
// indicators, so raising, testing and clearing go through the routine pool.
#include "game/core/global.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {
// The map's indicator of scene n, "ind_" followed by the scene's name.
eng::Node* Indicator(const std::string& n) {
  eng::Node* map = Utils::FindChild(Global::Effects, "Map");
  return map ? Utils::FindChildCon(map, "ind_" + n) : nullptr;
}
}  // namespace

bool SceneController::GetAlarm(const std::string& n) {
  eng::Node* ind = Indicator(n);
  return ind && Global::CP && !Global::CP->GetContains("", ind).empty();
}

bool SceneController::GetAlarms() {
  for (SceneController* s : Global::Scenes)
    if (GetAlarm(s->GetNode()->Name())) return true;
  return false;
}

// Not built yet: raising, clearing, codes, garbage and the failure test.
void SceneController::SetAlarm(const std::string&) {}
eng::Routine SceneController::ISetAlarm(std::string) { co_return; }
void SceneController::UnSetAlarm(const std::string&) {}
void SceneController::GenCode(const std::string&, const std::string&) {}
void SceneController::HideNums(const std::string&) {}
void SceneController::SetMusor(const std::string&) {}
void SceneController::UnSetMusor(const std::string&) {}
void SceneController::AlarmCall() {}
bool SceneController::GetFuckup() { return false; }
eng::Routine SceneController::FlashAlarm(eng::Node*) { co_return; }
eng::Routine SceneController::Luk(eng::Node*) { co_return; }
eng::Routine SceneController::Musor(eng::Node*) { co_return; }

}  // namespace game
