#include "game/locations/scene_pictures.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/locations/night_taps.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game::scene_pictures {

namespace {

SceneController* Current() { return Global::CC ? Global::CC->CurrentScene : nullptr; }

// The sprite of an object whose picture comes from its resource; a text
// label's resource is a text key, not a picture.
eng::Sprite* PictureSprite(ObjectController& oc) {
  eng::Node* n = oc.GetNode();
  if (oc.resource.empty() || n->Destroyed() || n->Get<eng::TextMesh>()) return nullptr;
  return n->Get<eng::Sprite>();
}

}  // namespace

bool Reachable(const SceneController& s) {
  SceneController* here = Current();
  if (&s == here) return true;
  if (Global::DVR && Global::DVR->Watched() == &s) return true;
  if (!here) return false;
  std::vector<std::string> targets = night_taps::DoorTargets(*here);
  return std::find(targets.begin(), targets.end(), s.GetNode()->Name()) != targets.end();
}

bool LoadAhead(SceneController& s, std::size_t budget) {
  eng::Assets& assets = eng::GlobalAssets();
  std::size_t spent = 0;
  bool waiting = false;
  for (ObjectController* oc : s.Objects()) {
    eng::Sprite* sprite = PictureSprite(*oc);
    if (!sprite || sprite->picture) continue;
    if (spent >= budget) return false;
    bool decoded = !assets.HasImage(oc->resource);
    sprite->picture = assets.LoadImage(oc->resource);
    if (sprite->picture && decoded) {
      // As decoded pixels, also where only the size is read (nothing draws them).
      spent += std::size_t(sprite->picture->width) * std::size_t(sprite->picture->height) * 4;
      eng::UploadAhead(sprite->picture);
    }
    // On its way, or being decoded by the browser: the lookup has asked for
    // it first; it is tried again next frame.
    if (!sprite->picture && (assets.IsArriving(oc->resource) || assets.IsDecoding(oc->resource)))
      waiting = true;
  }
  return !waiting;
}

void Drop(SceneController& s) {
  for (ObjectController* oc : s.Objects()) {
    auto* sprite = oc->GetNode()->Get<eng::Sprite>();
    // Only a picture that the object loads again from its resource is dropped.
    if (sprite && !oc->protect && !oc->resource.empty()) sprite->picture.reset();
  }
  eng::GlobalAssets().ReleaseUnused();
}

void ReleaseUnreachable() {
  SceneController* here = Current();
  std::vector<std::string> targets;
  if (here) targets = night_taps::DoorTargets(*here);
  bool dropped = false;
  for (SceneController* s : Global::Scenes) {
    eng::Node* node = s->GetNode();
    if (s == here || node->ActiveSelf()) continue;
    if (Global::DVR && Global::DVR->Watched() == s) continue;
    if (std::find(targets.begin(), targets.end(), node->Name()) != targets.end()) continue;
    for (ObjectController* oc : s->Objects()) {
      auto* sprite = oc->GetNode()->Get<eng::Sprite>();
      if (!sprite || !sprite->picture || oc->protect || oc->resource.empty()) continue;
      sprite->picture.reset();
      dropped = true;
    }
  }
  if (dropped) eng::GlobalAssets().ReleaseUnused();
}

std::function<bool()> Ahead(SceneController* target) {
  if (!target) return [] { return true; };
  // The first call starts the clock: the fade's first frame.
  auto since = std::make_shared<std::optional<double>>();
  return [target, since]() {
    eng::World* world = target->GetNode()->GetWorld();
    double now = world ? world->Time() : 0;
    if (!*since) *since = now;
    return LoadAhead(*target) || now - **since >= kMostWait;
  };
}

}  // namespace game::scene_pictures
