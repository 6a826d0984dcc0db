#include "game/view/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "engine/scene/picking.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/post_process.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/locations/settings_panel.h"
#include "game/view/gesture_controller.h"

namespace game {

namespace {

void Play(const char* name, float volume = 1) {
  if (Global::Sound) Global::Sound->Play(name, false, 0, 0, false, volume);
}

bool Active(const eng::Node* n) { return n && n->ActiveInHierarchy(); }

eng::Node* DirectChild(eng::Node* n, const char* name) {
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (n->Child(i)->Name() == name) return n->Child(i);
  return nullptr;
}

// Every hit box of a scene object below node, inactive ones included.
void CollectHitBoxes(eng::Node& node, std::vector<eng::HitBox*>& out) {
  if (node.Get<ObjectController>())
    if (auto* box = node.Get<eng::HitBox>()) out.push_back(box);
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectHitBoxes(*node.Child(i), out);
}

void ForEachHitBox(eng::Node& node, const std::function<void(eng::HitBox&)>& fn) {
  if (auto* box = node.Get<eng::HitBox>()) fn(*box);
  for (std::size_t i = 0; i < node.ChildCount(); ++i) ForEachHitBox(*node.Child(i), fn);
}

float SmoothStep(float x) { return 3 * x * x - 2 * x * x * x; }

}  // namespace

void CameraController::Load(const eng::FieldReader& r) { fvel = r.Float("fvel", 200); }

void CameraController::Start() { Global::LevelStart(*this); }

void CameraController::Pick(eng::Vec2 vp, eng::Node*& ui, eng::Node*& world) const {
  eng::ScreenPick p = eng::PickScreen(GetWorld(), Global::UICamera, Global::Camera, Global::Lens, vp);
  ui = p.ui;
  world = p.world;
}

void CameraController::Update() {
  if (eng::Input().resized) FitScreen();
  if (nocontrol) return;
  inmap = (Global::Map && Active(Global::Map->GetNode())) || (Global::DVR && Active(Global::DVR->GetNode()));
  if (!Global::Gesture) return;
  GestureController& g = *Global::Gesture;
  eng::Vec2 v = g.Fling();
  if (inflip || inblack) {
    if (g.pressed || g.held) pressMoved = true;
    return;
  }

  // The press is picked where the finger came down, which on a slow frame
  // may be far from where it is by the time the frame runs.
  if (g.pressed) {
    pressMoved = false;
    Pick(g.presspos, oclickui, oclick);
  }
  // The phone sliding under a held finger (the code pad coming up as the
  // hatch is held shut, a message arriving) moves what the finger is on
  // just as a turn does.
  if (g.held && !g.pressed && Global::Cell && Global::Cell->inmove) pressMoved = true;

  if (v.SqrLength() >= 1e-10f) {
    if (std::fabs(v.x) > fvel && !inmap && !oclickui) Flip(v.x < 0 ? -1.0f : 1.0f);
    if (std::fabs(v.y) > fvel && oclickui && Utils::FindParent(oclickui, "Cell") && Global::Cell) {
      Play("whoosh");
      Global::CP->Run(Global::Cell->Move(v.y < 0 ? -1.0f : 1.0f).Kind("Move"));
    }
  }
  // A fling is never also a tap.
  if (std::fabs(v.x) >= fvel || std::fabs(v.y) >= fvel) return;

  if (g.held && !inmap && oclick)
    if (auto* oc = oclick->Get<ObjectController>()) oc->drag = true;

  if (!g.released || g.dragdistance.Length() >= 0.02f) return;
  // A hold that outlasted a turn, a fade or a slide of the phone (a bear
  // turning the view to itself while the hatch is held, the code pad coming
  // up under the finger) would otherwise tap whatever now lies under the
  // finger: a door, a key of the pad.
  if (pressMoved) return;
  eng::Vec2 vp = g.pos;

  // A tap anywhere closes the info panel and does nothing else.
  if (Active(Global::Info)) {
    Global::Info->SetActive(false);
    Play("paper");
    return;
  }
  // The picks are made where the finger leaves the screen.
  eng::Node *u = nullptr, *w = nullptr;
  Pick(vp, u, w);
  if (u) {
    if (Global::Cell) Global::CP->Run(Global::Cell->Process(u).Kind("Process"));
    if (Global::Map) Global::CP->Run(Global::Map->Process(u).Kind("Process"));
    if (Global::DVR) Global::CP->Run(Global::DVR->Process(u).Kind("Process"));
    return;
  }
  if (inmap) return;
  if (w && CurrentScene) Global::CP->Run(CurrentScene->Process(w).Kind("Process"));
}

void CameraController::Flip(float dir) {
  if (inflip || !CurrentScene) return;
  // The day menu cannot be turned before the first night has been won.
  if (Global::currentProgress == 1 && CurrentScene->GetNode()->Name() == "motel_day") return;
  // Nor while its settings panel is open.
  if (settings_panel::IsOpen()) return;
  if (Global::Cell) Global::Cell->Hide();
  if (CurrentScene->inside)
    Global::CP->Run(FlipInsideC(dir).Kind("FlipInsideC"));
  else
    Global::CP->Run(FlipC(dir).Kind("FlipC"));
}

eng::Routine CameraController::FlipC(float dir) {
  SceneController* sc = CurrentScene;
  if (!sc) co_return;
  eng::Node* node = sc->GetNode();
  Play("whoosh");
  inflip = true;
  float c = 0;
  int r = 1;
  // Remembered by identity: an object may be destroyed during the turn.
  std::vector<std::pair<eng::ObjectId, eng::Vec2>> sizes;
  {
    std::vector<eng::HitBox*> boxes;
    CollectHitBoxes(*node, boxes);
    for (eng::HitBox* box : boxes) {
      sizes.emplace_back(box->Id(), box->size);
      box->size = box->size * 1.0001f;
    }
  }
  while (c < 0.5f) {
    c += GetWorld().DeltaTime();
    float a;
    if (r == 1) {
      a = std::clamp(-360 * dir * c, -90.0f, 90.0f);
      if (std::fabs(a) >= 90) {
        r = -1;
        sc->back = !sc->back;
        sc->SwitchBack(sc->back);
        sc->FlipEvent(dir);
      }
    } else {
      a = std::clamp(180 - 360 * dir * c, 0.0f, 360.0f);
    }
    node->SetLocalEuler({0, a, 0});
    co_await eng::NextFrame();
  }
  std::sort(sizes.begin(), sizes.end(), [](auto& x, auto& y) { return x.first < y.first; });
  ForEachHitBox(*GetWorld().SceneRoot(), [&](eng::HitBox& box) {
    auto it = std::lower_bound(sizes.begin(), sizes.end(), box.Id(),
                               [](const auto& e, eng::ObjectId id) { return e.first < id; });
    if (it != sizes.end() && it->first == box.Id()) box.size = it->second;
  });
  node->localRotation = eng::Quat{};
  inflip = false;
}

eng::Routine CameraController::FlipInsideC(float dir) {
  SceneController* sc = CurrentScene;
  if (!sc) co_return;
  eng::Node* node = sc->GetNode();
  Play("whoosh");
  float c = 0;
  inflip = true;
  sc->PresentAll();
  eng::Node* other = DirectChild(node, sc->back ? "front" : "back");
  if (other) other->localPosition = {-dir * Global::width, 0, 0};
  while (c < 0.5f) {
    c += GetWorld().DeltaTime();
    float s = SmoothStep(SmoothStep(std::min(2 * c, 1.0f)));
    node->localPosition = {dir * s * Global::width, 0, 0};
    co_await eng::NextFrame();
  }
  if (other) other->localPosition = {0, 0, 0};
  node->localPosition = {0, 0, 0};
  sc->back = !sc->back;
  sc->SwitchBack(sc->back);
  inflip = false;
}

eng::Routine CameraController::BlackC(float dir, std::optional<eng::Color> w, std::function<bool()> ready) {
  inblack = true;
  float c = 0;
  eng::Color tc = w.value_or(eng::Color{0, 0, 0, 1});
  eng::Node* screen = Utils::FindChild(Global::Effects, "BlackScreen");
  eng::Sprite* sprite = screen ? screen->Get<eng::Sprite>() : nullptr;
  if (!sprite) {
    inblack = false;
    co_return;
  }
  screen->SetActive(true);
  eng::Material& mat = sprite->InstanceMaterial();
  if (dir > 0) {
    mat.color = {0, 0, 0, 0};
    bool done = !ready;
    while (c < 0.5f) {
      if (!done) done = ready();
      c += GetWorld().DeltaTime();
      mat.color = {tc.r, tc.g, tc.b, std::min(2 * c, 1.0f)};
      co_await eng::NextFrame();
    }
    while (!done) {
      done = ready();
      if (!done) co_await eng::NextFrame();
    }
  } else {
    tc = mat.color;
    while (c < 0.5f) {
      c += GetWorld().DeltaTime();
      mat.color = {tc.r, tc.g, tc.b, std::max(1 - 2 * c, 0.0f)};
      co_await eng::NextFrame();
    }
  }
  screen->SetActive(false);
  inblack = false;
}

void CameraController::FitScreen() {
  Align(CurrentScene && CurrentScene->inside);
  if (Global::Cell) Global::Cell->PlaceForScreen();
  settings_panel::PlaceForScreen();
  // The map and the viewer lay out only once they have been opened; an open
  // viewer fits the cameras to the scene it watches.
  if (Global::Map && Global::Map->Awoken()) Global::Map->PlaceForScreen();
  if (Global::DVR && Global::DVR->Awoken()) Global::DVR->PlaceForScreen();
}

void CameraController::Align(bool inside) {
  eng::Camera* cam = Global::Camera;
  if (!cam) return;
  float f = 1;
  if (eng::Node* borders = Utils::FindChild(Global::Effects, "Borders")) {
    borders->SetActive(false);
    if (inside) {
      borders->SetActive(true);
      borders->localScale.x = borders->localScale.y * cam->aspect;
    }
  }
  if (inside) f = 1.1f;
  // Narrower than 16:9: the whole core width shows and the height grows.
  float h = cam->aspect < Global::width / Global::height ? Global::width / cam->aspect : Global::height;
  float k = std::tan(cam->fov * eng::kDeg2Rad * 0.5f);
  eng::Node* camNode = cam->GetNode();
  float sign = camNode->localPosition.z > 0 ? 1.0f : -1.0f;
  camNode->localPosition = {0, 0, sign * f * h / (2 * k)};
  if (Global::UICamera) Global::UICamera->GetNode()->localPosition = {0, 0, sign * Global::height / (2 * k)};
}

eng::Routine CameraController::Storm() {
  eng::Node* rain = Utils::FindChild(Global::Effects, "Rain");
  auto& rnd = eng::GlobalRandom();
  for (;;) {
    if (Active(rain) && rnd.Value() < 0.05f && !(inflip || inblack || inmap)) {
      if (Global::PP) Global::PP->SetKeyword("FLASH", true);
      Play("lt1", 0.1f + 0.2f * rnd.Value());
    }
    co_await eng::Seconds(0.1);
    // A rain switched off meanwhile leaves the flash to the next Show.
    if (Active(rain) && Global::PP) Global::PP->SetKeyword("FLASH", false);
    co_await eng::Seconds(0.5);
  }
}

}  // namespace game
