// Clips still on their way (the browser page downloads most of the resource
// folder after the game starts): a play waits on its player, counts as
// playing, is kept once per name, is dropped by a stop and starts when the
// clip arrives; the resource folder tells arriving assets from missing ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "game/core/global.h"
#include "game/core/sound.h"
#include "game_test_support.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using eng::AudioOp;

// The game fixture's folder, with "tick" and "rain" still to come.
class ArrivingTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir = CopyOfResourceFolder("arriving");
    for (const char* clip : {"tick", "rain"}) {
      fs::rename(dir / "Audio" / (std::string(clip) + ".ogg"), dir / (std::string(clip) + ".later"));
    }
    std::ofstream(dir / eng::Assets::kArrivingList) << "Audio/tick.ogg\nAudio/rain.ogg\r\nPictures/late.png";
    eng::GlobalAssets().SetRoot(dir);
    eng::SetLogSink([this](const std::string& line) { logs.push_back(line); });
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& f) {
      if (ev == "sound") sounds.push_back(f["name"].get<std::string>());
    });
    SetAudioBackend(&audio);
    Global::SoundInit(*world);
    sound = Global::Sound;
    ASSERT_NE(sound, nullptr);
    audio.ClearCalls();
  }
  void TearDown() override {
    eng::SetLogSink({});
    eng::SetEventSink({});
    GameTest::TearDown();
  }
  void Arrive(const char* clip) {
    fs::rename(dir / (std::string(clip) + ".later"), dir / "Audio" / (std::string(clip) + ".ogg"));
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& c : audio.CallsOf(AudioOp::kPlay)) n += c.clip == clip;
    return n;
  }

  fs::path dir;
  eng::RecordingAudio audio;
  Sound* sound = nullptr;
  std::vector<std::string> logs, sounds;
};

TEST_F(ArrivingTest, TheFolderTellsArrivingAssetsFromMissingOnes) {
  eng::Assets& a = eng::GlobalAssets();
  EXPECT_TRUE(a.IsArriving("Audio/tick"));
  EXPECT_TRUE(a.IsArriving("Pictures/late")) << "the list's last line has no line end";
  EXPECT_FALSE(a.IsArriving("Audio/lt1")) << "here already";
  EXPECT_FALSE(a.IsArriving("Audio/nosuch"));
  EXPECT_FALSE(a.IsArriving("../Audio/tick"));

  logs.clear();
  EXPECT_EQ(a.ReadBytes("Audio/rain"), std::nullopt);
  EXPECT_EQ(a.ReadBytes("Audio/nosuch"), std::nullopt);
  ASSERT_EQ(logs.size(), 1u) << "only the asset that is not coming is an authoring fault";
  EXPECT_NE(logs[0].find("Audio/nosuch"), std::string::npos);
  // Asked for in the order first asked, each once; then nothing until asked again.
  EXPECT_EQ(a.TakeWanted(),
            (std::vector<std::string>{"Audio/tick.ogg", "Pictures/late.png", "Audio/rain.ogg"}));
  EXPECT_TRUE(a.TakeWanted().empty());

  Arrive("tick");
  EXPECT_FALSE(a.IsArriving("Audio/tick"));
  EXPECT_NE(a.ReadBytes("Audio/tick"), std::nullopt);
  EXPECT_TRUE(a.TakeWanted().empty());
}

TEST_F(ArrivingTest, APlayWaitsForItsClipAndStartsWhenItArrives) {
  sound->Play("tick", false, 0, 0, false, 0.5f, 1.2f);
  EXPECT_TRUE(sound->IsPlaying("tick")) << "a clip on its way counts as playing";
  EXPECT_EQ(Plays("tick"), 0);
  EXPECT_TRUE(sounds.empty()) << "no sound line before it sounds";
  // Kept once per name, whether played once or not.
  sound->Play("tick");
  sound->Play("tick", false, 0, 0, true);
  int waiting = 0;
  for (const auto& pl : sound->players) waiting += pl.waiting.has_value();
  EXPECT_EQ(waiting, 1);
  // The waiting player is busy: the next sound takes the next player.
  sound->Play("lt1");
  EXPECT_EQ(audio.CallsOf(AudioOp::kPlay).back().player, sound->players[1].id);

  Frames(3);
  EXPECT_EQ(Plays("tick"), 0) << "still on its way";
  Arrive("tick");
  Frame();
  EXPECT_EQ(Plays("tick"), 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"lt1", "tick"}));
  EXPECT_FALSE(sound->players[0].waiting.has_value());
  EXPECT_EQ(sound->players[0].clip->name, "tick");
  const eng::AudioCall started = audio.CallsOf(AudioOp::kPlay).back();
  EXPECT_EQ(started.player, sound->players[0].id);
  EXPECT_FLOAT_EQ(started.volume, 0.5f) << "the volume and pitch it was played with";
  EXPECT_FLOAT_EQ(started.pitch, 1.2f);
  Frames(3);
  EXPECT_EQ(Plays("tick"), 1) << "started once";
}

struct StopCase {
  const char* what;
  std::function<void(Sound&)> stop;
  bool dropsTick, dropsRain;  // tick plays once, rain loops
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class ArrivingStops : public ArrivingTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ArrivingStops, AStopDropsAWaitingPlay) {
  const StopCase& c = GetParam();
  sound->Play("tick");
  sound->Play("rain", true);
  c.stop(*sound);
  EXPECT_EQ(sound->IsPlaying("tick"), !c.dropsTick);
  EXPECT_EQ(sound->IsPlaying("rain"), !c.dropsRain);
  Arrive("tick");
  Arrive("rain");
  Frame();
  EXPECT_EQ(Plays("tick"), c.dropsTick ? 0 : 1);
  EXPECT_EQ(Plays("rain"), c.dropsRain ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArrivingStops,
    ::testing::Values(StopCase{"stop", [](Sound& s) { s.Stop("tick"); }, true, false},
                      StopCase{"stop_con", [](Sound& s) { s.StopCon("ai"); }, false, true},
                      StopCase{"stop_loop_of_a_one_shot", [](Sound& s) { s.StopLoop("tick"); }, false, false},
                      StopCase{"stop_loop", [](Sound& s) { s.StopLoop("rain"); }, false, true},
                      StopCase{"stop_loop_all", [](Sound& s) { s.StopLoopAll(); }, false, true},
                      StopCase{"stop_all", [](Sound& s) { s.StopAll(); }, true, true}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.what); });

TEST_F(ArrivingTest, AWaitingPlayWhoseClipNeverComesIsDropped) {
  sound->Play("tick");
  // The list promised it, but the download ended without it.
  std::ofstream(dir / eng::Assets::kArrivingList, std::ios::trunc) << "";
  eng::GlobalAssets().SetRoot(dir);
  Frame();
  EXPECT_FALSE(sound->IsPlaying("tick"));
  EXPECT_EQ(Plays("tick"), 0);
  sound->Play("lt1");
  EXPECT_EQ(audio.CallsOf(AudioOp::kPlay).back().player, sound->players[0].id) << "the player is free again";
}

}  // namespace
}  // namespace game
