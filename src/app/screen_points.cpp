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

// The screen point of the centre of node's box, or the reason it has none.
std::string CentreOf(eng::World& world, eng::Node& node, const eng::HitBox& box, eng::Vec2& vp) {
  const std::string& name = node.Name();
  eng::Layer layer = node.GetLayer();
  eng::Camera* cam = CameraFor(world, layer);
  if (!cam) return "no camera draws the layer of " + name;
  eng::Vec3 centre = node.WorldMatrix().TransformPoint({box.offset.x, box.offset.y, 0});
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

}  // namespace

// The game's own pick (eng::PickScreen) with the cameras and lens found in the world.
eng::Node* PickAt(eng::World& world, eng::Vec2 vp) {
  eng::ScreenPick p = eng::PickScreen(world, CameraFor(world, eng::Layer::UI),
                                      CameraFor(world, eng::Layer::Default), WorldLens(world), vp);
  return p.ui ? p.ui : p.world;
}

std::string PointOf(eng::World& world, const std::string& name, eng::Vec2& vp, eng::Node*& node) {
  node = nullptr;
  eng::HitBox* box = nullptr;
  for (eng::Layer layer : {eng::Layer::UI, eng::Layer::Default}) {
    world.ForEachActive([&](eng::Node& n) {
      if (node || n.GetLayer() != layer || n.Name() != name) return;
      if ((box = PickableBox(n))) node = &n;
    });
    if (node) return CentreOf(world, *node, *box, vp);
  }
  return "no active pickable node named " + name;
}

std::vector<TapSpan> TapSpans(eng::World& world, const PartOf& partOf) {
  std::vector<TapSpan> out;
  std::vector<std::pair<eng::Node*, eng::HitBox*>> controls;
  for (eng::Layer layer : {eng::Layer::UI, eng::Layer::Default})
    world.ForEachActive([&](eng::Node& n) {
      if (n.GetLayer() != layer) return;
      if (eng::HitBox* box = PickableBox(n)) controls.emplace_back(&n, box);
    });
  for (auto [node, box] : controls) {
    TapSpan span;
    span.node = node;
    auto counts = [&, node = node](eng::Vec2 p) {
      eng::Node* hit = PickAt(world, p);
      return hit == node || (hit && partOf && partOf(*node, *hit));
    };
    if (!CentreOf(world, *node, *box, span.centre).empty()) continue;  // off the screen
    if (!counts(span.centre)) {
      span.covered = true;
      out.push_back(span);
      continue;
    }
    // How far from the centre a press still picks the node, each way; the
    // search assumes the picked span is in one piece.
    auto reach = [&](eng::Vec2 dir) {
      float lo = 0, hi = 1;
      auto picks = [&](float d) {
        eng::Vec2 p = span.centre + dir * d;
        return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && counts(p);
      };
      for (int i = 0; i < 12; ++i) {  // to 1/4096 of the screen
        float mid = (lo + hi) / 2;
        (picks(mid) ? lo : hi) = mid;
      }
      return lo;
    };
    span.left = reach({-1, 0});
    span.right = reach({1, 0});
    span.down = reach({0, -1});
    span.up = reach({0, 1});
    out.push_back(span);
  }
  return out;
}

}  // namespace app
