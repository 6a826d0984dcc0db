#include "app/screen_points.h"

#include <cmath>
#include <optional>

#include "engine/render/frame_renderer.h"
#include "engine/render/lens.h"
#include "engine/scene/components.h"
#include "engine/scene/picking.h"

namespace app {

namespace {

// The output point that the lens maps onto the scene point s (the inverse of
// LensSample). A negative k shows only the middle of the scene: for a point
// beyond what the screen shows Newton finds no root and wanders, so a result
// that does not map back onto s means no point of the screen shows s.
std::optional<eng::Vec2> LensInverse(eng::Vec2 s, float k) {
  float su = s.x - 0.5f, u = su;
  for (int i = 0; i < 30; ++i) {  // Newton on u + k u^3 = su
    float f = u + k * u * u * u - su, d = 1 + 3 * k * u * u;
    if (std::fabs(d) < 1e-6f) break;
    u -= f / d;
  }
  if (std::fabs(u + k * u * u * u - su) > 1e-5f) return std::nullopt;
  float a = 1 + k * u * u;
  return eng::Vec2{u + 0.5f, (s.y - 0.5f) / (a * a) + 0.5f};
}

eng::Camera* CameraFor(eng::World& world, eng::Layer layer) {
  eng::Camera* found = nullptr;
  for (auto* c : world.FindAllActive<eng::Camera>()) {
    if (!c->DrawsLayer(eng::LayerName(layer))) continue;
    if (layer == eng::Layer::Default && c->renderToTarget) return c;
    if (!found) found = c;
  }
  return found;
}

eng::HitBox* PickableBox(eng::Node& n) {
  auto* box = n.Get<eng::HitBox>();
  return box && box->enabled && !box->trigger && n.ActiveInHierarchy() ? box : nullptr;
}

float WorldLens(eng::World& world) {
  auto* cam = CameraFor(world, eng::Layer::Default);
  return cam && cam->renderToTarget ? eng::PostEffect().k : 0.0f;
}

}  // namespace

eng::Node* PickAt(eng::World& world, eng::Vec2 vp) {
  if (auto* ui = CameraFor(world, eng::Layer::UI)) {
    auto ray = ui->ViewportPointToRay(vp);
    if (auto* n = eng::PickTop(eng::RaycastAll(world, {ray.origin, ray.dir, eng::Layer::UI}))) return n;
  }
  if (auto* cam = CameraFor(world, eng::Layer::Default)) {
    auto ray = cam->ViewportPointToRay(eng::LensSample(vp, WorldLens(world)));
    return eng::PickTop(eng::RaycastAll(world, {ray.origin, ray.dir, eng::Layer::Default}));
  }
  return nullptr;
}

std::string PointOf(eng::World& world, const std::string& name, eng::Vec2& vp, eng::Node*& node) {
  node = nullptr;
  eng::HitBox* box = nullptr;
  for (eng::Layer layer : {eng::Layer::UI, eng::Layer::Default}) {
    world.ForEachActive([&](eng::Node& n) {
      if (node || n.GetLayer() != layer || n.Name() != name) return;
      if ((box = PickableBox(n))) node = &n;
    });
    if (!node) continue;
    eng::Camera* cam = CameraFor(world, layer);
    if (!cam) return "no camera draws the layer of " + name;
    eng::Vec3 centre = node->WorldMatrix().TransformPoint({box->offset.x, box->offset.y, 0});
    eng::Vec3 v = cam->WorldToViewport(centre);
    vp = {v.x, v.y};
    if (layer == eng::Layer::Default) {
      auto shown = LensInverse(vp, WorldLens(world));
      if (!shown) return name + " is off the screen (the lens shows no point of the screen there)";
      vp = *shown;
    }
    if (v.z <= 0 || vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1)
      return name + " is off the screen (at " + std::to_string(vp.x) + ", " + std::to_string(vp.y) + ")";
    return "";
  }
  return "no active pickable node named " + name;
}

}  // namespace app
