#include "game/bears/bear_controller.h"

namespace game {

// Not built yet: no bear comes out, so there is none to clear.
void BearController::Add(SceneController*, eng::Vec3, const std::string&, const std::string&) {}
void BearController::ClearBears(BearController*) {}
bool BearController::IsVisible() const { return true; }
eng::Node* BearController::GetBackParent() const { return nullptr; }
void BearController::DestroyBear() {}

}  // namespace game
