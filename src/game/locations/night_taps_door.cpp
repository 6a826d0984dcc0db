// Doors during a night: walking between locations, the forest passage whose
// way out is a hidden sequence of turns, the hut halfway along it, and the
// bears left behind in the forest when the player comes out of it.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/bears/bear_controller.h"
#include "game/core/coroutine_pool.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/locations/labels.h"
#include "game/locations/name_match.h"
#include "game/locations/night_taps.h"
#include "game/locations/scene_controller.h"
#include "game/locations/scene_pictures.h"
#include "game/view/camera_controller.h"

namespace game::night_taps {

namespace {

using names::Has;

constexpr const char* kPassage = "room_prohod";
constexpr const char* kClearing = "motel_polyana";
constexpr const char* kHut = "room_izba";

void Play(const char* name) {
  if (Global::Sound) Global::Sound->Play(name);
}

// A fault of the scene data or of a night's set-up, reported once.
void Fault(const std::string& line) {
  static std::set<std::string> reported;
  if (reported.insert(line).second) eng::Log(line);
}

// The scene a door leads to: the text five characters after the last "door"
// in its name, so "door_room_1" leads to "room_1". Empty when nothing follows.
std::string Target(const std::string& n) {
  std::size_t at = n.rfind("door");
  if (at == std::string::npos || at + 5 >= n.size()) return "";
  return n.substr(at + 5);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

eng::Node* Side(SceneController& scene, bool back) {
  eng::Node* node = scene.GetNode();
  for (std::size_t i = 0; i < node->ChildCount(); ++i)
    if (node->Child(i)->Name() == (back ? "back" : "front")) return node->Child(i);
  return nullptr;
}

// The first node below n (n itself included) whose name contains part and
// that has not been destroyed in this frame.
eng::Node* FirstLive(eng::Node* n, const char* part) {
  if (!n || n->Destroyed()) return nullptr;
  if (Has(n->Name(), part)) return n;
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (eng::Node* found = FirstLive(n->Child(i), part)) return found;
  return nullptr;
}

void CollectBears(eng::Node* n, std::vector<BearController*>& out) {
  if (!n || n->Destroyed()) return;
  for (auto& c : n->Components())
    if (auto* bear = eng::As<BearController>(c.get())) out.push_back(bear);
  for (std::size_t i = 0; i < n->ChildCount(); ++i) CollectBears(n->Child(i), out);
}

// Coming out of the forest leaves its bears behind: every bear in the
// passage and in the hut goes with everything it does and the first jar on
// its side, except the lumberjack, who lives there. Only nodes that carry a
// bear count; a node merely named like one is scenery.
void ClearForestBears(SceneController& here) {
  std::vector<BearController*> bears;
  CollectBears(here.GetNode(), bears);
  SceneController* hut = SceneController::Find(kHut);
  if (hut && hut != &here) CollectBears(hut->GetNode(), bears);
  for (BearController* bear : bears) {
    eng::Node* node = bear->GetNode();
    if (node->Destroyed() || Has(node->Name(), "bearlumber")) continue;
    if (Global::CP) Global::CP->StopAllContains("", bear);
    if (eng::Node* jar = FirstLive(bear->GetBackParent(), "honey")) {
      if (Global::Sound) Global::Sound->Stop("eat");
      if (eng::World* world = jar->GetWorld()) world->Destroy(jar);
    }
    bear->DestroyBear();
  }
}

// The hut stands halfway along the way: it shows on the side about to be
// seen when the first half of the way has just been walked, on ways longer
// than two turns, and is hidden on every other arrival.
void PlaceHut(SceneController& passage, const std::string& fmap, const std::string& track) {
  eng::Node* hut = Utils::FindChildCon(passage.GetNode(), "hizhina");
  ObjectController* oc = hut ? hut->Get<ObjectController>() : nullptr;
  if (!oc) return;
  if (fmap.size() > 2 && track == fmap.substr(0, fmap.size() / 2)) {
    if (eng::Node* side = Side(passage, passage.back)) {
      hut->SetParent(side);
      float x = std::fabs(hut->localPosition.x);
      hut->localPosition = {passage.back ? x : -x, hut->localPosition.y, 0};
    }
    oc->ShowAll();
    Play("snd2");
  } else {
    oc->HideAll();
  }
}

// Which side of the target is shown: walking on through the forest keeps the
// view's direction, a room is entered facing its front, and the yard keeps
// the side it was left on.
bool TargetSide(const SceneController& here, const SceneController& target, const std::string& where) {
  const std::string& s = here.GetNode()->Name();
  if ((Has(s, "prohod") && !Has(where, "izba")) || (Has(s, "polyana") && Has(where, "prohod")))
    return here.back;
  if (target.inside) return false;
  if (!here.inside) return here.back;
  return target.back;
}

void CollectTargets(const eng::Node& n, std::vector<std::string>& out) {
  auto add = [&](const std::string& where) {
    if (!where.empty() && std::find(out.begin(), out.end(), where) == out.end()) out.push_back(where);
  };
  if (Has(n.Name(), "door")) {
    std::string where = Target(n.Name());
    if (Has(where, "forest")) {
      add(kPassage);
      add(kClearing);
    } else {
      add(where);
    }
  }
  for (std::size_t i = 0; i < n.ChildCount(); ++i) CollectTargets(*n.Child(i), out);
}

}  // namespace

std::vector<std::string> DoorTargets(const SceneController& scene) {
  std::vector<std::string> out;
  CollectTargets(*scene.GetNode(), out);
  return out;
}

eng::Routine Door(SceneController& scene, eng::Node* t, std::string n) {
  // In the dark a door is not even found: no sound, nothing.
  if (scene.CheckDark()) {
    co_await eng::NextFrame();
    co_return;
  }
  std::string where = Target(n);

  ObjectController* door = t ? t->Get<ObjectController>() : nullptr;
  if (door && (door->closed || door->locked)) {
    // A door held by a bear says so over a door closed for the night.
    if (door->closed) labels::ShowInfo("nottoday");
    if (door->locked) labels::ShowInfo("templocked");
    Play(Has(where, "prohod") ? "evil" : "locked");
    co_await eng::NextFrame();
    co_return;
  }

  // The whole step is worked out before anything changes, so that a door
  // into nowhere leaves the track, the bears and the view as they were.
  CellController* cell = Global::Cell;
  const std::string fmap = cell ? cell->fmap : "";
  std::string track = cell ? cell->ftrack : "";
  bool wrong = false;
  bool out = false;
  // Entering the passage starts the way afresh.
  if (Has(where, "prohod")) track.clear();
  if (Has(where, "forest")) {
    if (fmap.empty()) {
      // No way was laid: there is no turn to get wrong and no other way out
      // of the passage, so the forest lets the player through at once.
      Fault("forest passage: the night laid no way through the forest; its doors lead straight out");
      track.clear();
    } else {
      track += Has(where, "forward") ? "f" : "b";
      if (fmap.compare(0, track.size(), track) != 0) {
        wrong = true;
        track.clear();
      }
    }
    out = EndsWith(track, fmap);
    where = out ? kClearing : kPassage;
  }

  SceneController* target = SceneController::Find(where);
  if (!target) {
    Fault(scene.GetNode()->Name() + "/" + n + ": the door leads to no scene (\"" + where + "\")");
    co_await eng::NextFrame();
    co_return;
  }

  if (cell) cell->ftrack = track;
  if (wrong) Play("evil");
  if (out) ClearForestBears(scene);

  const std::string& s = scene.GetNode()->Name();
  bool outdoors = !scene.inside && !target->inside;
  Play(outdoors || Has(s, "prohod") || Has(where, "prohod") ? "steps" : "lock");
  target->back = TargetSide(scene, *target, where);

  if (Global::CC) Global::CC->CurrentScene = target;
  if (cell) cell->Hide();
  // A wrong turn fades through dark red.
  eng::Color colour{wrong ? 0.5f : 0.0f, 0, 0, 1};
  // The target's pictures load while the screen goes dark.
  if (Global::CC && Global::CP)
    co_await Global::CP->Run(Global::CC->BlackC(1, colour, scene_pictures::Ahead(target)).Kind("BlackC"));

  if (where == kPassage) PlaceHut(*target, fmap, track);
  scene.Hide();
  target->Show(target->back);
  co_await eng::NextFrame();
}

}  // namespace game::night_taps
