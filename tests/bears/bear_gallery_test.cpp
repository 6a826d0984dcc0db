// Pictures of the bears in the shipped level, for looking at them as a
// player would: each kind lit and in the dark, the approach stages, the
// window watch, the attack, the train rushing in and the time-up scene.
// Runs only when NW_BEAR_SHOTS names a folder to write into (and an
// offscreen OpenGL ES context can be made); it checks no behaviour.
#include <cstdlib>
#include <filesystem>

#include "engine/platform/platform.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/png_writer.h"
#include "game/bears/bear_controller.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/utils.h"
#include "game/game_test_support.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game::testing {
namespace {

// One size serves the offscreen target, every rendered frame and the input's width and height, so
// the game lays itself out for exactly the pixels that are saved.
constexpr int kW = 1280, kH = 720;

// Shot draws nothing itself: it reads back what the last Step rendered. A test therefore changes
// the scene, runs at least one frame, and only then takes the picture.
class BearGallery : public GameTest {
 protected:
  // GTEST_SKIP returns from here, but TearDown still runs. A skip for the missing variable leaves
  // out empty and the base fixture untouched; a skip for the missing context comes after both are
  // set up, so the full teardown is then due.
  void SetUp() override {
    const char* dir = std::getenv("NW_BEAR_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "set NW_BEAR_SHOTS to a folder to take the pictures";
    out = dir;
    GameTest::SetUp();
    renderer = eng::MakeOffscreenRenderer(kW, kH);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL ES 2 context";
    frames = std::make_unique<eng::FrameRenderer>(*renderer);
    eng::GlobalAssets().SetRoot(NW_ASSETS_DIR);
    LoadScenesAsTheGameDoes();
    eng::Input().width = kW;
    eng::Input().height = kH;
    ASSERT_TRUE(world->LoadNow("Level"));
    Step();
    std::filesystem::create_directories(out);
    Global::currentNight = 2;
  }
  // The frame renderer was built on the renderer, so it is released first. The two GameController
  // flags are static and would carry an ended night into the next test.
  void TearDown() override {
    if (out.empty()) return;  // skipped before any set-up
    frames.reset();
    renderer.reset();
    GameController::ended = GameController::parovozdeath = false;
    GameTest::TearDown();
  }
  void Step() {
    world->Frame(1.0 / 60, [&] { frames->Render(*world, kW, kH); });
  }
  // Adding a half rounds to the nearest frame, so a product just under a whole number loses none:
  // 0.35 s gives 21 frames and 0.7 s gives 42.
  void Steps(double s) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) Step();
  }
  void Shot(const std::string& name) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(w, h, rgba));
    ASSERT_TRUE(eng::WritePng((out / (name + ".png")).string(), w, h, rgba.data()));
  }
  void Go(const std::string& scene, bool back) {
    if (Global::CC->CurrentScene) Global::CC->CurrentScene->Hide();
    SceneController::Find(scene)->Show(back);
    Steps(0.7);
  }
  // Lamps are picked by the text light_lamp anywhere in the node name; UpdateLight runs once,
  // after all of them have been switched.
  void Lights(const std::string& scene, bool on) {
    SceneController* sc = SceneController::Find(scene);
    for (ObjectController* oc : sc->Objects())
      if (oc->GetNode()->Name().find("light_lamp") != std::string::npos) on ? oc->Show() : oc->Hide();
    sc->UpdateLight();
  }
  // Has the template of that kind add a bear at the node called what, then looks for it among that
  // node's siblings. Returns null when no sibling bears the kind's name.
  BearController* Place(const std::string& kind, const std::string& scene, const std::string& what,
                        float scale) {
    eng::Node* t = Utils::FindChild(Global::Bears, kind);
    BearController* templ = t->Get<BearController>();
    SceneController* sc = SceneController::Find(scene);
    templ->Add(sc, {scale, scale, scale}, what, "stand");
    eng::Node* at = Utils::FindChildCon(sc->GetNode(), what);
    eng::Node* parent = at->Parent();
    // Searching from the end finds the latest child of that name. The test comes before the
    // decrement, so the unsigned index stops at 0 without wrapping.
    for (std::size_t i = parent->ChildCount(); i-- > 0;)
      if (parent->Child(i)->Name() == kind) return parent->Child(i)->Get<BearController>();
    return nullptr;
  }

  std::filesystem::path out;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::FrameRenderer> frames;
};

const char* const kKinds[] = {"bear",      "bearsister", "beardoctor",   "bearmask",
                              "bearuncle", "bearlumber", "bearskeleton", "bearshadow"};

// Each bear is destroyed and a few frames run before the next is placed, so no picture holds two
// kinds.
TEST_F(BearGallery, EachKindLitAndInTheDark) {
  Go("room_1", false);
  for (const char* kind : kKinds) {
    BearController* b = Place(kind, "room_1", "door_motel_center", 1);
    ASSERT_NE(b, nullptr) << kind;
    b->GetNode()->localPosition = {0, -1.8f, 0};
    b->GetNode()->Get<eng::SortGroup>()->order = 900;
    Lights("room_1", true);
    Steps(0.2);
    Shot(std::string(kind) + "_lit");
    Lights("room_1", false);
    Steps(0.2);
    Shot(std::string(kind) + "_dark");
    b->DestroyBear();
    Steps(0.1);
  }
}

TEST_F(BearGallery, ApproachStagesWindowAndAttack) {
  Go("room_1", false);
  BearController* b = Place("bear", "room_1", "door_motel_center", 0.5f);
  b->GetNode()->Get<eng::SortGroup>()->order = 900;
  // The stages show the blackened figure: its lit colour has faded out.
  for (ObjectController* oc : b->srs)
    if (oc->GetNode()->Name().find("_eye") == std::string::npos) oc->toc = {0, 0, 0, 1};
  // Numbers the files: scales 0.5, 1 and 1.5 become stage1, stage2 and stage3.
  int i = 1;
  for (float k : {0.5f, 1.0f, 1.5f}) {
    b->GetNode()->localScale = {k, k, k};
    b->GetNode()->localPosition = {1.2f, -0.25f * Global::height, 0};
    Steps(0.2);
    Shot("stage" + std::to_string(i++));
  }
  // Undoes the blackening of the stage pictures before the attack is taken.
  for (ObjectController* oc : b->srs) oc->toc = {1, 1, 1, 1};
  b->GetNode()->localPosition = {0, -1, 0};
  b->GetNode()->localScale = {2, 2, 2};
  b->Own(b->Attacking(0), "Attacking");
  Lights("room_1", false);
  Steps(0.35);
  Shot("attack");
  b->DestroyBear();

  Lights("room_1", false);
  Go("room_1", true);
  eng::Node* window = Utils::FindChild(SceneController::Find("room_1")->GetNode(), "window");
  BearController* w = Place("bear", "room_1", "window", 0.45f);
  // The window's local position can be used directly because Place puts the bear under the
  // window's own parent.
  w->GetNode()->localPosition = window->localPosition + eng::Vec3{0, -0.9f, 0};
  // One below the window's sprite order, so the bear is drawn behind it.
  w->GetNode()->Get<eng::SortGroup>()->order = window->Get<eng::Sprite>()->order - 1;
  w->handsA = 80;
  w->Animate();
  Steps(0.3);
  Shot("window_watch");
}

// The pictures wait on the cabin's own clock, not on a count of frames. With timeParovoz at 6, the
// first falls one second before that mark, the others 1.5 and 2.3 seconds after it.
TEST_F(BearGallery, TheTrainRushesIn) {
  SceneController::Find("toy_train")->Init();
  Go("toy_train", false);
  SceneController::timeParovoz = 6;
  eng::Node* cabin = Utils::FindChildCon(SceneController::Find("toy_train")->GetNode(), "cabinparovoz");
  auto* oc = cabin->Get<ObjectController>();
  while (oc->time < 5) Step();
  Shot("train_headlight");
  while (oc->time < 7.5f) Step();
  Shot("train_cabin");
  while (oc->time < 8.3f) Step();
  Shot("train_rushing");
}

// The waits add up: the pictures fall about 2.2, 5.2, 8.2, 11.7 and 17.7 seconds after the scene's
// routine is started.
TEST_F(BearGallery, TheTimeUpScene) {
  Go("motel_center", false);
  GameController::ended = true;
  Global::currentFail = 1;
  Global::CP->Run(Global::GC->Fuckup().Kind("Fuckup"));
  Steps(2.2);
  Shot("timeup_1");
  Steps(3);
  Shot("timeup_2");
  Steps(3);
  Shot("timeup_3");
  Steps(3.5);
  Shot("timeup_attack");
  Steps(6);
  Shot("timeup_failed");
}

}  // namespace
}  // namespace game::testing
