// Components: behaviour and data attached to a node. The frame loop calls
// Awake when the node is first active, Start just before the first Update,
// then Update and LateUpdate every frame while the node is active.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/field_reader.h"
#include "engine/scene/object_id.h"

namespace eng {

class Node;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  virtual const char* Type() const = 0;
  // One address for each component class (its ComponentOf), for the cheap
  // exact-type test of As below.
  virtual const void* TypeKey() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Reads the component's fields from scene data; throws LoadError.
  virtual void Load(const FieldReader&) {}

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // Lower runs first among the Start steps of one frame.
  virtual int StartOrder() const { return 0; }
  // Which of Start, Update and LateUpdate the type overrides, so the frame
  // loop visits only components with work to do.
  enum Steps : unsigned { kStart = 1, kUpdate = 2, kLateUpdate = 4, kAllSteps = 7 };
  virtual unsigned StepMask() const { return kAllSteps; }

  Node* GetNode() const { return node_; }
  World& GetWorld() const;
  ObjectId Id() const { return id_; }
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }

 protected:
  Component(const Component&) = default;  // Clone copies fields; Node resets identity
  Component& operator=(const Component&) = default;

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  ObjectId id_ = 0;
  bool awoken_ = false;
  bool started_ = false;
};

// Gives a component its type name and a field-copying Clone.
template <class T>
class ComponentOf : public Component {
 public:
  const char* Type() const override { return T::kType; }
  inline static const char kTypeKey = 0;
  const void* TypeKey() const override { return &kTypeKey; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
  unsigned StepMask() const override {
    // A member inherited from Component has Component's member-pointer type.
    using Base = void (Component::*)();
    return (std::is_same_v<decltype(&T::Start), Base> ? 0u : unsigned(kStart)) |
           (std::is_same_v<decltype(&T::Update), Base> ? 0u : unsigned(kUpdate)) |
           (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0u : unsigned(kLateUpdate));
  }
};

// The component as a T, or null. For a class T that is its own ComponentOf,
// an object is a T exactly when it carries T's type key (a class derived from
// T without a ComponentOf of its own inherits T's key), so no dynamic_cast
// is needed: the searches of every frame (sprites, hit boxes, cameras) run on
// this and dynamic_cast's name comparisons were a large part of a frame.
template <class T>
T* As(Component* c) {
  if constexpr (std::is_base_of_v<ComponentOf<T>, T>) {
    return c && c->TypeKey() == &ComponentOf<T>::kTypeKey ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
template <class T>
const T* As(const Component* c) {
  return As<T>(const_cast<Component*>(c));
}

}  // namespace eng
