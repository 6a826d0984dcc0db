/*
 * Looks up component factories by type name and builds the shared registry on first use.
 */
#include "engine/scene/component_registry.h"

#include "engine/scene/components.h"

namespace eng {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
  auto it = factories_.find(type);
  return it == factories_.end() ? nullptr : it->second();
}

ComponentRegistry& ComponentRegistry::Global() {
  // Never deleted, so it stays usable while other statics are destroyed.
  static ComponentRegistry* r = [] {
    auto* reg = new ComponentRegistry;
    RegisterEngineComponents(*reg);
    return reg;
  }();
  return *r;
}

}  // namespace eng
