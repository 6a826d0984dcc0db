// The start of a night: the level is set up afresh, the weather and the honey
// stock reset, then the night's script runs.
#include <algorithm>

#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool Holds(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A door named door_room_1 leads to "room_1": what follows "door_" after the
// last "door" in the name.
std::string DoorTarget(const std::string& door) {
  std::size_t at = door.rfind("door") + 5;
  return at < door.size() ? door.substr(at) : std::string();
}

}  // namespace

std::vector<std::string> GameController::ls(std::initializer_list<const char*> values) {
  return std::vector<std::string>(values.begin(), values.end());
}

void GameController::NightStart(int n) {
  ifs.clear();
  schedule.clear();
  for (SceneController* s : Global::Scenes)
    if (s->GetNode()->Name() != "motel_day") s->Init();
  if (Global::CC && Global::CP) Global::CP->Run(Global::CC->Storm().Kind("Storm"));
  pref::StoreInt(pref::kState, Global::defhoney);
  if (n == -1 || (n >= 1 && n <= Global::nightmax)) Script(n);
}

void GameController::UnlockRooms(const std::vector<std::string>& rooms) {
  openrooms.clear();
  for (SceneController* s : Global::Scenes) {
    eng::Node* scene = s->GetNode();
    if (!Contains(scene->Name(), "motel") && !Contains(scene->Name(), "prohod")) continue;
    for (ObjectController* door : s->Objects()) {
      const std::string& name = door->GetNode()->Name();
      if (!Contains(name, "door_room")) continue;
      std::string target = DoorTarget(name);
      if (Holds(rooms, target)) {
        door->closed = false;
        if (!Contains(target, "izba") && !Contains(target, "prohod")) openrooms.push_back(target);
      } else {
        if (ObjectController* lock = Utils::FindOC(scene, "light_lock_" + target))
          lock->SetColor({0, 0, 0, 1});
        door->closed = true;
      }
    }
  }
}

}  // namespace game
