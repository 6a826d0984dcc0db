// Shared set-up for the game's tests: the fixture resource folder, a fresh
// preference store, and Global put back to its state at application start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/input.h"
#include "engine/prefs/global_prefs.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "game/core/coroutine_pool.h"
#include "game/core/game_boot.h"
#include "game/core/global.h"
#include "game/core/sound.h"
#include "game/locations/scene_controller.h"

namespace game::testing {

inline std::filesystem::path FixtureDir() { return std::filesystem::path(NW_TEST_DATA) / "game"; }

// The shipped resource folder without its pictures: a fresh temporary folder
// (named for `tag` and this process) of links to every other part of it, for
// tests that need positions, hit boxes and texts but no pixels. The caller
// removes it.
inline std::filesystem::path ShippedAssetsWithoutPictures(const std::string& tag) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("nw_" + tag + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const fs::directory_entry& e : fs::directory_iterator(NW_ASSETS_DIR))
    if (e.path().filename() != "Pictures") fs::create_directory_symlink(e.path(), dir / e.path().filename());
  return dir;
}

inline void ResetGlobal() {
  Global::ClearLevelReferences();
  Global::Sound = nullptr;
  Global::Lens = 0.5f;
  Global::currentMode = "story";
  Global::currentNight = 1;
  Global::currentFail = 1;
  Global::currentProgress = 1;
  Global::outro = false;
  eng::PostEffect() = eng::PostSettings{};
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::GlobalAssets().Root();
    // The font is loaded once per process from whatever folder is set then;
    // make sure that is the built one with the real faces.
    eng::GlobalAssets().SetRoot(NW_ASSETS_DIR);
    eng::GlobalFont();
    eng::GlobalAssets().SetRoot(FixtureDir());
    game::RegisterComponents(eng::ComponentRegistry::Global());
    eng::SetGlobalPrefs(std::make_unique<eng::Prefs>());
    SetAudioBackend(nullptr);
    ResetGlobal();
    world = std::make_unique<eng::World>();
  }
  void TearDown() override {
    world.reset();
    ResetGlobal();
    SetAudioBackend(nullptr);
    eng::GlobalAssets().SetRoot(previousRoot_);
    if (!ownFolder_.empty()) std::filesystem::remove_all(ownFolder_);
  }

  // The shipped resource folder without its pictures (ShippedAssetsWithoutPictures)
  // is the root for this test; it is removed again at tear-down.
  void UseShippedAssetsWithoutPictures(const std::string& tag) {
    ownFolder_ = ShippedAssetsWithoutPictures(tag);
    eng::GlobalAssets().SetRoot(ownFolder_);
  }
  // A copy of the current resource folder for this test to change, named after
  // the running test; removed at tear-down. The caller makes it the root.
  std::filesystem::path CopyOfResourceFolder(const std::string& tag) {
    namespace fs = std::filesystem;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    ownFolder_ = fs::temp_directory_path() / ("nw_" + tag + "_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(ownFolder_);
    fs::copy(eng::GlobalAssets().Root(), ownFolder_, fs::copy_options::recursive);
    return ownFolder_;
  }
  // Every scene of the level but the menu set up, as a night starts them.
  void InitNightScenes() {
    for (SceneController* s : Global::Scenes)
      if (s->GetNode()->Name() != "motel_day") s->Init();
  }

  // Application scenes load from the resource folder's "Scenes/", as the
  // game loads them, onto a 1600 x 900 screen with the pointer at rest.
  void LoadScenesAsTheGameDoes() {
    world->SetSceneSource([](const std::string& name) {
      eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                              [](const std::string& path) { return eng::GlobalAssets().ReadText(path); });
      return loader.Load("Scenes/" + name);
    });
    eng::Input() = eng::InputState{};
    eng::Input().width = 1600;
    eng::Input().height = 900;
  }

  void Frame(double dt = 1.0 / 60) { world->Frame(dt); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world->Frame(dt);
  }
  // A node with one component of type T, below parent (the scene root when null).
  template <class T>
  T* NodeWith(const std::string& name, eng::Node* parent = nullptr) {
    return world->CreateNode(name, parent)->Add<T>();
  }

  std::unique_ptr<eng::World> world;

 private:
  std::filesystem::path previousRoot_;
  std::filesystem::path ownFolder_;
};

}  // namespace game::testing
