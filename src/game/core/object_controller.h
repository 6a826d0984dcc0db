// The per-element component of every visible or tappable element: it shows
// and hides the element's picture and hit box without deactivating the node,
// places the node relative to its rest position, tints it, and carries the
// small state other parts of the game keep on elements (door flags, alarm
// code, timer, tint).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"

namespace game {

class SceneController;

class ObjectController : public eng::ComponentOf<ObjectController> {
 public:
  static constexpr const char* kType = "ObjectController";
  void Load(const eng::FieldReader& r) override;
  void Awake() override;
  void Update() override;
  // A copy belongs to another node: it takes that node's components.
  std::unique_ptr<eng::Component> Clone() const override;

  // A picture path loaded lazily into the sprite; for a text label, its key.
  std::string resource;
  float time = 0;
  // The node's own components, taken at wake-up.
  eng::Sprite* SR = nullptr;
  eng::HitBox* CO = nullptr;
  eng::TextMesh* MR = nullptr;  // the text's drawing (its enabled flag)
  eng::TextMesh* TM = nullptr;  // the text itself
  // Rest position (local), from the data or the position at wake-up.
  eng::Vec3 sp;
  bool drag = false;
  bool locked = false;
  bool closed = false;
  bool protect = false;
  std::string rescode = "0000";
  int p = -1;
  eng::Color toc;

  void Hide();
  void Show();
  void HideAll();
  void ShowAll();
  bool OnScene() const;
  bool ReallyVisible() const;
  bool IsVisible() const;
  void SetColor(eng::Color c);
  void MoveLocal(eng::Vec2 offset);
  // Turns about a pivot given as fractions of the hit box ((0, 0) lower left)
  // by angle degrees about the view axis, added to the current rotation when
  // rel is set.
  void RotateLocal(eng::Vec2 pivot, float angle, bool rel);
  // A pie-chart timer from the template "chart" at the element's upper left
  // corner offset by (sx, sy), on the side that holds the element. Null when
  // the template or the side is missing.
  eng::Node* AddChart(float sx, float sy);
  eng::Node* GetBackParent() const;
  bool GetBack() const;
  SceneController* GetParent() const;

 private:
  // Operations may reach elements that never woke (inactive ones, by
  // HideAll); they take the components then.
  void TakeComponents();
  bool taken_ = false;
  bool hasSp_ = false;
};

}  // namespace game
