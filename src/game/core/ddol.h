// Keeps its node alive across scene loads, once: a second copy arriving with a
// later scene load destroys its own node.
#pragma once

#include "engine/scene/component.h"

namespace game {

class DDOL : public eng::ComponentOf<DDOL> {
 public:
  static constexpr const char* kType = "DDOL";
  void Awake() override;
};

}  // namespace game
