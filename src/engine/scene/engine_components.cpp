/*
 * Registers the engine's own component types, each under its kType, the name by which scene data
 * asks for it.
 */
#include "engine/scene/component_registry.h"
#include "engine/scene/components.h"
#include "engine/scene/particles.h"
#include "engine/scene/text_mesh.h"

namespace eng {

void RegisterEngineComponents(ComponentRegistry& r) {
  r.Register<Sprite>();
  r.Register<HitBox>();
  r.Register<SortGroup>();
  r.Register<Camera>();
  r.Register<AudioPlayer>();
  r.Register<TextMesh>();
  r.Register<Particles>();
}

}  // namespace eng
