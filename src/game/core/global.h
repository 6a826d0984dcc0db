// The game's shared state: references to the level's controllers and overlay
// nodes (wired again by every level start), the fixed settings, and the state
// of the current run, which survives scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/coroutine_pool.h"

namespace game {

class CameraController;
class CellController;
class DVRController;
class GameController;
class GestureController;
class MapController;
class PostProcess;
class SceneController;
class Sound;
class TextController;

struct Global {
  // References. The pool is owned here: one per level start, and its
  // registry dies with it (the routines themselves end with the level).
  static inline PostProcess* PP = nullptr;
  static inline CameraController* CC = nullptr;
  static inline GameController* GC = nullptr;
  static inline GestureController* Gesture = nullptr;
  static inline CellController* Cell = nullptr;
  static inline MapController* Map = nullptr;
  static inline DVRController* DVR = nullptr;
  static inline eng::Node* Flashlight = nullptr;
  static inline std::unique_ptr<CoroutinePool> CP;
  static inline std::vector<SceneController*> Scenes;
  static inline eng::Camera* Camera = nullptr;
  static inline eng::Camera* UICamera = nullptr;
  static inline eng::Node* Bears = nullptr;
  static inline eng::Node* Effects = nullptr;
  static inline eng::Node* Info = nullptr;
  static inline TextController* Itext = nullptr;
  static inline game::Sound* Sound = nullptr;

  // Settings. Only Lens changes, through PostProcess::SetLens.
  static inline float Lens = 0.5f;
  static constexpr float width = 12.8f;
  static constexpr float height = 7.2f;
  static constexpr int nightmax = 7;
  static constexpr int defhoney = 3;
  static constexpr float timeFuckup = 360.0f;

  // Run state: level starts keep it.
  static inline std::string currentMode = "story";
  static inline int currentNight = 1;
  static inline int currentFail = 1;
  static inline int currentProgress = 1;
  static inline bool outro = false;

  // Creates the sound manager from "prefs/Sound" unless a live one exists.
  static void SoundInit(eng::World& world);
  // The level's start-up, run by the camera controller before any other
  // component's start-up step.
  static void LevelStart(CameraController& cc);
  // Empties every reference into the level (the sound manager, which outlives
  // it, stays): run when the level is unloaded, before its nodes are freed.
  static void ClearLevelReferences();
};

// References to components whose code lives in folders built on top of this
// one (night director, gesture sampler, phone, map, camera viewer). Such a
// folder declares its slot next to registering its type, so the level start
// wires the slot by the type's data name without including its header.
void DeclareReference(const std::string& type, std::function<void(eng::Component*)> store);
template <class T>
void DeclareReference(T*& slot) {
  DeclareReference(T::kType, [&slot](eng::Component* c) { slot = eng::As<T>(c); });
}
// Hands the component of that type on node (none when node is null or lacks
// it) to its declared slot; nothing when no slot was declared for the type.
void WireReference(const std::string& type, eng::Node* node);

}  // namespace game
