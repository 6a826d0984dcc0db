/*
 * Loads materials and node templates by name and caches them for the rest of the run. Both kinds
 * share one cache under the bare name, so a name held by a material gives null when asked for as a
 * prefab, and the other way round. Only successful loads are stored; a failed one is tried again
 * at the next call. GetPrefab lends a tree the cache owns, while LoadTemplate hands over a fresh
 * one.
 */
#include "game/core/container.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_loader.h"

namespace game {

namespace {

using Asset = std::variant<std::shared_ptr<eng::Material>, std::shared_ptr<const eng::Node>>;

std::map<std::string, Asset>& Prefabs() {
  static std::map<std::string, Asset> cache;
  return cache;
}

std::shared_ptr<eng::Material> ReadMaterial(const std::string& name) {
  const std::string path = "Materials/" + name;
  auto text = eng::GlobalAssets().ReadText(path);
  if (!text) return nullptr;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    eng::Log(path + ": not a JSON object");
    return nullptr;
  }
  auto m = std::make_shared<eng::Material>();
  m->name = name;
  // A LoadError from the reader is logged and turned into null, like the other failures, so
  // callers need to test only for null.
  try {
    eng::FieldReader r(j, path, "");
    m->flat = r.String("kind", "sprite") == "flat";
    m->color = r.Col("color", m->color);
  } catch (const eng::LoadError& e) {
    eng::Log(e.what());
    return nullptr;
  }
  return m;
}

}  // namespace

std::shared_ptr<eng::Material> Container::GetMaterial(const std::string& name) {
  auto& cache = Prefabs();
  if (auto it = cache.find(name); it != cache.end()) {
    auto* m = std::get_if<std::shared_ptr<eng::Material>>(&it->second);
    return m ? *m : nullptr;
  }
  auto m = ReadMaterial(name);
  if (m) cache[name] = m;
  // Callers share this one object, so changing its color changes it for all of them.
  return m;
}

const eng::Node* Container::GetPrefab(const std::string& name) {
  auto& cache = Prefabs();
  if (auto it = cache.find(name); it != cache.end()) {
    auto* n = std::get_if<std::shared_ptr<const eng::Node>>(&it->second);
    return n ? n->get() : nullptr;
  }
  std::shared_ptr<const eng::Node> node = LoadTemplate("Prefabs/" + name);
  if (!node) return nullptr;
  cache[name] = node;
  return node.get();
}

std::unique_ptr<eng::Node> Container::LoadTemplate(const std::string& path) {
  if (!eng::GlobalAssets().Exists(path)) {
    static std::set<std::string> reported;
    // insert tells whether the path is new, so a missing template is logged once per run.
    if (reported.insert(path).second) eng::Log(path + ": template not found");
    return nullptr;
  }
  eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                          [](const std::string& p) { return eng::GlobalAssets().ReadText(p); });
  return loader.Load(path);
}

}  // namespace game
