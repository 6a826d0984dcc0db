/*
 * Links the game's shared references to a level's nodes when it starts and empties them when it is
 * unloaded. Types from folders built on top of this one come in by name: DeclareReference files a
 * setter, and WireReference looks it up and hands it the component found on a node. LevelStart
 * registers ClearLevelReferences with the world, so the wiring is paired with a clearing. The
 * sound manager stays outside this cycle: SoundInit replaces it only when it is no longer live.
 */
#include "game/core/global.h"

#include <map>

#include "engine/prefs/global_prefs.h"
#include "engine/render/frame_renderer.h"
#include "game/core/container.h"
#include "game/core/coroutine_pool.h"
#include "game/core/device.h"
#include "game/core/locale.h"
#include "game/core/post_process.h"
#include "game/core/pref_keys.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {
std::map<std::string, std::function<void(eng::Component*)>>& Slots() {
  static std::map<std::string, std::function<void(eng::Component*)>> slots;
  return slots;
}
}  // namespace

void DeclareReference(const std::string& type, std::function<void(eng::Component*)> store) {
  Slots()[type] = std::move(store);
}

// A null node or a missing component still reaches the setter as null, so a declared slot is
// emptied rather than left pointing into an earlier level.
void WireReference(const std::string& type, eng::Node* node) {
  auto it = Slots().find(type);
  if (it != Slots().end()) it->second(node ? node->GetByType(type) : nullptr);
}

void Global::SoundInit(eng::World& world) {
  if (game::Sound::IsLive(Sound)) return;
  // Cleared before the template is loaded, so a failed load leaves null and not a manager that is
  // no longer live.
  Sound = nullptr;
  std::unique_ptr<eng::Node> prefab = Container::LoadTemplate("prefabs/Sound");
  if (!prefab) return;
  eng::Node* node = world.Instantiate(*prefab, world.SceneRoot());
  node->SetName("Sound");
  if (auto* s = node->Get<game::Sound>(); s && game::Sound::IsLive(s)) {
    Sound = s;
    return;
  }
  // The copy gave way to a manager that came with the scene data.
  for (auto* s : world.FindAllActive<game::Sound>())
    if (game::Sound::IsLive(s)) Sound = s;
}

void Global::LevelStart(CameraController& cc) {
  eng::World& world = cc.GetWorld();
  eng::Node* camNode = cc.GetNode();

  Device().KeepAwake(true);
  // Makes sure a honey count is stored: an absent key becomes 3, while a saved 5 is written back
  // as 5.
  eng::GlobalPrefs().SetInt(pref::kState, eng::GlobalPrefs().GetInt(pref::kState, defhoney));
  SoundInit(world);
  Locale::Instance().Set("cell_ctext", "?");
  Device().TargetFps(60);
  CP = std::make_unique<CoroutinePool>(cc);
  world.onSceneUnloading = [] { ClearLevelReferences(); };

  Camera = camNode->Get<eng::Camera>();
  eng::Node* ui = world.Find("UICamera");
  UICamera = ui ? ui->Get<eng::Camera>() : nullptr;

  WireReference("GameController", camNode);
  CC = &cc;
  if (PP) {
    // The keywords live in the engine's post settings, which outlast the component, so a look left
    // on by the previous level would otherwise carry over.
    PP->SetKeyword("NIGHT", false);
    PP->SetKeyword("FLASH", false);
  }
  if (Camera) Camera->renderToTarget = true;
  WireReference("GestureController", camNode);

  Effects = world.Find("Effects");
  // The overlay's panels show one at a time over the night: their pictures
  // go onto atlas pages together, so they draw from few textures.
  if (Effects) eng::UploadAheadTree(*Effects);
  Flashlight = Utils::FindChild(Effects, "Flashlight");
  Info = Utils::FindChild(Effects, "Info");
  eng::Node* itext = Utils::FindChild(Info, "itext");
  Itext = itext ? itext->Get<TextController>() : nullptr;
  WireReference("CellController", Utils::FindChild(Effects, "Cell"));
  WireReference("MapController", Utils::FindChild(Effects, "Map"));
  WireReference("DVRController", Utils::FindChild(Effects, "DVR"));

  Scenes = world.FindAllActive<SceneController>();

  Bears = world.Find("Bears");
  if (Bears) Bears->SetActive(false);

  // Transparent sprites of equal sort order are drawn far to near along z.
  if (Camera) Camera->sortAxis = {0, 0, 1};
}

// A level reference added to LevelStart needs its line here too, or it would dangle once the nodes
// are freed.
void Global::ClearLevelReferences() {
  PP = nullptr;
  CC = nullptr;
  GC = nullptr;
  Gesture = nullptr;
  Cell = nullptr;
  Map = nullptr;
  DVR = nullptr;
  Flashlight = nullptr;
  CP.reset();
  Scenes.clear();
  Camera = nullptr;
  UICamera = nullptr;
  Bears = nullptr;
  Effects = nullptr;
  Info = nullptr;
  Itext = nullptr;
}

}  // namespace game
