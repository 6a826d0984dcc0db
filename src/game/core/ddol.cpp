/*
 * Keeps the node across scene loads unless more than one active DDOL is found.
 */
#include "game/core/ddol.h"

#include "engine/scene/world.h"

namespace game {

void DDOL::Awake() {
  eng::World& world = GetWorld();
  if (world.FindAllActive<DDOL>().size() > 1)
    world.Destroy(GetNode());
  else
    world.DontDestroyOnLoad(GetNode());
}

}  // namespace game
