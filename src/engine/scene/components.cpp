/*
 * Reads the engine's components from scene data and does the camera's view arithmetic.
 * Sprite::Load only records names; Awake fetches the picture and material, and LoadMissingPictures
 * retries pictures that are still null. Materials are shared through a cache until
 * InstanceMaterial gives a sprite its own copy. The camera conversions work in view space, where z
 * grows away from the camera.
 */
#include "engine/scene/components.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/particles.h"

namespace eng {

namespace {
// Materials are few and shared: loaded once from "Materials/<name>".
std::shared_ptr<Material> LoadMaterial(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto m = std::make_shared<Material>();
  m->name = name;
  m->flat = name == "Color";
  if (auto text = GlobalAssets().ReadText("Materials/" + name)) {
    // Parsing without exceptions turns bad text into a value that is not an object, which is
    // logged below.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object()) {
      FieldReader r(j, "Materials/" + name, "");
      try {
        m->flat = r.String("kind", m->flat ? "flat" : "sprite") == "flat";
        m->color = r.Col("color", m->color);
      } catch (const LoadError& e) {
        // Values read before the failure stay: a bad colour keeps the kind already read and the
        // default colour.
        Log(e.what());
      }
    } else {
      Log("Materials/" + name + ": not a JSON object");
    }
  }
  // Cached even when the file was missing or bad, so a name is tried only once.
  cache[name] = m;
  return m;
}
}  // namespace

void Sprite::Load(const FieldReader& r) {
  picturePath = r.String("picture", "");
  enabled = r.Bool("enabled", true);
  color = r.Col("color", Color{});
  materialName = r.String("material", "");
  flipX = r.Bool("flipX", false);
  flipY = r.Bool("flipY", false);
  order = r.Int("order", 0);
  hasSize = r.Has("size");
  size = r.V2("size", {1, 1});
  pivot = r.V2("pivot", {0.5f, 0.5f});
  // For example, (0.25, 0.1) leaves a middle half as wide and 0.8 as high as the picture.
  hollow = r.V2("hollow", {0, 0});
  // Bands that meet or cross leave no middle: the whole picture is drawn.
  if (!(hollow.x > 0 && hollow.y > 0 && hollow.x < 0.5f && hollow.y < 0.5f)) hollow = {0, 0};
}

void Sprite::Awake() {
  // A picture set by code before wake-up takes precedence over the named one.
  if (!picturePath.empty() && !picture) picture = GlobalAssets().LoadImage(picturePath);
  if (!materialName.empty() && !material) material = LoadMaterial(materialName);
}

std::size_t LoadMissingPictures(Node& root) {
  std::size_t loaded = 0;
  for (auto& c : root.Components()) {
    if (auto* sprite = As<Sprite>(c.get()); sprite && !sprite->picture && !sprite->picturePath.empty()) {
      sprite->picture = GlobalAssets().LoadImage(sprite->picturePath);
      if (sprite->picture) ++loaded;
    } else if (auto* effect = As<Particles>(c.get());
               effect && !effect->picture && !effect->picturePath.empty()) {
      effect->picture = GlobalAssets().LoadImage(effect->picturePath);
      if (effect->picture) ++loaded;
    }
  }
  for (auto& child : root.Children()) loaded += LoadMissingPictures(*child);
  return loaded;
}

Vec2 Sprite::DrawnSize() const {
  // An explicit size holds even without a picture. Otherwise a 300 by 150 pixel picture measures 2
  // by 1.
  if (hasSize) return size;
  if (!picture) return {0, 0};
  return {picture->width / kPixelsPerUnit, picture->height / kPixelsPerUnit};
}

void HitBox::Load(const FieldReader& r) {
  size = r.V2("size", {1, 1});
  offset = r.V2("offset", {0, 0});
  enabled = r.Bool("enabled", true);
  trigger = r.Bool("trigger", false);
  surface = r.Bool("surface", false);
}

void Camera::Load(const FieldReader& r) {
  fov = r.Float("fov", 60);
  nearPlane = r.Float("near", 0.3f);
  farPlane = r.Float("far", 1000);
  std::string c = r.String("clear", "color");
  if (c == "color")
    clear = ClearMode::Color;
  else if (c == "depth")
    clear = ClearMode::Depth;
  else if (c == "none")
    clear = ClearMode::None;
  else
    r.Fail("clear", "expected color, depth or none");
  clearColor = r.Col("clearColor", Color{0, 0, 0, 1});
  // Without the key the default layer stays; an empty array leaves a camera that draws no layer.
  if (r.Has("layers")) layers = r.Strings("layers");
  depth = r.Int("depth", 0);
  renderToTarget = r.Bool("target", false);
  enabled = r.Bool("enabled", true);
}

bool Camera::DrawsLayer(const char* name) const {
  return std::find(layers.begin(), layers.end(), name) != layers.end();
}

Mat4 Camera::View() const {
  Node* n = GetNode();
  // The scale is fixed at 1 so that the node's own scale does not distort the view.
  return Mat4::TRS(n->WorldPosition(), n->WorldRotation(), {1, 1, 1}).Inverse();
}

Mat4 Camera::Projection(Vec2 overscan) const {
  // Half the view's height at distance 1, about 0.577 for 60 degrees.
  float t = std::tan(fov * kDeg2Rad * 0.5f);
  Mat4 p;
  for (float& v : p.m) v = 0;
  // An overscan of 2 halves the scale, so twice the width fits.
  p.at(0, 0) = 1.0f / (aspect * t * overscan.x);
  p.at(1, 1) = 1.0f / (t * overscan.y);
  // Left-handed: view space z grows away from the camera; clip w = z.
  p.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  // With the term above, depth after division by w runs from -1 at the near plane to 1 at the far
  // plane, so the two planes must differ.
  p.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  p.at(3, 2) = 1;
  return p;
}

Camera::Ray Camera::ViewportPointToRay(Vec2 vp) const {
  float t = std::tan(fov * kDeg2Rad * 0.5f);
  // The centre (0.5, 0.5) gives (0, 0, 1), straight ahead; the corner (1, 1) gives (aspect * t, t,
  // 1).
  Vec3 d{(2 * vp.x - 1) * aspect * t, (2 * vp.y - 1) * t, 1};
  Node* n = GetNode();
  return {n->WorldPosition(), n->WorldRotation().Rotate(d).Normalized()};
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
  Vec3 v = View().TransformPoint(world);
  float t = std::tan(fov * kDeg2Rad * 0.5f);
  // A point in the camera's own plane would divide by zero, so it maps to the centre with z 0.
  // Points behind the camera keep a negative z.
  if (v.z == 0) return {0.5f, 0.5f, 0};
  return {(v.x / (v.z * aspect * t)) * 0.5f + 0.5f, (v.y / (v.z * t)) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorld(Vec3 vp) const {
  float t = std::tan(fov * kDeg2Rad * 0.5f);
  // Undoes WorldToViewport for any z but 0: the ray direction before normalizing, scaled by the
  // depth.
  Vec3 v{(2 * vp.x - 1) * aspect * t * vp.z, (2 * vp.y - 1) * t * vp.z, vp.z};
  Node* n = GetNode();
  return n->WorldPosition() + n->WorldRotation().Rotate(v);
}

}  // namespace eng

namespace eng {
Material& Sprite::InstanceMaterial() {
  if (!material) material = std::make_shared<Material>();
  // The cache holds a reference too, so a cached material is copied. A cloned sprite copies the
  // ownMaterial flag along with the shared pointer, so the count is what separates the two.
  if (material.use_count() > 1 || !ownMaterial) {
    material = std::make_shared<Material>(*material);
    ownMaterial = true;
  }
  return *material;
}
}  // namespace eng
