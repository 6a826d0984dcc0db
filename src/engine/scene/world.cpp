#include "engine/scene/world.h"

#include <algorithm>

namespace eng {

World::World() : sceneRoot_(std::make_unique<Node>("<scene>")), keepRoot_(std::make_unique<Node>("<keep>")) {
  sceneRoot_->SetWorldRecursive(this);
  keepRoot_->SetWorldRecursive(this);
}

World::~World() {
  scheduler_.StopAll();
  sceneRoot_.reset();
  keepRoot_.reset();
}

Node* World::CreateNode(std::string name, Node* parent) {
  return Adopt(std::make_unique<Node>(std::move(name)), parent);
}

Node* World::Adopt(std::unique_ptr<Node> node, Node* parent) {
  return (parent ? parent : sceneRoot_.get())->AddChild(std::move(node));
}

Node* World::Instantiate(const Node& source, Node* parent) { return Adopt(source.Clone(), parent); }

void World::Destroy(Node* node) {
  if (!node || node->destroyed_ || node == sceneRoot_.get() || node == keepRoot_.get()) return;
  node->MarkDestroyed();
  destroyed_.push_back(node);
  TouchStructure();
}

void World::DontDestroyOnLoad(Node* node) {
  if (!node || node->destroyed_) return;
  Node* root = node;
  while (root->parent_ && root->parent_ != sceneRoot_.get() && root->parent_ != keepRoot_.get())
    root = root->parent_;
  if (root->parent_ == sceneRoot_.get()) root->SetParent(keepRoot_.get());
}

namespace {
Node* FindActive(Node& n, std::string_view name) {
  if (!n.ActiveSelf() || n.Destroyed()) return nullptr;
  if (n.Name() == name) return &n;
  for (auto& c : n.Children())
    if (Node* f = FindActive(*c, name)) return f;
  return nullptr;
}
void VisitActive(Node& n, const std::function<void(Node&)>& fn) {
  if (!n.ActiveSelf() || n.Destroyed()) return;
  fn(n);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) VisitActive(*n.Child(i), fn);
}
}  // namespace

Node* World::Find(std::string_view name) const {
  for (auto& c : sceneRoot_->Children())
    if (Node* f = FindActive(*c, name)) return f;
  for (auto& c : keepRoot_->Children())
    if (Node* f = FindActive(*c, name)) return f;
  return nullptr;
}

void World::ForEachActive(const std::function<void(Node&)>& fn) const {
  for (std::size_t i = 0; i < sceneRoot_->ChildCount(); ++i) VisitActive(*sceneRoot_->Child(i), fn);
  for (std::size_t i = 0; i < keepRoot_->ChildCount(); ++i) VisitActive(*keepRoot_->Child(i), fn);
}

void World::AwakeComponent(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  c->Awake();
}

void World::AwakeSubtree(Node* node) {
  if (!node->ActiveSelf() || node->Destroyed()) return;
  // Components may add or destroy nodes while waking; index loops stay valid.
  for (std::size_t i = 0; i < node->components_.size(); ++i) {
    if (node->Destroyed() || !node->ActiveInHierarchy()) return;
    AwakeComponent(node->components_[i].get());
  }
  for (std::size_t i = 0; i < node->children_.size(); ++i) AwakeSubtree(node->children_[i].get());
}

bool World::LoadNow(const std::string& name) {
  std::unique_ptr<Node> tree = sceneSource_ ? sceneSource_(name) : nullptr;
  if (!tree) return false;
  // A load made now supersedes one asked for earlier in the frame.
  pendingLoad_.clear();
  if (onSceneUnloading) onSceneUnloading();
  scheduler_.StopAll();
  // Pending destructions inside the old scene go with it; this reads their
  // parent chains, so it must happen before the old scene is freed.
  destroyed_.erase(std::remove_if(destroyed_.begin(), destroyed_.end(),
                                  [&](Node* n) {
                                    for (Node* p = n; p; p = p->parent_)
                                      if (p == keepRoot_.get()) return false;
                                    return true;
                                  }),
                   destroyed_.end());
  for (auto& c : sceneRoot_->children_) c->MarkDestroyed();
  sceneRoot_->children_.clear();
  currentScene_ = name;
  // The scene file's root is a container: its children become the scene's
  // roots. All of them are attached before any wake-up step runs, so a
  // wake-up step finds every node of the new scene.
  std::vector<std::unique_ptr<Node>> roots;
  for (auto& c : tree->children_) roots.push_back(std::move(c));
  tree->children_.clear();
  sceneRoot_->active_ = false;
  for (auto& r : roots) {
    r->parent_ = nullptr;
    sceneRoot_->AddChild(std::move(r));
  }
  sceneRoot_->active_ = true;
  AwakeSubtree(sceneRoot_.get());
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

void World::Collect(Node& n) {
  if (!n.active_ || n.destroyed_) return;
  for (auto& c : n.components_) {
    // A component without per-frame steps is visited only until it has started.
    if (!c->started_ || (c->StepMask() & (Component::kUpdate | Component::kLateUpdate)))
      frameComponents_.push_back(c.get());
  }
  for (auto& ch : n.children_) Collect(*ch);
}

void World::Frame(double dt, const std::function<void()>& render) {
  dt_ = dt;
  time_ += dt;
  ++frame_;
  scheduler_.BeginFrame(time_);

  frameComponents_.clear();
  Collect(*sceneRoot_);
  Collect(*keepRoot_);
  starting_.clear();
  for (Component* c : frameComponents_)
    if (!c->started_) starting_.push_back(c);
  std::stable_sort(starting_.begin(), starting_.end(),
                   [](Component* a, Component* b) { return a->StartOrder() < b->StartOrder(); });
  for (Component* c : starting_) {
    if (c->started_ || !c->node_->ActiveInHierarchy()) continue;
    c->started_ = true;
    c->Start();
  }
  // Until something is activated, destroyed or moved, every collected component is still in the game.
  std::uint64_t collected = structure_;
  auto live = [&](Component* c) { return structure_ == collected || c->node_->ActiveInHierarchy(); };
  for (Component* c : frameComponents_)
    if (c->started_ && (c->StepMask() & Component::kUpdate) && live(c)) c->Update();

  scheduler_.ResumeFrame();

  for (Component* c : frameComponents_)
    if (c->started_ && (c->StepMask() & Component::kLateUpdate) && live(c)) c->LateUpdate();

  if (render) render();
  scheduler_.ResumeEndOfFrame();

  FlushDestroyed();
  if (!pendingLoad_.empty()) {
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    LoadNow(name);
  }
}

void World::FlushDestroyed() {
  if (destroyed_.empty()) return;
  std::vector<Node*> list;
  list.swap(destroyed_);
  // A node whose ancestor is also listed goes with that ancestor.
  for (Node* n : list) {
    bool ancestorListed = false;
    for (Node* p = n->parent_; p && !ancestorListed; p = p->parent_)
      ancestorListed = std::find(list.begin(), list.end(), p) != list.end();
    if (ancestorListed) continue;
    auto owned = n->Detach();
  }
}

}  // namespace eng
