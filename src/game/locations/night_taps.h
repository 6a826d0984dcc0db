// The rules of a tap during a night, after the menu and result screens' rules
// of SceneController::Process and in this order: a light switch, a noisy
// appliance, an alarmed hatch, a door. n is the tapped node t's name.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/node.h"

namespace game {
class SceneController;
}

namespace game::night_taps {

void Switch(SceneController& scene, eng::Node* t, const std::string& n);
void Appliance(SceneController& scene, eng::Node* t, const std::string& n);
void Hatch(SceneController& scene, eng::Node* t, const std::string& n);
// Only for names containing "door"; ends one frame after the player has
// arrived (or been refused).
eng::Routine Door(SceneController& scene, eng::Node* t, std::string n);
// The scenes the doors of scene may lead to, once each in tree order: a
// forest turn leads on through the passage or out to the clearing.
std::vector<std::string> DoorTargets(const SceneController& scene);

}  // namespace game::night_taps
