/*
 * Checks what a freshly loaded level leaves behind in Global, the preferences, the sound manager
 * and the device settings. Scenes are JSON strings: the world asks the scene source for a name,
 * the loader turns the text into nodes, and the first frame afterwards runs the level start that
 * fills the references. The tests then read Global and compare it with nodes looked up in the
 * world. Loading and running a frame are separate steps, so a test can alter the tree in between.
 * Tests that need another scene replace the source before loading it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/recording_audio.h"
#include "engine/prefs/prefs_storage.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/core/ddol.h"
#include "game/core/device.h"
#include "game/core/locale.h"
#include "game/core/post_process.h"
#include "game/core/text_controller.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"
#include "game_test_support.h"

namespace game {
namespace {

// Starts after the level start and notes what it found then.
struct StartProbe : eng::ComponentOf<StartProbe> {
  static constexpr const char* kType = "StartProbe";
  void Start() override {
    // Copied here because by the end of the frame these values would look the same whatever order
    // the components had started in.
    scenesAtStart = Global::Scenes.size();
    poolAtStart = Global::CP != nullptr;
  }
  std::size_t scenesAtStart = 0;
  bool poolAtStart = false;
};

// Stands in for the phone, whose code lives in a later folder.
struct FakeCell : eng::ComponentOf<FakeCell> {
  // The string, not the C++ class name, ties this component to the reference declared in SetUp, so
  // the two must stay equal.
  static constexpr const char* kType = "CellController";
};
// Filled by the setter declared in SetUp. TearDown clears it before the world goes, so no test
// sees a component of an earlier one.
FakeCell* wiredCell = nullptr;

// Probe stands before the camera, so plain document order would start it ahead of the
// CameraController. Flashlight and Info are inactive to show that the wiring also reaches such
// nodes, while the inactive room_2 must stay out of Global::Scenes. There is no Sound node here:
// the sound manager the tests expect has to come from elsewhere than the scene.
constexpr const char* kLevel = R"({"name": "Level", "children": [
  {"name": "Probe", "components": [{"type": "StartProbe"}]},
  {"name": "Main Camera", "pos": [0, 0, -6.235], "components": [
    {"type": "Camera"}, {"type": "CameraController"}, {"type": "PostProcess"}]},
  {"name": "UICamera", "pos": [0, 0, -6.235], "components": [{"type": "Camera", "layers": ["UI"]}]},
  {"name": "Effects", "layer": "UI", "children": [
    {"name": "Flashlight", "active": false},
    {"name": "Info", "active": false, "children": [
      {"name": "itext", "components": [{"type": "Text"}, {"type": "ObjectController"},
                                        {"type": "HitBox"}, {"type": "TextController"}]}]},
    {"name": "Cell"}]},
  {"name": "Bears"},
  {"name": "motel_day", "components": [{"type": "SceneController"}],
   "children": [{"name": "front"}, {"name": "back"}]},
  {"name": "room_1", "components": [{"type": "SceneController", "inside": true}]},
  {"name": "room_2", "active": false, "components": [{"type": "SceneController"}]}
]})";

class LevelStartTest : public testing::GameTest {
 protected:
  void SetUp() override {
    // Has to run first: it creates the world used below and sets the audio backend to null, which
    // would undo the recorder if it came later.
    GameTest::SetUp();
    eng::ComponentRegistry::Global().Register<StartProbe>();
    // The setter receives a plain component, so the cast yields null for anything that is not a
    // FakeCell.
    DeclareReference("CellController", [](eng::Component* c) { wiredCell = dynamic_cast<FakeCell*>(c); });
    SetAudioBackend(&audio);
    world->SetSceneSource([](const std::string& name) -> std::unique_ptr<eng::Node> {
      // The reader finds no files, so a scene consists of nothing but the text given to LoadText.
      eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                              [](const std::string&) { return std::nullopt; });
      if (name == "Level") return loader.LoadText(kLevel, "Level");
      if (name == "Kept")
        return loader.LoadText(R"({"name": "Kept", "children": [{"name": "keeper",
                                   "components": [{"type": "DDOL"}]}]})",
                               "Kept");
      return nullptr;
    });
    // Back to defaults, so keepAwake and targetFps do not carry over from an earlier test.
    Device() = DeviceHooks{};
  }
  void TearDown() override {
    // Hand the phone's slot back to whoever declared it.
    DeclareReference("CellController", [](eng::Component*) {});
    game::RegisterComponents(eng::ComponentRegistry::Global());
    wiredCell = nullptr;
    // Comes last because it destroys the world and then detaches the audio backend, both while the
    // recorder, a member of this fixture, still exists.
    GameTest::TearDown();
  }
  // Loading only puts the nodes in place; the frame runs the level start. A failed ASSERT here
  // leaves this helper but not the calling test, so callers still check a pointer before following
  // it.
  void LoadLevel() {
    ASSERT_TRUE(world->LoadNow("Level"));
    Frame();
  }
  eng::RecordingAudio audio;
};

TEST_F(LevelStartTest, WiresTheLevel) {
  // Both are off after the fixture's reset, so they are switched on here to show that the level
  // start turns them off again.
  eng::PostEffect().night = eng::PostEffect().flash = true;
  LoadLevel();
  ASSERT_NE(Global::CC, nullptr);
  eng::Node* cam = Global::CC->GetNode();
  EXPECT_EQ(cam->Name(), "Main Camera");
  EXPECT_EQ(Global::Camera, cam->Get<eng::Camera>());
  EXPECT_TRUE(Global::Camera->renderToTarget);
  EXPECT_EQ(Global::UICamera, world->Find("UICamera")->Get<eng::Camera>());
  EXPECT_EQ(Global::PP, cam->Get<PostProcess>());
  EXPECT_FALSE(eng::PostEffect().night);
  EXPECT_FALSE(eng::PostEffect().flash);
  EXPECT_EQ(Global::Effects, world->Find("Effects"));
  ASSERT_NE(Global::Flashlight, nullptr);  // found although inactive
  EXPECT_EQ(Global::Flashlight->Name(), "Flashlight");
  EXPECT_EQ(Global::Info->Name(), "Info");
  ASSERT_NE(Global::Itext, nullptr);
  EXPECT_EQ(Global::Itext->GetNode()->Name(), "itext");
  EXPECT_EQ(Global::Scenes.size(), 2u);  // the inactive scene is not found
  // Bears is active in the level text, so it is the level start that switched it off.
  ASSERT_NE(Global::Bears, nullptr);
  EXPECT_FALSE(Global::Bears->ActiveSelf());
  ASSERT_NE(Global::CP, nullptr);
  EXPECT_TRUE(Global::CP->CheckCoroutines());
  EXPECT_EQ(Global::CP->Host(), Global::CC);
  // A key without an entry comes back as itself, so "?" shows that an entry exists.
  EXPECT_EQ(Locale::Instance().Get("cell_ctext"), "?");
  EXPECT_TRUE(Device().keepAwake);
  EXPECT_EQ(Device().targetFps, 60);
  ASSERT_NE(Global::Sound, nullptr);
  EXPECT_TRUE(Sound::IsLive(Global::Sound));
  EXPECT_EQ(Global::GC, nullptr);  // no night director in this level
}

TEST_F(LevelStartTest, ReferencesOfLaterFoldersAreWiredByTypeName) {
  // LoadLevel will not do here: the phone must be added after the load but before the frame that
  // wires the references.
  ASSERT_TRUE(world->LoadNow("Level"));
  world->Find("Cell")->Add<FakeCell>();
  Frame();
  ASSERT_NE(wiredCell, nullptr);
  EXPECT_EQ(wiredCell->GetNode()->Name(), "Cell");
}

TEST_F(LevelStartTest, RunsBeforeEveryOtherStartUp) {
  LoadLevel();
  auto* probe = world->Find("Probe")->Get<StartProbe>();
  EXPECT_EQ(probe->scenesAtStart, 2u);
  EXPECT_TRUE(probe->poolAtStart);
}

TEST_F(LevelStartTest, FirstStartStoresThreeHoneyJarsAndLaterStartsKeepTheCount) {
  LoadLevel();
  ASSERT_TRUE(eng::GlobalPrefs().HasKey("state"));
  EXPECT_EQ(eng::GlobalPrefs().GetInt("state"), 3);
  // Any value but 3 will do: if the second start wrote the initial count again, the check below
  // would read 3.
  eng::GlobalPrefs().SetInt("state", 1);
  LoadLevel();
  EXPECT_EQ(eng::GlobalPrefs().GetInt("state"), 1);
}

TEST_F(LevelStartTest, CorruptPreferencesFallBackToDefaults) {
  auto storage = std::make_unique<eng::MemoryPrefsStorage>();
  // The text breaks off after "level". The state of 2 in front of the break is not salvaged
  // either: the whole store counts as empty and the first start writes 3.
  storage->text = "{\"state\": 2, \"level\": ";
  eng::SetGlobalPrefs(std::make_unique<eng::Prefs>(std::move(storage)));
  LoadLevel();
  EXPECT_EQ(eng::GlobalPrefs().GetInt("state"), 3);
  EXPECT_FLOAT_EQ(Global::Sound->svolume, 1);
}

// Never finishes by itself, so it is still pending when the level is reloaded and cannot simply
// have run out.
eng::Routine Forever() {
  for (;;) co_await eng::NextFrame();
}

TEST_F(LevelStartTest, ReloadKeepsTheRunStateAndReplacesTheReferences) {
  LoadLevel();
  CameraController* firstCC = Global::CC;
  Sound* firstSound = Global::Sound;
  Global::CP->Run(Forever().Kind("Flash"), Global::CC);
  // All four values differ from what ResetGlobal sets (story, 1, 1, false), so a reload that reset
  // them would be noticed.
  Global::currentMode = "survival";
  Global::currentNight = 999;
  Global::currentFail = 4;
  Global::outro = true;
  world->RequestLoad("Level");
  // Two frames are needed: the first still belongs to the old level, the second runs the level
  // start of the new one.
  Frame();  // the load happens at the end of this frame
  Frame();
  EXPECT_NE(Global::CC, firstCC);
  EXPECT_EQ(Global::CP->Host(), Global::CC);
  EXPECT_TRUE(Global::CP->CheckCoroutines());
  EXPECT_EQ(Global::Sound, firstSound);
  // The sound manager outlives the level below the keep root; a second child would mean the reload
  // had added another.
  EXPECT_EQ(world->KeepRoot()->ChildCount(), 1u);
  EXPECT_EQ(Global::currentMode, "survival");
  EXPECT_EQ(Global::currentNight, 999);
  EXPECT_EQ(Global::currentFail, 4);
  EXPECT_TRUE(Global::outro);
}

TEST_F(LevelStartTest, SoundManagerOfALaterSceneGivesWay) {
  LoadLevel();
  Sound* first = Global::Sound;
  // Replaced only after the first load, so that the kept sound manager already exists when Intro
  // brings its own.
  world->SetSceneSource([](const std::string&) -> std::unique_ptr<eng::Node> {
    eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                            [](const std::string&) { return std::nullopt; });
    return loader.LoadText(R"({"name": "Intro", "children": [{"name": "Sound",
                               "components": [{"type": "Sound"}, {"type": "AudioPlayer"}]}]})",
                           "Intro");
  });
  ASSERT_TRUE(world->LoadNow("Intro"));
  Frame();
  EXPECT_EQ(Global::Sound, first);
  EXPECT_EQ(world->FindAllActive<Sound>().size(), 1u);
}

TEST_F(LevelStartTest, MissingTemplatesAndNodesLeaveReferencesEmpty) {
  auto dir = std::filesystem::temp_directory_path() / ("nw-empty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // With an empty resource folder there is no template to build the sound manager from. TearDown
  // sets the previous root again, so the folder can be deleted at the end of the test.
  eng::GlobalAssets().SetRoot(dir);
  world->SetSceneSource([](const std::string&) -> std::unique_ptr<eng::Node> {
    eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                            [](const std::string&) { return std::nullopt; });
    return loader.LoadText(R"({"name": "Level", "children": [
        {"name": "cam", "components": [{"type": "CameraController"}]}]})",
                           "Level");
  });
  LoadLevel();
  // The camera reference depends on the CameraController alone; the node has no Camera component,
  // so Global::Camera stays null. The preferences are still initialised.
  EXPECT_NE(Global::CC, nullptr);
  EXPECT_EQ(Global::Sound, nullptr);
  EXPECT_EQ(Global::Camera, nullptr);
  EXPECT_EQ(Global::UICamera, nullptr);
  EXPECT_EQ(Global::Effects, nullptr);
  EXPECT_EQ(Global::Itext, nullptr);
  EXPECT_EQ(Global::Bears, nullptr);
  EXPECT_TRUE(Global::Scenes.empty());
  EXPECT_EQ(eng::GlobalPrefs().GetInt("state"), 3);
  std::filesystem::remove_all(dir);
}

TEST_F(LevelStartTest, DDOLKeepsTheFirstCopyOnly) {
  ASSERT_TRUE(world->LoadNow("Kept"));
  eng::Node* keeper = world->Find("keeper");
  ASSERT_NE(keeper, nullptr);
  // The move below the keep root is already done when LoadNow returns, without a frame.
  EXPECT_EQ(keeper->Parent(), world->KeepRoot());
  ASSERT_TRUE(world->LoadNow("Kept"));
  // The second load brings another keeper; after this frame one DDOL is left, and it is the first
  // node, not the new one.
  Frame();
  EXPECT_EQ(world->FindAllActive<DDOL>().size(), 1u);
  EXPECT_EQ(world->Find("keeper"), keeper);
}

}  // namespace
}  // namespace game
