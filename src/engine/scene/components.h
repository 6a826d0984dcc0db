// The engine's own components: sprite, hit box, sort group, camera and the
// sound manager's audio player slot. Text and particles have files of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

struct Material;

class Sprite : public ComponentOf<Sprite> {
 public:
  static constexpr const char* kType = "Sprite";
  void Load(const FieldReader& r) override;
  void Awake() override;

  std::shared_ptr<const Image> picture;
  std::string picturePath;  // loaded at wake-up when set in the data
  bool enabled = true;
  Color color;
  std::shared_ptr<Material> material;  // null: the plain sprite material; shared until InstanceMaterial
  std::string materialName;
  bool ownMaterial = false;
  bool flipX = false, flipY = false;
  int order = 0;
  bool hasSize = false;
  Vec2 size{1, 1};  // world units when hasSize; otherwise picture pixels / kPixelsPerUnit
  Vec2 pivot{0.5f, 0.5f};
  // A frame whose middle is see-through: (x, y) are the widths of its left
  // and right bands and the heights of its top and bottom bands, as
  // fractions of the picture; the middle they leave is not drawn at all, so
  // a full-screen frame costs the GPU only its bands. (0, 0): the whole picture.
  Vec2 hollow{0, 0};

  static constexpr float kPixelsPerUnit = 150.0f;
  // A material of this sprite alone, so changing its colour changes no other sprite.
  Material& InstanceMaterial();
  // The drawn size in the node's units; zero without a picture.
  Vec2 DrawnSize() const;
};

// Tries again to load every sprite's and particle effect's picture named in
// the data that was missing when it woke, in the subtree (active or not): the
// resource folder can gain files while the game runs (the browser page
// fetches most of it in the background), and a picture handed to a decoder
// comes back in a later frame. Returns how many pictures were loaded.
std::size_t LoadMissingPictures(Node& root);

// A flat-colour or sprite material with a colour property ("_Color").
struct Material {
  std::string name;
  bool flat = false;
  Color color;
};

class HitBox : public ComponentOf<HitBox> {
 public:
  static constexpr const char* kType = "HitBox";
  void Load(const FieldReader& r) override;
  Vec2 size{1, 1};
  Vec2 offset;
  bool enabled = true;
  bool trigger = false;  // set: never picked
  // A surface under controls (a panel, a piece of furniture) rather than a
  // control: picked like any box, but without a tap area of its own, and
  // the tap areas of the controls drawn above it take presses from it.
  bool surface = false;
};

class SortGroup : public ComponentOf<SortGroup> {
 public:
  static constexpr const char* kType = "SortGroup";
  void Load(const FieldReader& r) override { order = r.Int("order", 0); }
  int order = 0;
};

enum class ClearMode : unsigned char { Color, Depth, None };

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kType = "Camera";
  void Load(const FieldReader& r) override;

  float fov = 60;  // vertical, degrees
  float nearPlane = 0.3f, farPlane = 1000;
  float aspect = 16.0f / 9.0f;  // set by the host from the screen
  ClearMode clear = ClearMode::Color;
  Color clearColor{0, 0, 0, 1};
  std::vector<std::string> layers{"Default"};
  int depth = 0;
  bool enabled = true;  // a disabled camera draws nothing
  // Draws into the post effect's target (the world view) rather than on top
  // of the screen; several such cameras draw into it in depth order.
  bool renderToTarget = false;
  Vec3 sortAxis{0, 0, 1};

  bool DrawsLayer(const char* name) const;
  Mat4 View() const;
  Mat4 Projection(Vec2 overscan = {1, 1}) const;
  // Viewport points: (0,0) bottom left, (1,1) top right of the screen.
  struct Ray {
    Vec3 origin, dir;
  };
  Ray ViewportPointToRay(Vec2 vp) const;
  Vec3 WorldToViewport(Vec3 world) const;  // z: distance along the view axis
  Vec3 ViewportToWorld(Vec3 vp) const;     // vp.z: distance along the view axis
};

// One player of the sound manager; the game's sound component owns its state.
class AudioPlayer : public ComponentOf<AudioPlayer> {
 public:
  static constexpr const char* kType = "AudioPlayer";
};

}  // namespace eng
