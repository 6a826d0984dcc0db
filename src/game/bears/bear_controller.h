// A bear: one template per kind below Global::Bears, copied into a scene to
// knock, hunt, eat honey and attack. Behaviour that differs by kind is chosen
// by words in the bear's name.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class SceneController;

class BearController : public eng::ComponentOf<BearController> {
 public:
  static constexpr const char* kType = "BearController";

  // Called on a template: a copy joins scene sc at its scene object whose
  // name contains what, at scale size, and starts its behaviour act ("seq",
  // "fuckup").
  void Add(SceneController* sc, eng::Vec3 size, const std::string& what, const std::string& act);
  // Every bear of every scene except ex goes, with the routines it owns.
  static void ClearBears(BearController* ex);
  // Every part below the bear is visible (a bear without parts counts as
  // visible).
  bool IsVisible() const;
  // The side ("back", else "front") the bear stands on, or null.
  eng::Node* GetBackParent() const;
  // Removes the bear.
  void DestroyBear();
};

}  // namespace game
