/*
 * Sets up the map's nodes, draws the forest path and turns camera taps into an open viewer. Nodes
 * are tied to scenes by name alone: Target cuts the scene's name out of a label or camera name,
 * and Closed looks for that scene's door. Map and viewer take turns on screen, Open closing the
 * viewer and Process switching the map off before the viewer comes on. Each switch of a node is
 * followed by UpdateInmap, which reads the nodes' active state and would give a stale answer if
 * called earlier.
 */
#include "game/devices/map_controller.h"

#include <algorithm>
#include <functional>

#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "engine/text/utf8.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Searching backwards from position 0 tests that position alone, so the rest of the string is not
// scanned.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool Active(const eng::Node* n) { return n && n->ActiveInHierarchy(); }

// Visits n itself first, then its children depth first, inactive nodes included.
void ForEachBelow(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
  fn(n);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachBelow(*n.Child(i), fn);
}

constexpr char32_t kForward = U'\u2B61';  // an upward arrow
constexpr char32_t kBack = U'\u2B63';     // a downward arrow

}  // namespace

void MapController::Awake() { SetUp(); }

void MapController::SetUp() {
  // A second pass would start the lamps' routines again.
  if (setUp_) return;
  setUp_ = true;
  PlaceForScreen();
  ForEachBelow(*GetNode(), [&](eng::Node& n) {
    auto* box = n.Get<eng::HitBox>();
    // Only nodes with a hit box are set up; a label without one keeps its look from the scene
    // data.
    if (!box) return;
    const std::string& name = n.Name();
    if (Global::CP) {
      if (Contains(name, "light_nid"))
        Global::CP->Run(SceneController::Doormotel(&n, 2, 1, 1).Kind("Doormotel"), &n);
      if (Contains(name, "light_screen"))
        Global::CP->Run(SceneController::Doormotel(&n, 0.5f, 1.9f, 1).Kind("Doormotel"), &n);
    }
    if (name == "label_fmap") {
      // The path is written by the phone at night start, before the map is
      // ever shown: the label keeps it as it stands.
      if (auto* tc = n.Get<TextController>()) tc->noinit = true;
      if (auto* text = n.Get<eng::TextMesh>()) {
        text->style.characterSize = 0.2f;
        text->color = Utils::ycol;
        text->style.alignment = eng::TextAlignment::Left;
        text->style.anchor = eng::TextAnchor::MiddleLeft;
      }
    }
    if (name == "label_mapexit")
      if (auto* text = n.Get<eng::TextMesh>()) text->color = {1, 1, 1, 1};
    // No routine may be run on these nodes here: SceneController::GetAlarm takes one owned by an
    // indicator for a raised alarm.
    if (Contains(name, "ind_"))
      if (auto* oc = n.Get<ObjectController>()) oc->Hide();
    if (StartsWith(name, "camera") || name == "map_exit") box->trigger = false;
    // "label_room_1" gives "room_1", whose door is "door_room_1". The grey is settled once, here,
    // whereas Process asks Closed anew at each camera tap.
    if (StartsWith(name, "label_room") && Closed(Target(name, "label")))
      if (auto* text = n.Get<eng::TextMesh>()) text->color = {0.5f, 0.5f, 0.5f, 1};
  });
}

void MapController::Update() {
  // Nothing of the night is shown once it is over.
  if (GameController::ended) {
    GetNode()->SetActive(false);
    UpdateInmap();
  }
}

void MapController::PlaceForScreen() {
  float aspect = Global::Camera ? Global::Camera->aspect : Global::width / Global::height;
  // The scale is relative to the shape Global::width and height describe: at 16 by 10, a camera
  // aspect of 2 gives 2 / 1.6 = 1.25. Without a camera it is 1.
  if (eng::Node* fon = Utils::FindChild(GetNode(), "fon"))
    fon->localScale = {aspect / (Global::width / Global::height), 1, 1};
}

// The character after the word is skipped unchecked. A missing word, or nothing after that
// character, gives an empty string: both "camera" and "camera_" do.
std::string MapController::Target(const std::string& name, const std::string& word) {
  std::size_t at = name.rfind(word);
  if (at == std::string::npos) return "";
  at += word.size() + 1;
  return at < name.size() ? name.substr(at) : std::string();
}

// Only scenes with "motel" in their name are searched, and the door's name must match in full. A
// scene for which no such door is found counts as open.
bool MapController::Closed(const std::string& scene) {
  if (scene.empty()) return false;
  const std::string door = "door_" + scene;
  for (SceneController* s : Global::Scenes) {
    if (!Contains(s->GetNode()->Name(), "motel")) continue;
    for (ObjectController* oc : s->Objects())
      if (oc->closed && oc->GetNode()->Name() == door) return true;
  }
  return false;
}

bool MapController::IsOpen() { return Global::Map && Active(Global::Map->GetNode()); }

void MapController::UpdateInmap() {
  if (Global::CC) Global::CC->inmap = IsOpen() || DVRController::IsOpen();
}

void MapController::Open() {
  if (GameController::ended || !Global::Map) return;
  SceneController::HideAll();
  if (Global::Cell) Global::Cell->Hide();
  // Close2 rather than Close, which would show the player's scene again. It also sets inmap while
  // the map is still off, hence the refresh at the end.
  if (Global::DVR) Global::DVR->Close2();
  if (Global::Flashlight) Global::Flashlight->SetActive(false);
  Global::Map->GetNode()->SetActive(true);
  UpdateInmap();
}

void MapController::UpdateFm(int h) {
  eng::Node* node = Utils::FindChild(GetNode(), "label_fmap");
  TextController* label = node ? node->Get<TextController>() : nullptr;
  if (!label) return;
  // One element per step, so that the positions below count steps; in UTF-8 each arrow takes three
  // bytes. A character other than f or b is kept as it is.
  std::u32string s;
  for (char c : Global::Cell ? Global::Cell->fmap : std::string())
    s += c == 'f' ? kForward : c == 'b' ? kBack : c;
  // Only the second half of the path is ever hidden, and a hidden step is
  // always drawn (so a path of one step with h > 0 shows "?"); an empty path
  // has nothing to hide.
  if (h > 0 && !s.empty()) {
    const int len = int(s.size());
    const int m = len / 2;
    // With "ffbfb" and h = 3, len is 5, m is 2 and want is 2, so two of the steps at 2, 3 and 4
    // are hidden. The second half has at least want steps, so the loop below can finish.
    const int want = std::max(1, std::min(m, h));
    for (int hidden = 0; hidden < want;) {
      int i = eng::GlobalRandom().Range(m, len);
      // A step drawn twice does not count, and another is drawn.
      if (s[std::size_t(i)] == U'?') continue;
      s[std::size_t(i)] = U'?';
      ++hidden;
    }
  }
  label->Change(eng::EncodeUtf8(s));
}

eng::Routine MapController::Process(eng::Node* u) {
  if (!u || GameController::ended) co_return;
  const std::string n = u->Name();
  if (n == "map_exit") {
    if (Global::Sound) Global::Sound->Play("beep", false, 0, 0, false, 0.25f, 0.75f);
    // Close serves the map as well: it switches the map off and brings the player's scene back
    // even if no camera was open.
    if (Global::DVR) Global::DVR->Close();
  }
  // The parent test keeps out nodes elsewhere in the overlay whose names also start with "camera".
  if (StartsWith(n, "camera") && Utils::FindParent(u, GetNode()->Name()) == GetNode()) {
    std::string where = Target(n, "camera");
    if (!SceneController::Find(where)) {
      // The flag is shared by all cameras, so only the first bad name is logged.
      static bool logged = false;
      if (!logged) eng::Log("the map's camera " + n + " names no scene");
      logged = true;
    } else if (!Closed(where) && Global::DVR) {
      if (Global::Sound) Global::Sound->Play("camin");
      if (Global::Cell) Global::Cell->Hide();
      GetNode()->SetActive(false);
      Global::DVR->GetNode()->SetActive(true);
      UpdateInmap();
      co_await eng::EndOfFrame();
      // The night may have ended or the viewer closed during the wait, so both are tested again
      // before the routines start.
      if (!GameController::ended && DVRController::IsOpen()) Global::DVR->Watch(where);
    }
  }
  co_await eng::NextFrame();
}

}  // namespace game
