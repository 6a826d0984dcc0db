// The menu's night choice, the survival calendar and the bestiary.
#include "game/locations/scene_controller.h"

namespace game {

void SceneController::SelectNight(float) {}  // not built yet
void SceneController::FlipEvent(float) {}    // not built yet: selection steps on the menu and bestiary
void SceneController::BestSel(float) {}      // not built yet
void SceneController::UpdateSurv(int) {}     // not built yet
std::string SceneController::GetCal(int) { return ""; }    // not built yet
std::string SceneController::GetDay(int) { return ""; }    // not built yet
std::string SceneController::GetMonth(int) { return ""; }  // not built yet
std::string SceneController::GetYear(int) { return ""; }   // not built yet

}  // namespace game
