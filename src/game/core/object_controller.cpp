/*
 * Works on an element through its sprite, hit box and text, which TakeComponents looks up once and
 * caches for the other methods. Hiding and showing switch those components and leave the node
 * active, so Update keeps running. Moves and turns start from the rest position sp, not from where
 * the node is now, so repeated calls do not drift. The scene queries instead climb the node's
 * parents.
 */
#include "game/core/object_controller.h"

#include <functional>

#include "engine/assets/assets.h"
#include "engine/core/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/container.h"
#include "game/core/global.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game {

void ObjectController::Load(const eng::FieldReader& r) {
  resource = r.String("resource", "");
  time = r.Float("time", 0);
  // Remembered separately because a zero vector is a valid rest position; without the flag, Awake
  // could not tell it from an absent one.
  hasSp_ = r.Has("sp");
  sp = r.V3("sp", {});
  locked = r.Bool("locked", false);
  closed = r.Bool("closed", false);
  protect = r.Bool("protect", false);
  rescode = r.String("rescode", "0000");
  p = r.IntIn("p", -1, -1, 2);  // the hidden digit is one of the first three
  toc = r.Col("toc", eng::Color{});
}

// The cached pointers name the source node's components, so the copy drops them and looks up its
// own at first use.
std::unique_ptr<eng::Component> ObjectController::Clone() const {
  auto c = std::make_unique<ObjectController>(*this);
  c->SR = nullptr;
  c->CO = nullptr;
  c->MR = c->TM = nullptr;
  c->taken_ = false;
  return c;
}

// The lookup happens once even if it finds nothing, so a component added to the node afterwards is
// not picked up.
void ObjectController::TakeComponents() {
  if (taken_) return;
  eng::Node* n = GetNode();
  SR = n->Get<eng::Sprite>();
  CO = n->Get<eng::HitBox>();
  TM = MR = n->Get<eng::TextMesh>();
  taken_ = true;
}

void ObjectController::Awake() {
  TakeComponents();
  // Once set, the rest position travels with copies of the element.
  if (!hasSp_) {
    sp = GetNode()->localPosition;
    hasSp_ = true;
  }
}

void ObjectController::Update() {
  if (drag && !eng::Input().pointer.held) drag = false;
  // The picture is loaded at the first update with the sprite enabled, so an element that stays
  // hidden loads none.
  if (SR && SR->enabled && !SR->picture && !resource.empty())
    SR->picture = eng::GlobalAssets().LoadImage(resource);
}

// Text is not switched here: a label with an enabled text mesh still counts as visible in
// IsVisible.
void ObjectController::Hide() {
  TakeComponents();
  if (CO) CO->enabled = false;
  if (SR) SR->enabled = false;
}

void ObjectController::Show() {
  TakeComponents();
  if (CO) CO->enabled = true;
  if (SR) SR->enabled = true;
}

namespace {
// Visits n itself first, then its whole subtree, inactive nodes included.
void ForEachBelow(eng::Node& n, const std::function<void(ObjectController&)>& fn) {
  for (auto& c : n.Components())
    if (auto* oc = eng::As<ObjectController>(c.get())) fn(*oc);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachBelow(*n.Child(i), fn);
}
}  // namespace

void ObjectController::HideAll() {
  ForEachBelow(*GetNode(), [](ObjectController& oc) { oc.Hide(); });
}

void ObjectController::ShowAll() {
  ForEachBelow(*GetNode(), [](ObjectController& oc) { oc.Show(); });
}

bool ObjectController::OnScene() const {
  SceneController* scene = nullptr;
  // Inactive nodes are passed over, not treated as a stop: an element that is itself switched off
  // still counts as on scene while its scene's node is active.
  for (eng::Node* n = GetNode(); n && !scene; n = n->Parent())
    if (n->ActiveInHierarchy()) scene = n->Get<SceneController>();
  if (!scene || !scene->GetNode()->ActiveInHierarchy()) return false;
  return !(Global::CC && Global::CC->inmap);
}

bool ObjectController::ReallyVisible() const { return GetNode()->ActiveInHierarchy(); }

// Looks at the enabled flags alone, whereas ReallyVisible looks at the node's active state alone.
// Being const, it reads the components directly when they are not cached yet.
bool ObjectController::IsVisible() const {
  eng::Node* n = GetNode();
  eng::Sprite* sprite = taken_ ? SR : n->Get<eng::Sprite>();
  eng::TextMesh* text = taken_ ? MR : n->Get<eng::TextMesh>();
  return (sprite && sprite->enabled) || (text && text->enabled);
}

void ObjectController::SetColor(eng::Color c) {
  TakeComponents();
  if (SR) SR->color = c;
  if (TM) TM->color = c;
}

// Calling this twice with (1, 0) leaves the node at sp + (1, 0), not sp + (2, 0).
void ObjectController::MoveLocal(eng::Vec2 offset) {
  GetNode()->localPosition = sp + eng::Vec3{offset.x, offset.y, 0};
}

void ObjectController::RotateLocal(eng::Vec2 pivot, float angle, bool rel) {
  TakeComponents();
  eng::Node* n = GetNode();
  eng::Quat turn = eng::Quat::AxisAngle({0, 0, 1}, angle);
  eng::Quat q = rel ? n->localRotation * turn : turn;
  eng::Vec2 size = CO ? CO->size : eng::Vec2{};
  // The arm runs from the pivot to the box's centre. For a 2 by 1 box and pivot (0, 0) it is (1,
  // 0.5); a turn of 90 degrees makes it (-0.5, 1), so the node lands at sp + (-1.5, 0.5). Pivot
  // (0.5, 0.5), or no hit box, gives a zero arm and a turn in place.
  eng::Vec3 arm{size.x * 0.5f - pivot.x * size.x, size.y * 0.5f - pivot.y * size.y, 0};
  n->localRotation = q;
  n->localPosition = sp + q.Rotate(arm) - arm;
}

eng::Node* ObjectController::AddChart(float sx, float sy) {
  TakeComponents();
  const eng::Node* chart = Container::GetPrefab("chart");
  eng::Node* side = GetBackParent();
  eng::Node* n = GetNode();
  if (!chart || !side || !n->GetWorld()) return nullptr;
  eng::Node* c = n->GetWorld()->Instantiate(*chart, side);
  eng::Vec2 size = CO ? CO->size : eng::Vec2{};
  c->localPosition = {n->localPosition.x - size.x * 0.5f + sx, n->localPosition.y + size.y * 0.5f + sy, 0};
  c->SetName("chart_" + n->Name());
  auto* group = c->Get<eng::SortGroup>();
  if (!group) group = c->Add<eng::SortGroup>();
  // One above the element's own sprite, so the chart is drawn over it.
  group->order = (SR ? SR->order : 0) + 1;
  return c;
}

eng::Node* ObjectController::GetBackParent() const {
  if (eng::Node* back = Utils::FindParent(GetNode(), "back")) return back;
  return Utils::FindParent(GetNode(), "front");
}

bool ObjectController::GetBack() const { return Utils::FindParent(GetNode(), "back") != nullptr; }

// Starts at the node itself and, unlike OnScene, accepts an inactive scene.
SceneController* ObjectController::GetParent() const {
  for (eng::Node* n = GetNode(); n; n = n->Parent())
    if (auto* scene = n->Get<SceneController>()) return scene;
  return nullptr;
}

}  // namespace game
