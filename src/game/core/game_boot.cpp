#include "game/core/game_boot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/input.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "game/bears/bear_controller.h"
#include "game/core/captions.h"
#include "game/core/ddol.h"
#include "game/core/flashlight.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/post_process.h"
#include "game/core/pref_keys.h"
#include "game/core/settings.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/intro/intro.h"
#include "game/locations/scene_controller.h"
#include "game/locations/settings_panel.h"
#include "game/night/game_controller.h"
#include "game/night/night_hooks.h"
#include "game/view/camera_controller.h"
#include "game/view/gesture_controller.h"

namespace game {

void RegisterComponents(eng::ComponentRegistry& registry) {
  registry.Register<ObjectController>();
  registry.Register<TextController>();
  registry.Register<SceneController>();
  registry.Register<CameraController>();
  registry.Register<GestureController>();
  DeclareReference(Global::Gesture);
  registry.Register<MapController>();
  DeclareReference(Global::Map);
  registry.Register<DVRController>();
  DeclareReference(Global::DVR);
  registry.Register<GameController>();
  DeclareReference(Global::GC);
  registry.Register<CellController>();
  DeclareReference(Global::Cell);
  registry.Register<Sound>();
  registry.Register<DDOL>();
  registry.Register<PostProcess>();
  registry.Register<PieChart>();
  registry.Register<Flashlight>();
  registry.Register<Intro>();
  registry.Register<BearController>();
  registry.Register<Captions>();
}

// The intro opens the application when the resource folder holds it; content
// without one (test folders, art previews) opens straight into the level.
std::string FirstScene() {
  return eng::GlobalAssets().Exists("Scenes/" + std::string(kIntroScene)) ? kIntroScene : kLevelScene;
}

namespace {

bool IsScene(const eng::Node& n) { return n.GetByType("SceneController") != nullptr; }

eng::Node* FindScene(eng::World& world, const std::string& name) {
  for (std::size_t i = 0; i < world.SceneRoot()->ChildCount(); ++i) {
    eng::Node* root = world.SceneRoot()->Child(i);
    if (root->Name() == name && IsScene(*root)) return root;
  }
  return nullptr;
}

// Content without the game's camera controller (test folders, art previews)
// has no level start and so no scene model: show the side directly and fit
// the cameras as the camera controller would.
std::string PreviewShow(eng::World& world, eng::Node* target, bool back) {
  for (std::size_t i = 0; i < world.SceneRoot()->ChildCount(); ++i) {
    eng::Node* root = world.SceneRoot()->Child(i);
    if (IsScene(*root)) root->SetActive(root == target);
  }
  for (std::size_t i = 0; i < target->ChildCount(); ++i) {
    eng::Node* side = target->Child(i);
    if (side->Name() == "front") side->SetActive(!back);
    if (side->Name() == "back") side->SetActive(back);
  }
  bool inside = false;
  if (auto* sc = target->Get<SceneController>()) {
    inside = sc->inside;
    sc->back = back;
  }
  for (auto* cam : world.FindAllActive<eng::Camera>()) {
    float k = std::tan(cam->fov * eng::kDeg2Rad * 0.5f);
    float aspect = eng::Input().Aspect();
    float h = aspect < 12.8f / 7.2f ? 12.8f / aspect : 7.2f;
    float f = inside && cam->DrawsLayer("Default") ? 1.1f : 1.0f;
    float z = cam->DrawsLayer("Default") ? f * h / (2 * k) : 7.2f / (2 * k);
    cam->GetNode()->localPosition = {0, 0, -z};
  }
  return "";
}

// The level's own camera controller, once its level start has run. Between a
// load of the level (at the end of a frame) and the next frame's start-up
// steps, Global still names the controllers of the level that was unloaded.
bool SceneModel(const eng::World& world) {
  std::vector<CameraController*> found = world.FindAllActive<CameraController>();
  return !found.empty() && found.front() == Global::CC && found.front()->Started();
}

// A level was loaded and its level start has not run yet.
bool LevelStarting(const eng::World& world) {
  return !SceneModel(world) && !world.FindAllActive<CameraController>().empty();
}

// Both at once, with one look through the world.
enum class Phase { kNoModel, kStarting, kModel };
Phase PhaseOf(const eng::World& world) {
  std::vector<CameraController*> found = world.FindAllActive<CameraController>();
  if (found.empty()) return Phase::kNoModel;
  return found.front() == Global::CC && found.front()->Started() ? Phase::kModel : Phase::kStarting;
}

int Pref(const char* key, int def) { return eng::GlobalPrefs().GetInt(key, def); }

// The scene a security camera shows, or null while the viewer is closed.
nlohmann::json Viewed() {
  SceneController* sc = DVRController::IsOpen() ? Global::DVR->Watched() : nullptr;
  return sc ? nlohmann::json(sc->GetNode()->Name()) : nlohmann::json(nullptr);
}

struct GameHooks : ScriptHooks {
  std::string Show(eng::World& world, const std::string& scene, bool back) override {
    eng::Node* target = FindScene(world, scene);
    if (!target) return "no scene named " + scene;
    if (LevelStarting(world)) return "show: the level is still starting";
    if (!SceneModel(world)) {
      previewScene = scene;
      return PreviewShow(world, target, back);
    }
    SceneController* sc = SceneController::Find(scene);
    if (!sc) return "the scene " + scene + " was not in the level when it started";
    SetUpForPreview(*sc);
    SceneController::HideAll();
    sc->Show(back);
    return "";
  }
  // A door leads only to scenes that the night start has set up; before a
  // night, a preview sets up a scene the first time it is shown in a level
  // (the menu sets itself up at the level start).
  void SetUpForPreview(SceneController& sc) {
    if (setUpIn != Global::CP.get()) {
      setUpIn = Global::CP.get();
      setUp.clear();
    }
    bool nightRuns = Global::Cell && Global::Cell->GetNode()->ActiveInHierarchy();
    const std::string& name = sc.GetNode()->Name();
    if (nightRuns || name.find("day") != std::string::npos || !setUp.insert(sc.Id()).second) return;
    sc.Init();
  }
  std::string Lights(eng::World& world, bool on) override {
    if (!SceneModel(world)) return "lights needs the scene model: this content has no camera controller";
    SceneController* sc = Global::CC->CurrentScene;
    if (!sc) return "lights: no scene is shown";
    // A visible on-variant means its lights are on; pressing it puts them out.
    for (ObjectController* oc : sc->Objects()) {
      const std::string& n = oc->GetNode()->Name();
      if (n.find("switch") == std::string::npos || !oc->IsVisible()) continue;
      bool offVariant = n.find("off") != std::string::npos;
      if (offVariant != on) continue;
      if (Global::Sound) Global::Sound->Play("switch");
      sc->Switcher(oc->GetNode());
    }
    return "";
  }
  std::string SetClock(eng::World&, double seconds) override { return night::SetClock(seconds); }
  // Leaves the intro as a press there would, at once: the sounds it plays
  // stop and the level loads now, between two frames.
  std::string Skip(eng::World& world) override {
    if (world.CurrentScene() != kIntroScene) return "";
    if (Global::Sound) Global::Sound->StopAll();
    if (!world.LoadNow(kLevelScene)) return "skip: the level cannot be loaded";
    return "";
  }
  bool Busy(const eng::World& world) const override {
    if (LevelStarting(world)) return true;
    if (!SceneModel(world)) return false;
    const CameraController& cc = *Global::CC;
    return cc.inflip || cc.inblack || cc.nocontrol || (Global::Cell && Global::Cell->inmove);
  }
  nlohmann::json State(const eng::World& world) const override {
    nlohmann::json s = Fields(world, {});
    s["loaded"] = world.CurrentScene();  // the application scene: "Intro" or "Level"
    return s;
  }
  nlohmann::json State(const eng::World& world, std::span<const std::string_view> names) const override {
    nlohmann::json s = Fields(world, names);
    if (Wanted(names, "loaded")) s["loaded"] = world.CurrentScene();
    return s;
  }
  nlohmann::json BearsHere(const eng::World& world) const override {
    if (!SceneModel(world) || !Global::CC->CurrentScene) return nlohmann::json::array();
    return BearController::StateList(&Global::CC->CurrentScene->GetNode()->Name());
  }
  // Empty names: every field.
  static bool Wanted(std::span<const std::string_view> names, std::string_view name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
  }
  // What the fields are read from once the scene model runs.
  struct Model {
    const CameraController& cc;
    SceneController* sc;
  };
  using Field = nlohmann::json (*)(const Model&);
  struct NamedField {
    std::string_view name;
    Field get;
  };
  nlohmann::json Fields(const eng::World& world, std::span<const std::string_view> names) const {
    nlohmann::json out = nlohmann::json::object();
    if (const Phase phase = PhaseOf(world); phase != Phase::kModel) {
      nlohmann::json scene =
          phase == Phase::kStarting ? nlohmann::json(nullptr) : nlohmann::json(previewScene);
      if (Wanted(names, "scene")) out["scene"] = scene;
      if (Wanted(names, "back")) out["back"] = false;
      return out;
    }
    const Model m{*Global::CC, Global::CC->CurrentScene};
    for (const NamedField& f : kFields)
      if (Wanted(names, f.name)) out[std::string(f.name)] = f.get(m);
    return out;
  }
  // The scenes whose alarm is up, in scene order.
  static nlohmann::json Alarms() {
    nlohmann::json alarms = nlohmann::json::array();
    for (std::string& name : SceneController::RaisedAlarms()) alarms.push_back(std::move(name));
    return alarms;
  }
  // The code on each raised alarm's map indicator ("0000": none) and its
  // hidden digit (-1: none).
  static nlohmann::json Codes() {
    nlohmann::json codes = nlohmann::json::object();
    for (SceneController* s : Global::Scenes) {
      const std::string& name = s->GetNode()->Name();
      if (!SceneController::GetAlarm(name)) continue;
      if (ObjectController* ind = AlarmIndicator(name)) codes[name] = {{"code", ind->rescode}, {"p", ind->p}};
    }
    return codes;
  }
  static nlohmann::json PhoneEntry() {
    return Global::Cell && Global::Cell->ectm && Global::Cell->ectm->t ? Global::Cell->ectm->t->text
                                                                       : std::string();
  }
  // The forest path as the map draws it: an arrow a step, "?" for a step it
  // hides.
  static std::string MapWay() {
    eng::Node* map = Global::Map ? Global::Map->GetNode() : nullptr;
    eng::Node* label = map ? Utils::FindChild(map, "label_fmap") : nullptr;
    auto* text = label ? label->Get<eng::TextMesh>() : nullptr;
    return text ? text->text : std::string();
  }
  // The code the phone's code pad asks for, as its screen shows it ("?" for
  // a digit hidden in the room), or null while the pad is not out.
  static nlohmann::json PhoneCode() {
    if (!Global::Cell || !Global::Cell->ctm) return nullptr;
    eng::Node* codes = Utils::FindChild(Global::Cell->GetNode(), "codes");
    if (!codes || !codes->ActiveInHierarchy() || !Global::Cell->ctm->t) return nullptr;
    return Global::Cell->ctm->t->text;
  }
  // The digits written on the shown side of the scene (a code's hidden
  // digit), by label name.
  static nlohmann::json Digits(SceneController* sc) {
    nlohmann::json out = nlohmann::json::object();
    if (!sc) return out;
    for (ObjectController* oc : sc->Objects()) {
      const std::string& n = oc->GetNode()->Name();
      if (n.rfind("label_num", 0) != 0 || !oc->GetNode()->ActiveInHierarchy()) continue;
      auto* text = oc->GetNode()->Get<eng::TextMesh>();
      if (!text || !text->enabled || text->text.size() != 1 || !std::isdigit(uint8_t(text->text[0])))
        continue;
      out[n] = text->text;
    }
    return out;
  }
  // The player's settings as saved, and whether the menu's panel is open.
  static nlohmann::json Settings() {
    const settings::Values v = settings::Read();
    return {{"sound", v.sound},
            {"music", v.music},
            {"brightness", v.brightness},
            {"captions", v.captions},
            {"open", settings_panel::IsOpen()}};
  }
  // The night's timed events: kind, due time, whether each has happened.
  static nlohmann::json Schedule() {
    nlohmann::json out = nlohmann::json::array();
    if (!Global::GC) return out;
    for (const GameController::ScheduledEvent& e : Global::GC->schedule)
      out.push_back({{"who", e.who}, {"time", e.time}, {"happened", e.happened}});
    return out;
  }
  static ObjectController* AlarmIndicator(const std::string& scene) {
    eng::Node* map = Global::Map ? Global::Map->GetNode() : Utils::FindChild(Global::Effects, "Map");
    eng::Node* ind = Utils::FindChildCon(map, "ind_" + scene);
    return ind ? ind->Get<ObjectController>() : nullptr;
  }
  // The noise timer of every appliance of the scene, by node name.
  static nlohmann::json Appliances(SceneController* sc) {
    static constexpr std::string_view kWords[] = {"kosilka",  "chaynik",  "bachok", "igrushki", "holodilnik",
                                                  "musicbox", "budilnik", "trubka", "shum"};
    nlohmann::json out = nlohmann::json::object();
    if (!sc) return out;
    for (ObjectController* oc : sc->Objects()) {
      const std::string& n = oc->GetNode()->Name();
      if (n.rfind("chart_", 0) == 0) continue;
      bool appliance = n == "fbox";
      for (std::string_view w : kWords) appliance = appliance || n.find(w) != std::string::npos;
      if (appliance) out[n] = oc->time;
    }
    return out;
  }
  // Every field of the line, by name.
  static constexpr NamedField kFields[] = {
      {"scene",
       [](const Model& m) {
         return m.sc ? nlohmann::json(m.sc->GetNode()->Name()) : nlohmann::json(nullptr);
       }},
      {"back", [](const Model& m) { return nlohmann::json(m.sc && m.sc->back); }},
      {"clock", [](const Model&) { return nlohmann::json(Global::Cell ? Global::Cell->clock : 0.0f); }},
      {"mode", [](const Model&) { return nlohmann::json(Global::currentMode); }},
      {"night", [](const Model&) { return nlohmann::json(Global::currentNight); }},
      {"fail", [](const Model&) { return nlohmann::json(Global::currentFail); }},
      {"honey", [](const Model&) { return nlohmann::json(Pref(pref::kState, 0)); }},
      {"level", [](const Model&) { return nlohmann::json(Pref(pref::kLevel, 1)); }},
      {"date", [](const Model&) { return nlohmann::json(Pref(pref::kDate, 1)); }},
      {"ended", [](const Model&) { return nlohmann::json(GameController::ended); }},
      {"nocontrol", [](const Model& m) { return nlohmann::json(m.cc.nocontrol); }},
      {"inflip", [](const Model& m) { return nlohmann::json(m.cc.inflip); }},
      {"inblack", [](const Model& m) { return nlohmann::json(m.cc.inblack); }},
      {"inmap", [](const Model& m) { return nlohmann::json(m.cc.inmap); }},
      {"map", [](const Model&) { return nlohmann::json(MapController::IsOpen()); }},
      {"viewer", [](const Model&) { return Viewed(); }},
      {"night_look", [](const Model&) { return nlohmann::json(Global::PP && Global::PP->Keyword("NIGHT")); }},
      {"phone_up", [](const Model&) { return nlohmann::json(Global::Cell && Global::Cell->top); }},
      {"dark", [](const Model& m) { return nlohmann::json(m.sc && m.sc->CheckDark()); }},
      {"alarms", [](const Model&) { return Alarms(); }},
      {"bears", [](const Model&) { return BearController::StateList(); }},
      {"routines",
       [](const Model&) { return nlohmann::json(Global::CP ? Global::CP->Count() : std::size_t(0)); }},
      {"codes", [](const Model&) { return Codes(); }},
      {"fmap",
       [](const Model&) { return nlohmann::json(Global::Cell ? Global::Cell->fmap : std::string()); }},
      {"ftrack",
       [](const Model&) { return nlohmann::json(Global::Cell ? Global::Cell->ftrack : std::string()); }},
      {"openrooms",
       [](const Model&) {
         return nlohmann::json(Global::GC ? Global::GC->openrooms : std::vector<std::string>());
       }},
      {"appliances", [](const Model& m) { return Appliances(m.sc); }},
      {"events", [](const Model&) { return Schedule(); }},
      {"phone_code", [](const Model&) { return PhoneCode(); }},
      {"phone_entry", [](const Model&) { return PhoneEntry(); }},
      {"digits", [](const Model& m) { return Digits(m.sc); }},
      {"settings", [](const Model&) { return Settings(); }},
      {"captions", [](const Model&) { return nlohmann::json(Captions::OnScreen()); }},
      {"map_way", [](const Model&) { return nlohmann::json(MapWay()); }},
  };
  std::string previewScene;
  const CoroutinePool* setUpIn = nullptr;
  std::set<eng::ObjectId> setUp;
};

}  // namespace

ScriptHooks& Hooks() {
  static GameHooks hooks;
  return hooks;
}

bool NightUnderWay(const eng::World& world) {
  if (!SceneModel(world) || GameController::ended || !Global::Cell) return false;
  const eng::Node* cell = Global::Cell->GetNode();
  return cell && cell->ActiveInHierarchy();
}

}  // namespace game
