// A bear's body: its parts, colouring, pose and motion routines, and how a
// bear is created from its template, hidden, shown, found and removed.
#include "game/bears/bear_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/events.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {

bool Has(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void ForEachOC(eng::Node& n, const std::function<void(ObjectController&)>& fn) {
  for (auto& c : n.Components())
    if (auto* oc = eng::As<ObjectController>(c.get())) fn(*oc);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachOC(*n.Child(i), fn);
}

// A destroyed node cuts off its whole subtree, so a bear below one is neither listed nor cleared.
void ForEachBear(eng::Node& n, const std::function<void(BearController&)>& fn) {
  if (n.Destroyed()) return;
  for (auto& c : n.Components())
    if (auto* b = eng::As<BearController>(c.get())) fn(*b);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachBear(*n.Child(i), fn);
}

// names must hold a value, as it is dereferenced unchecked; ToColor tests that first.
bool Listed(const BearController::Names& names, const std::string& n) {
  return std::find(names->begin(), names->end(), n) != names->end();
}

}  // namespace

void BearController::Load(const eng::FieldReader& r) {
  mspeed = r.Float("mspeed", 1);
  eat = r.Bool("eat", false);
  notoc = r.Bool("notoc", false);
  ate = r.Int("ate", 0);
  // Read only when present, so that an absent field leaves the two default eye names in place.
  if (r.Has("eyes")) eyes = r.Strings("eyes");
  infollow = r.Bool("infollow", false);
  hided = r.Bool("hided", false);
  tri = r.Int("tri", 0);
  boom = r.Bool("boom", false);
}

// Copies every field, then drops the pointers into the source's figure and scene; kept, they would
// make the copy pose and colour the source's sprites. Clearing parts_ lets TakeParts run again on
// the copy. Plain state such as ate, stage and infollow is carried over.
std::unique_ptr<eng::Component> BearController::Clone() const {
  auto c = std::make_unique<BearController>(*this);
  c->srs.clear();
  c->lhand = c->rhand = c->head = c->ears = c->patch = c->face = c->nose = nullptr;
  c->leye = c->reye = c->body = c->legs = c->mask = nullptr;
  c->target = nullptr;
  c->par = nullptr;
  c->track.clear();
  c->parts_ = false;
  return c;
}

void BearController::TakeParts() {
  // Start calls this again after Add has; a second pass would reset the pose and the lit colours
  // under routines that are already running.
  if (parts_) return;
  parts_ = true;
  ResetAnim();
  eng::Node* n = GetNode();
  lhand = Utils::FindOC(n, "left_hand");
  rhand = Utils::FindOC(n, "right_hand");
  head = Utils::FindOC(n, "head");
  ears = Utils::FindOC(n, "ears");
  patch = Utils::FindOC(n, "patch");
  face = Utils::FindOC(n, "face");
  nose = Utils::FindOC(n, "nose");
  leye = Utils::FindOC(n, "left_eye");
  mask = Utils::FindOC(n, "mask");
  reye = Utils::FindOC(n, "right_eye");
  body = Utils::FindOC(n, "body");
  legs = Utils::FindOC(n, "legs");
  srs.clear();
  ForEachOC(*n, [this](ObjectController& oc) {
    // toc is the lit colour that Update paints with; white is the starting point for every part.
    oc.toc = {1, 1, 1, 1};
    srs.push_back(&oc);
  });
  notoc = false;
}

// A bear made by Add has its parts already; the bestiary's copies and
// authored bears take them here.
void BearController::Start() { TakeParts(); }

void BearController::Update() {
  // The head stands for the whole figure: without one, or while it is inactive, nothing is
  // coloured.
  if (!head || !head->GetNode()->ActiveInHierarchy()) return;
  SceneController* sc = GetParent();
  bool black = sc && sc->CheckDark() && !notoc;
  for (ObjectController* oc : srs) {
    if (Has(oc->GetNode()->Name(), "_eye")) continue;
    // Repainted on each update, so a colour set directly on a part other than an eye does not
    // last. To change how a part looks when lit, change its toc, as ToColor does.
    oc->SetColor(black ? eng::Color{0, 0, 0, 1} : oc->toc);
  }
}

// The bear is passed as the owner, which is what DestroyBear later stops routines by. Without
// Global::CP the routine is not started and the handle is empty.
eng::RoutineHandle BearController::Own(eng::Routine r, const char* kind) {
  if (!Global::CP) return {};
  return Global::CP->Run(std::move(r).Kind(kind), this);
}

void BearController::SetSortOrder(int order) {
  auto* group = GetNode()->Get<eng::SortGroup>();
  if (!group) group = GetNode()->Add<eng::SortGroup>();
  group->order = order;
}

void BearController::Trace(const char* event, const std::string& act) const {
  // Leaves before any JSON is built when nobody listens.
  if (!eng::HasEventSink()) return;
  SceneController* sc = GetParent();
  nlohmann::json fields = {{"kind", GetNode()->Name()},
                           {"scene", sc ? nlohmann::json(sc->GetNode()->Name()) : nlohmann::json(nullptr)},
                           {"event", event}};
  if (!act.empty()) fields["act"] = act;
  if (std::string_view(event) == "show") fields["stage"] = stage;
  eng::EmitEvent("bear", fields);
}

void BearController::Add(SceneController* sc, eng::Vec3 size, const std::string& what,
                         const std::string& act) {
  const std::string& name = GetNode()->Name();
  // Written to this template before it is copied, and kept there even if no copy gets made. A name
  // holding both words ends at 1.5.
  if (Has(name, "sister")) mspeed = 0.75f;
  if (Has(name, "skeleton")) mspeed = 1.5f;
  if (!sc) return;
  eng::Node* at = Utils::FindChildCon(sc->GetNode(), what);
  // The copy becomes a sibling of the found node, so a node without a parent or a world cannot
  // serve.
  if (!at || !at->Parent() || !at->GetWorld()) return;
  auto* sprite = at->Get<eng::Sprite>();
  auto* box = at->Get<eng::HitBox>();
  int order = sprite ? sprite->order : 0;
  float height = box ? box->size.y : 0;

  eng::Node* copy = at->GetWorld()->Instantiate(*GetNode(), at->Parent());
  // Behaviour is chosen by words in the node's name, so the copy must carry the template's name.
  copy->SetName(name);
  copy->SetActive(true);
  auto* bear = copy->Get<BearController>();
  if (!bear) return;
  bear->ate = 0;
  // Done here rather than left to Start, so that the part pointers and lit colours are set before
  // a routine begun below can use them.
  bear->TakeParts();
  copy->localScale = size;
  bear->iniscale = copy->localScale;
  bear->SetSortOrder(order + 1);
  // Lowered by a quarter of the hit box's height: a box 4 high puts the bear 1 below the node, and
  // without a box it stands at the node's own position.
  copy->localPosition = at->localPosition - eng::Vec3{0, 0.25f * height, 0};
  bear->Trace("add", act);
  if (act == "seq") {
    // Hidden first, then given its target and scene, and only then handed the routine, so the
    // routine finds all of it in place. target is null if the node has no ObjectController.
    bear->Hide();
    bear->target = at->Get<ObjectController>();
    bear->par = sc;
    bear->Own(bear->Seq(), "Seq");
  } else if (act == "fuckup") {
    bear->Own(bear->Fuck(), "Fuck");
  }
}

void BearController::Hide() {
  ForEachOC(*GetNode(), [](ObjectController& oc) { oc.Hide(); });
}

void BearController::Show() {
  // Taken before the parts are shown, so only a change from not fully visible is traced. One
  // hidden part is enough to count as a change; repeated calls stay silent.
  bool was = IsVisible();
  ForEachOC(*GetNode(), [](ObjectController& oc) { oc.Show(); });
  if (!was) Trace("show");
}

bool BearController::IsVisible() const {
  bool all = true;
  ForEachOC(*GetNode(), [&all](ObjectController& oc) { all = all && oc.IsVisible(); });
  return all;
}

bool BearController::IsReallyVisible() const {
  bool all = true;
  ForEachOC(*GetNode(), [&all](ObjectController& oc) { all = all && oc.ReallyVisible(); });
  return all;
}

// Starts at the bear's own node and climbs, so the nearest SceneController wins; null when there
// is none above.
SceneController* BearController::GetParent() const {
  for (eng::Node* n = GetNode(); n; n = n->Parent())
    if (auto* scene = n->Get<SceneController>()) return scene;
  return nullptr;
}

bool BearController::GetBack() const { return Utils::FindParent(GetNode(), "back") != nullptr; }

eng::Node* BearController::GetBackParent() const {
  if (eng::Node* back = Utils::FindParent(GetNode(), "back")) return back;
  return Utils::FindParent(GetNode(), "front");
}

void BearController::DestroyBear() {
  eng::Node* n = GetNode();
  // Makes a second call on a bear already destroyed do nothing.
  if (!n || n->Destroyed()) return;
  if (Has(n->Name(), "skeleton"))
    for (SceneController* s : Global::Scenes)
      if (Has(s->GetNode()->Name(), "motel"))
        for (ObjectController* oc : s->Objects())
          if (Has(oc->GetNode()->Name(), "door")) oc->locked = false;
  // The routines end before the node goes, so that none resumes on a bear that no longer exists.
  if (Global::CP) Global::CP->StopAllContains("", this);
  // Must precede Destroy, since it reads the node's name and looks up its scene.
  Trace("destroy");
  if (eng::World* world = n->GetWorld()) world->Destroy(n);
}

void BearController::ClearBears(BearController* ex) {
  // Bears are gathered first and destroyed afterwards, so the scene trees do not change while they
  // are being walked.
  std::vector<BearController*> found;
  for (SceneController* s : Global::Scenes)
    ForEachBear(*s->GetNode(), [&](BearController& b) {
      // Only nodes with "bear" in their name are taken, whereas StateList lists any node that
      // carries the component.
      if (&b != ex && Has(b.GetNode()->Name(), "bear")) found.push_back(&b);
    });
  for (BearController* b : found) {
    if (Global::CP) Global::CP->StopAllContains("", b);
    b->DestroyBear();
  }
  // Stopped whether or not a bear was found, and also when ex stays.
  if (Global::Sound) Global::Sound->Stop("eat");
}

// A null scene means all scenes. The order follows Global::Scenes, then depth first within each
// scene.
nlohmann::json BearController::StateList(const std::string* scene) {
  nlohmann::json out = nlohmann::json::array();
  for (SceneController* s : Global::Scenes)
    if (!scene || s->GetNode()->Name() == *scene)
      ForEachBear(*s->GetNode(), [&](BearController& b) {
        out.push_back({{"kind", b.GetNode()->Name()},
                       {"scene", s->GetNode()->Name()},
                       {"back", b.GetBack()},
                       {"visible", b.IsVisible()},
                       {"stage", b.stage},
                       {"infollow", b.infollow}});
      });
  return out;
}

// Searches depth first from the side node itself and returns the first node whose name contains
// "honey". The lambda is held in a std::function because it calls itself.
eng::Node* BearController::Jar() const {
  std::function<eng::Node*(eng::Node*)> find = [&](eng::Node* n) -> eng::Node* {
    // A jar that has been destroyed counts as gone, with everything below it.
    if (n->Destroyed()) return nullptr;
    if (Has(n->Name(), "honey")) return n;
    for (std::size_t i = 0; i < n->ChildCount(); ++i)
      if (eng::Node* j = find(n->Child(i))) return j;
    return nullptr;
  };
  eng::Node* side = GetBackParent();
  return side ? find(side) : nullptr;
}

// ---- Pose ------------------------------------------------------------------

void BearController::ResetAnim() { handsA = headA = faceA = bodyA = headY = jumpA = 0; }

// Applies the pose fields to the parts and skips parts the bear lacks. Routines change fields and
// then call this, so motions on different fields combine into one pose. headY is not read here;
// AnimateHead uses it.
void BearController::Animate() {
  auto move = [](ObjectController* oc, float dx, float dy) {
    if (oc) oc->MoveLocal({dx, dy});
  };
  auto turn = [](ObjectController* oc, eng::Vec2 pivot, float angle) {
    if (oc) oc->RotateLocal(pivot, angle, false);
  };
  // The features shift by different shares of faceA, and the ears shift the opposite way, so the
  // flat face seems to turn. At faceA 1.25 the face moves 0.9375 and the ears -0.3125.
  move(face, 0.75f * faceA, 0);
  move(nose, 0.25f * faceA, 0);
  move(ears, -0.25f * faceA, 0);
  move(patch, 0.25f * faceA, 0);
  move(mask, 0.5f * faceA, 0);
  move(leye, 0.5f * faceA, 0);
  move(reye, 0.5f * faceA, 0);
  // Mirrored pivots and opposite signs make the two hands swing symmetrically.
  turn(lhand, {0.9f, 0.9f}, -handsA);
  turn(rhand, {0.1f, 0.9f}, handsA);
  turn(head, {0.5f, 0.1f}, -headA);
  turn(body, {0.5f, 0.1f}, bodyA);
  turn(legs, {0.5f, 0.5f}, bodyA);
  // The body keeps its turn; its place is its rest place raised by the jump.
  move(body, 0, 0.01f * jumpA);
}

// Turns the hands as Animate does, but shifts the head by headY instead of turning it by headA,
// and leaves the other parts alone.
void BearController::AnimateHead() {
  if (lhand) lhand->RotateLocal({0.9f, 0.9f}, -handsA, false);
  if (rhand) rhand->RotateLocal({0.1f, 0.9f}, handsA, false);
  if (head) head->MoveLocal({0, headY});
}

// ---- Motion routines ---------------------------------------------------------

eng::Routine BearController::ToColor(eng::Color cf, eng::Color ct, float t, Names ex, Names inc) {
  // Gathered once at the start: parts added later are not faded, and these pointers must stay
  // valid until the routine ends or is stopped.
  std::vector<ObjectController*> parts;
  ForEachOC(*GetNode(), [&parts](ObjectController& oc) { parts.push_back(&oc); });
  float e = 0;
  while (e < t) {
    // Capping at t makes the last pass land exactly on ct: with t = 1 and frames of 0.4, e runs
    // 0.4, 0.8, 1. When t is 0 or less the loop does not run and no colour changes.
    e = std::min(e + GetWorld().DeltaTime(), t);
    float k = std::clamp(e / t, 0.0f, 1.0f);
    eng::Color c{cf.r + (ct.r - cf.r) * k, cf.g + (ct.g - cf.g) * k, cf.b + (ct.b - cf.b) * k,
                 cf.a + (ct.a - cf.a) * k};
    for (ObjectController* oc : parts) {
      const std::string& n = oc->GetNode()->Name();
      // Checked before inc, so a name in both lists is left out.
      if (ex && Listed(ex, n)) continue;
      if (inc && !Listed(inc, n)) continue;
      // Sets the lit colour only; Update paints it, or black in a dark scene.
      oc->toc = c;
      // Eyes are left alone by the colouring, so a fade shows on them here.
      if (Has(n, "_eye")) oc->SetColor(c);
    }
    co_await eng::NextFrame();
  }
}

eng::Routine BearController::RotateTime(eng::Vec3 r, float time) {
  eng::Node* n = GetNode();
  for (float e = 0; e < time; e += GetWorld().DeltaTime()) {
    float dt = GetWorld().DeltaTime();
    // r is a turn per second, scaled by the frame's time. Multiplying on the right applies it
    // about the node's own axes, on top of the rotation it has by now.
    n->localRotation = n->localRotation * eng::Quat::Euler(r * dt);
    co_await eng::NextFrame();
  }
}

eng::Routine BearController::MoveTo(eng::Vec3 tar, float time) {
  eng::Node* n = GetNode();
  // tar is an offset from the present position, not a destination: from x = 1 a tar of 2 heads for
  // x = 3. Positions are computed from this stored start, so other changes to localPosition during
  // the move are overwritten.
  eng::Vec3 start = n->localPosition, end = start + tar;
  for (float e = 0; e < time; e += GetWorld().DeltaTime()) {
    n->localPosition = start + (end - start) * std::clamp(e / time, 0.0f, 1.0f);
    co_await eng::NextFrame();
  }
}

// Unlike in MoveTo, tar is the final scale itself and not a difference.
eng::Routine BearController::ScaleTo(eng::Vec3 tar, float time) {
  eng::Node* n = GetNode();
  eng::Vec3 start = n->localScale;
  for (float e = 0; e < time; e += GetWorld().DeltaTime()) {
    n->localScale = start + (tar - start) * std::clamp(e / time, 0.0f, 1.0f);
    co_await eng::NextFrame();
  }
}

namespace {
// The oscillations' shared clock: true while the routine goes on.
bool Tick(float& t, float tm, float dt) {
  // Time advances before the test, so the first pose is for t = dt. With tm = 1 and frames of 0.4
  // there are poses at 0.4 and 0.8, and 1.2 ends the motion without another.
  t += dt;
  return !(tm > 0 && t > tm);
}
}  // namespace

eng::Routine BearController::HandsDown(float tm, float rate, float side) {
  for (float t = 0; Tick(t, tm, GetWorld().DeltaTime());) {
    float u = t * rate;
    faceA = std::sin(2 * eng::kPi * u) * side * 1.25f;
    // The absolute value keeps the hands between 0 and 90, and the phase of 1 has them start at
    // about 76 rather than 0. Face and hands both repeat every 1 / rate seconds.
    handsA = std::fabs(std::sin(eng::kPi * u + 1)) * 90;
    Animate();
    co_await eng::NextFrame();
  }
}

// Swings the face up to 1.25 each way, a full cycle taking 2 / rate seconds; the sign of side
// picks the first direction. HandsDown writes faceA too, so when both run, the one that runs later
// in a frame decides it. The field keeps its last value at the end, and Still brings it back.
eng::Routine BearController::FaceMove(float tm, float rate, float side) {
  for (float t = 0; Tick(t, tm, GetWorld().DeltaTime());) {
    faceA = side * std::sin(eng::kPi * rate * t) * 1.25f;
    Animate();
    co_await eng::NextFrame();
  }
}

// Touches headA alone, up to 20 times side each way, so it can run beside the other oscillations.
eng::Routine BearController::HeadMove(float tm, float rate, float side) {
  for (float t = 0; Tick(t, tm, GetWorld().DeltaTime());) {
    headA = side * std::sin(eng::kPi * rate * t) * 20;
    Animate();
    co_await eng::NextFrame();
  }
}

eng::Routine BearController::Jump(float tm, float rate, float side, float amp) {
  for (float t = 0; Tick(t, tm, GetWorld().DeltaTime());) {
    // The sine also goes negative, so the body dips below its rest place as far as it rises.
    // Animate scales by 0.01: an amp of 10 with side 1 moves it 0.1.
    jumpA = amp * side * std::sin(eng::kPi * rate * t);
    Animate();
    co_await eng::NextFrame();
  }
}

eng::Routine BearController::Still() {
  for (;;) {
    // The share of the remaining distance covered this frame: at a frame of 0.1 seconds it is 0.5,
    // so 90 goes to 45, then 22.5.
    float k = 5 * GetWorld().DeltaTime();
    // Shrinking by a share would only creep towards 0, so values under 0.01 are set to exactly 0;
    // the end test below relies on that.
    for (float* v : {&handsA, &headA, &faceA, &bodyA, &headY, &jumpA})
      *v = std::fabs(*v) < 0.01f ? 0 : *v + (0 - *v) * k;
    Animate();
    // Tested after Animate, so the zero pose is on the parts before the routine ends. An
    // oscillation still writing one of the fields can keep this going.
    if (handsA == 0 && headA == 0 && faceA == 0 && bodyA == 0 && headY == 0 && jumpA == 0) co_return;
    co_await eng::NextFrame();
  }
}

}  // namespace game
