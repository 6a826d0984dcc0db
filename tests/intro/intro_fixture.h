// The shipped intro scene in-process: loaded from the built resource folder
// as the game loads it, on a 1600 x 900 screen, with a recording audio
// backend that keeps the audio clock in step with the frames. The level it
// leaves for is a stand-in, so a press is seen as the load it asks for.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "game/core/locale.h"
#include "game/core/utils.h"
#include "game/game_test_support.h"
#include "game/intro/intro.h"

namespace game::testing {

class IntroTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::GlobalAssets().SetRoot(NW_ASSETS_DIR);
    savedLocale_ = Locale::Instance();
    Locale::Instance() = Locale::FromText(
        "textintro \"Nightwatch Motel\" clickcont \"Tap to continue\" "
        "intro_mes1 \"The road ends.\" intro_mes2 \"A motel.\" intro_mes3 \"Keep watch.\" "
        "outro_mes1 \"Seven nights.\" outro_mes2 \"Sunrise.\" outro_mes3 \"Yours now.\" cell_map \"Map\"");
    SetAudioBackend(&audio);
    eng::GlobalRandom().Seed(3);
    eng::Input() = eng::InputState{};
    eng::Input().width = 1600;
    eng::Input().height = 900;
    world->SetSceneSource([](const std::string& name) -> std::unique_ptr<eng::Node> {
      if (name != "Intro") return std::make_unique<eng::Node>(name);
      eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                              [](const std::string& path) { return eng::GlobalAssets().ReadText(path); });
      return loader.Load("Scenes/" + name);
    });
  }
  void TearDown() override {
    eng::Input() = eng::InputState{};
    Locale::Instance() = savedLocale_;
    GameTest::TearDown();
  }

  // Loads the intro (the outro when outro is set) and runs its first frame
  // with the frame time dt, as the host does: cameras get the screen's aspect.
  void Launch(bool outro = false, double dt = 1.0 / 60) {
    Global::outro = outro;
    // The outro comes from the level, whose sound manager lives on.
    if (outro) Global::SoundInit(*world);
    ASSERT_TRUE(world->LoadNow("Intro"));
    for (auto* cam : world->FindAllActive<eng::Camera>()) cam->aspect = eng::Input().Aspect();
    Step(dt);
    auto found = world->FindAllActive<Intro>();
    ASSERT_EQ(found.size(), 1u);
    intro = found.front();
  }
  void Step(double dt = 1.0 / 60) {
    world->Frame(dt);
    audio.Update(dt);
  }
  // Runs frames until the sequence's clock has passed t.
  void RunTo(float t) {
    for (int i = 0; i < 100000 && intro->tm < t && !Left(); ++i) Step();
  }
  // A press of the screen in one frame.
  void Press() {
    eng::Input().pointer.pressed = true;
    eng::Input().pointer.held = true;
    Step();
    eng::Input().pointer = {};
  }
  bool Left() const { return world->CurrentScene() == "Level"; }

  // Every start of a player with its clip, position and the stop scheduled
  // right after it (-1 without one), and the sequence's clock at the time.
  struct Played {
    std::string clip;
    double from = 0, length = -1;
    float pitch = 1, volume = 1;
  };
  std::vector<Played> Plays(const std::string& clip = "") const {
    std::vector<Played> out;
    const auto& calls = audio.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const eng::AudioCall& c = calls[i];
      if (c.op != eng::AudioOp::kPlay || (!clip.empty() && c.clip != clip)) continue;
      Played p{c.clip, c.position, -1, c.pitch, c.volume};
      if (i + 1 < calls.size() && calls[i + 1].op == eng::AudioOp::kScheduleStop &&
          calls[i + 1].player == c.player)
        p.length = calls[i + 1].seconds;
      out.push_back(p);
    }
    return out;
  }
  int Count(const std::string& clip) const { return int(Plays(clip).size()); }
  eng::Node* Find(const char* name) const {
    for (std::size_t i = 0; i < world->SceneRoot()->ChildCount(); ++i)
      if (eng::Node* n = Utils::FindChild(world->SceneRoot()->Child(i), name)) return n;
    return nullptr;
  }
  std::size_t LiveForest() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < intro->forest->ChildCount(); ++i) n += !intro->forest->Child(i)->Destroyed();
    return n;
  }

  eng::RecordingAudio audio;
  Intro* intro = nullptr;

 private:
  Locale savedLocale_;
};

}  // namespace game::testing
