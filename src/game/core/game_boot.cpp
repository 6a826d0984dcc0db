#include "game/core/game_boot.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/scene/components.h"
#include "game/core/ddol.h"
#include "game/core/flashlight.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/post_process.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game {

void RegisterComponents(eng::ComponentRegistry& registry) {
  registry.Register<ObjectController>();
  registry.Register<TextController>();
  registry.Register<SceneController>();
  registry.Register<CameraController>();
  registry.Register<Sound>();
  registry.Register<DDOL>();
  registry.Register<PostProcess>();
  registry.Register<PieChart>();
  registry.Register<Flashlight>();
}

std::string FirstScene() { return "Level"; }

namespace {

bool IsScene(const eng::Node& n) { return n.GetByType("SceneController") != nullptr; }

eng::Node* FindScene(eng::World& world, const std::string& name) {
  for (std::size_t i = 0; i < world.SceneRoot()->ChildCount(); ++i) {
    eng::Node* root = world.SceneRoot()->Child(i);
    if (root->Name() == name && IsScene(*root)) return root;
  }
  return nullptr;
}

// Until the scene model exists: a content preview that hides every scene,
// shows one side of one scene and fits the world camera as a door would.
struct PreviewHooks : ScriptHooks {
  std::string Show(eng::World& world, const std::string& scene, bool back) override {
    eng::Node* target = FindScene(world, scene);
    if (!target) return "no scene named " + scene;
    for (std::size_t i = 0; i < world.SceneRoot()->ChildCount(); ++i) {
      eng::Node* root = world.SceneRoot()->Child(i);
      if (IsScene(*root)) root->SetActive(root == target);
    }
    for (std::size_t i = 0; i < target->ChildCount(); ++i) {
      eng::Node* side = target->Child(i);
      if (side->Name() == "front") side->SetActive(!back);
      if (side->Name() == "back") side->SetActive(back);
    }
    current = scene;
    currentBack = back;
    bool inside = false;
    if (auto* sc = target->Get<SceneController>()) inside = sc->inside;
    for (auto* cam : world.FindAllActive<eng::Camera>()) {
      float k = std::tan(cam->fov * eng::kDeg2Rad * 0.5f);
      float aspect = eng::Input().Aspect();
      float h = aspect < 12.8f / 7.2f ? 12.8f / aspect : 7.2f;
      float f = inside && cam->DrawsLayer("Default") ? 1.1f : 1.0f;
      float z = cam->DrawsLayer("Default") ? f * h / (2 * k) : 7.2f / (2 * k);
      cam->GetNode()->localPosition = {0, 0, -z};
    }
    return "";
  }
  std::string Lights(eng::World&, bool) override {
    return "lights needs the scene model, which is not built yet";
  }
  std::string SetClock(eng::World&, double) override { return "clock: no night is running"; }
  std::string Skip(eng::World&) override { return ""; }
  bool Busy(const eng::World&) const override { return false; }
  nlohmann::json State(const eng::World&) const override {
    return {{"scene", current}, {"back", currentBack}};
  }
  std::string current;
  bool currentBack = false;
};

}  // namespace

ScriptHooks& Hooks() {
  static PreviewHooks hooks;
  return hooks;
}

}  // namespace game
