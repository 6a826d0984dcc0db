/*
 * Edits a tree of nodes so that parent pointers, world pointers and waking stay in step. A parent
 * owns its children, and each child keeps a plain pointer back up. World transforms are worked out
 * on each request by walking the parents, so moving a node needs no update below it. AddChild,
 * SetActive and AddComponent hand whatever has become active to the world, which wakes it.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace eng {

Layer LayerFromName(const std::string& name) {
  if (name == "Default") return Layer::Default;
  if (name == "UI") return Layer::UI;
  return Layer::Unknown;
}

const char* LayerName(Layer layer) {
  switch (layer) {
    case Layer::Default:
      return "Default";
    case Layer::UI:
      return "UI";
    default:
      return "";
  }
}

World& Component::GetWorld() const { return *node_->GetWorld(); }

Node::Node(std::string name) : id_(NewObjectId()), name_(std::move(name)) {}
Node::~Node() = default;

Node* Node::AddChild(std::unique_ptr<Node> child, std::size_t index) {
  Node* c = child.get();
  c->parent_ = this;
  // The default index SIZE_MAX always lands here and appends; index 1 among three children puts
  // the new one second.
  if (index >= children_.size())
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + long(index), std::move(child));
  // The whole subtree needs its world before it wakes, because GetWorld() on a component
  // dereferences that pointer.
  if (c->world_ != world_) c->SetWorldRecursive(world_);
  if (world_ && c->ActiveInHierarchy()) world_->AwakeSubtree(c);
  return c;
}

std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  // Ownership moves out before the erase; erasing a slot that still owned this node would destroy
  // it inside its own method.
  std::unique_ptr<Node> self = std::move(*it);
  sib.erase(it);
  parent_ = nullptr;
  if (world_) world_->TouchStructure();
  return self;
}

void Node::SetParent(Node* parent) {
  if (parent == parent_ || !parent) return;
  for (Node* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // A node without a parent yields null here and stays where it is.
  auto self = Detach();
  if (self) parent->AddChild(std::move(self));
}

std::size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return i;
  return 0;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_ || n->destroyed_) return false;
  return true;
}

void Node::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (world_) world_->TouchStructure();
  // Below an inactive ancestor nothing wakes now; that ancestor's own SetActive passes the subtree
  // on later.
  if (on && world_ && ActiveInHierarchy()) world_->AwakeSubtree(this);
}

Mat4 Node::WorldMatrix() const {
  Mat4 m = LocalMatrix();
  // Ancestors multiply from the left, so a point goes through this node's transform first and the
  // root's last.
  for (const Node* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Node::WorldPosition() const { return WorldMatrix().TransformPoint({0, 0, 0}); }

void Node::SetWorldPosition(Vec3 p) {
  // With an unrotated, unscaled parent at x = 10, a world x of 12 is stored as 2.
  localPosition = parent_ ? parent_->WorldMatrix().Inverse().TransformPoint(p) : p;
}

Quat Node::WorldRotation() const {
  Quat q = localRotation;
  for (const Node* p = parent_; p; p = p->parent_) q = p->localRotation * q;
  return q;
}

Vec3 Node::LossyScale() const {
  Vec3 s = localScale;
  // Multiplies axis by axis and ignores rotation, so it can differ from WorldMatrix() when an
  // ancestor with uneven scale has rotated descendants.
  for (const Node* p = parent_; p; p = p->parent_) s = s.Scale(p->localScale);
  return s;
}

Component* Node::AddComponent(std::unique_ptr<Component> c) {
  c->node_ = this;
  c->id_ = NewObjectId();
  c->awoken_ = false;
  c->started_ = false;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (world_ && ActiveInHierarchy()) world_->AwakeComponent(raw);
  return raw;
}

Component* Node::GetByType(const std::string& type) const {
  for (auto& c : components_)
    if (type == c->Type()) return c.get();
  return nullptr;
}

std::unique_ptr<Node> Node::Clone() const {
  auto n = std::make_unique<Node>(name_);
  n->localPosition = localPosition;
  n->localRotation = localRotation;
  n->localScale = localScale;
  n->active_ = active_;
  n->layer_ = layer_;
  for (auto& c : components_) {
    // Copies are attached directly, not through AddComponent, and the new node has no world, so
    // nothing wakes until the copy is added to one.
    auto cc = c->Clone();
    cc->node_ = n.get();
    cc->id_ = NewObjectId();
    cc->awoken_ = cc->started_ = false;
    n->components_.push_back(std::move(cc));
  }
  for (auto& ch : children_) {
    auto cn = ch->Clone();
    cn->parent_ = n.get();
    n->children_.push_back(std::move(cn));
  }
  return n;
}

void Node::SetWorldRecursive(World* w) {
  world_ = w;
  for (auto& c : children_) c->SetWorldRecursive(w);
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

}  // namespace eng
