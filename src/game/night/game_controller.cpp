#include "game/night/game_controller.h"

#include "game/core/global.h"
#include "game/core/sound.h"
#include "game/devices/cell_controller.h"
#include "game/locations/scene_controller.h"

namespace game {

void GameController::Start() {
  SceneController::HideAll();
  if (SceneController* menu = SceneController::Find("motel_day")) {
    menu->Init();
    menu->Show(false);
  }
  if (Global::Cell) Global::Cell->clock = 0;
  Global::currentFail = 1;
  SceneController::phoneV = 0;
  SceneController::alarmV = 0;
  ended = false;
  parovozdeath = false;
  storyEnded = false;
}

void GameController::Update() {
  if (ended) return;
  // Plays what the alarm lights and ringing phones reported during the
  // previous frame's routines, so each frame's loudness sounds exactly once.
  SceneController::AlarmCall();
  if (ended || !Global::Cell || Global::Cell->clock < Global::timeFuckup) return;
  ended = true;
  if (Global::Sound) Global::Sound->Play("clock");
  bool failed = SceneController::GetFuckup();
  if (!Global::CP) return;
  if (failed)
    Global::CP->Run(Fuckup().Kind("Fuckup"));
  else
    Global::CP->Run(Win().Kind("Win"));
}

}  // namespace game
