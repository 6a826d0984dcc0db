// Creates components from the type names that scene data uses. Types that no
// code registers load as inert data, so content can be written ahead of code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/component.h"

namespace eng {

class InertComponent : public ComponentOf<InertComponent> {
 public:
  static constexpr const char* kType = "Inert";
  const char* Type() const override { return typeName.c_str(); }
  void Load(const FieldReader& r) override { fields = r.Json(); }
  std::string typeName;
  nlohmann::json fields;
};

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  void Register(const std::string& type, Factory f) { factories_[type] = std::move(f); }
  template <class T>
  void Register() {
    Register(T::kType, [] { return std::make_unique<T>(); });
  }
  bool Knows(const std::string& type) const { return factories_.count(type) > 0; }
  // Null for a type nobody registered.
  std::unique_ptr<Component> Create(const std::string& type) const;

  // The application's registry; the engine's own types are in it from the start.
  static ComponentRegistry& Global();

 private:
  std::map<std::string, Factory> factories_;
};

void RegisterEngineComponents(ComponentRegistry& r);

}  // namespace eng
