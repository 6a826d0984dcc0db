// The live scene graph and its frame loop. Holds the loaded application
// scene, the nodes kept alive across loads, the routine scheduler and the
// clock. Loads of an application scene and destruction of nodes take effect
// at the end of the frame, so nothing is freed under a running step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/scheduler.h"
#include "engine/scene/node.h"

namespace eng {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Roots: the loaded application scene and the nodes kept across loads.
  Node* SceneRoot() const { return sceneRoot_.get(); }
  Node* KeepRoot() const { return keepRoot_.get(); }

  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Copies a template or a live node below parent (the scene root when null):
  // components and fields copied, new identity numbers; wake-up steps run for
  // the active part at once.
  Node* Instantiate(const Node& source, Node* parent = nullptr);
  Node* Adopt(std::unique_ptr<Node> node, Node* parent = nullptr);
  // The node and its subtree are out of the game at once (inactive, never
  // found, no further steps) and freed at the end of the frame.
  void Destroy(Node* node);
  void DontDestroyOnLoad(Node* node);
  // The first active node with this exact name, depth-first over the scene,
  // then over the kept nodes.
  Node* Find(std::string_view name) const;
  // Visits every active node of both roots, depth-first.
  void ForEachActive(const std::function<void(Node&)>& fn) const;
  template <class T>
  std::vector<T*> FindAllActive() const {
    std::vector<T*> out;
    ForEachActive([&](Node& n) {
      for (auto& c : n.Components())
        if (auto* t = As<T>(c.get())) out.push_back(t);
    });
    return out;
  }

  // Application scenes. The loader turns a scene name into a node tree (or
  // null when it cannot); RequestLoad takes effect at the end of the frame.
  using SceneSource = std::function<std::unique_ptr<Node>(const std::string& name)>;
  void SetSceneSource(SceneSource src) { sceneSource_ = std::move(src); }
  void RequestLoad(std::string name) { pendingLoad_ = std::move(name); }
  bool LoadPending() const { return !pendingLoad_.empty(); }
  bool LoadNow(const std::string& name);
  const std::string& CurrentScene() const { return currentScene_; }
  std::function<void(const std::string& name)> onSceneLoaded;
  // Called just before the current scene is freed by a load, so holders of
  // references into it can let go of them before they dangle.
  std::function<void()> onSceneUnloading;

  double Time() const { return time_; }
  float DeltaTime() const { return float(dt_); }
  std::uint64_t FrameCount() const { return frame_; }
  Scheduler& Routines() { return scheduler_; }

  // One frame: Start and Update, routines, LateUpdate, render, end-of-frame
  // routines, then deferred destruction and scene loads.
  void Frame(double dt, const std::function<void()>& render = {});

  void AwakeSubtree(Node* node);
  // Bumped by every change that can switch a node in or out of the game
  // (activation, destruction, re-parenting), so the frame loop re-checks the
  // components it collected only when something changed.
  void TouchStructure() { ++structure_; }
  void AwakeComponent(Component* c);

 private:
  void Collect(Node& n);
  void FlushDestroyed();

  std::unique_ptr<Node> sceneRoot_, keepRoot_;
  Scheduler scheduler_;
  SceneSource sceneSource_;
  std::string pendingLoad_, currentScene_;
  std::vector<Node*> destroyed_;
  std::vector<Component*> frameComponents_, starting_;
  double time_ = 0, dt_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t structure_ = 0;
};

}  // namespace eng
