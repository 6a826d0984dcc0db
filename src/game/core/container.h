// Materials ("Materials/<name>") and node templates ("Prefabs/<name>") loaded
// from the resource folder once per run and kept in one cache keyed by name.
// Templates are detached node trees: copy them into a world with
// World::Instantiate.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/components.h"
#include "engine/scene/node.h"

namespace game {

struct Container {
  // None, and nothing cached, when the asset does not exist or does not read;
  // the next call tries again.
  static std::shared_ptr<eng::Material> GetMaterial(const std::string& name);
  static const eng::Node* GetPrefab(const std::string& name);
  // A template from any folder of the resource folder ("prefabs/Sound"),
  // read now and not cached.
  static std::unique_ptr<eng::Node> LoadTemplate(const std::string& path);
};

}  // namespace game
