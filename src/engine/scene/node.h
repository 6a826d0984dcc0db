// A node of the scene graph: name, parent, ordered children, active flags,
// layer, transform and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_id.h"

namespace eng {

class World;

enum class Layer : unsigned char { Default = 0, UI = 5, Unknown = 255 };
Layer LayerFromName(const std::string& name);
const char* LayerName(Layer layer);

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  ObjectId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Takes ownership; the child is appended (or inserted at index).
  Node* AddChild(std::unique_ptr<Node> child, std::size_t index = SIZE_MAX);
  // Moves this node below another parent keeping its local transform.
  void SetParent(Node* parent);
  std::unique_ptr<Node> Detach();
  std::size_t SiblingIndex() const;

  bool ActiveSelf() const { return active_; }
  // Active with all ancestors active, and not destroyed.
  bool ActiveInHierarchy() const;
  void SetActive(bool on);
  bool Destroyed() const { return destroyed_; }

  Layer GetLayer() const { return layer_; }
  void SetLayer(Layer l) { layer_ = l; }

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
  Vec3 LocalEuler() const { return localRotation.EulerAngles(); }
  void SetLocalEuler(Vec3 deg) { localRotation = Quat::Euler(deg); }
  Mat4 LocalMatrix() const { return Mat4::TRS(localPosition, localRotation, localScale); }
  Mat4 WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Quat WorldRotation() const;
  Vec3 LossyScale() const;

  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T, class... A>
  T* Add(A&&... a) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(a)...)));
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  Component* GetByType(const std::string& type) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  World* GetWorld() const { return world_; }
  // A deep copy with new identity numbers; components' fields are copied.
  std::unique_ptr<Node> Clone() const;

 private:
  friend class World;
  void SetWorldRecursive(World* w);
  void MarkDestroyed();

  ObjectId id_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  World* world_ = nullptr;
  bool active_ = true;
  bool destroyed_ = false;
  Layer layer_ = Layer::Default;
};

}  // namespace eng
