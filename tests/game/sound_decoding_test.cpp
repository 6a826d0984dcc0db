// Clips decoded by a clip decoder (the browser's, off the page's main
// thread): a play waits on its player while its clip is decoded, with the
// same rules as a clip on its way; a clip the decoder fails on is decoded by
// the program, and one it cannot take is decoded at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/clip_decoder.h"
#include "engine/audio/ogg_decoder.h"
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
using State = eng::ClipDecoder::State;

// Decodes with the program's own decoder, but only when the test says a
// clip is done or has failed.
class HeldDecoder final : public eng::ClipDecoder {
 public:
  bool Start(const std::string& name, std::span<const std::uint8_t> bytes) override {
    starts.push_back(name);
    if (refuse) return false;
    held[name] = {bytes.begin(), bytes.end()};
    return true;
  }
  State Take(const std::string& name, eng::ClipData& clip) override {
    auto it = held.find(name);
    if (it == held.end()) return State::kFailed;
    if (!finished.count(name)) return State::kPending;
    bool ok = finished[name];
    auto data = ok ? eng::DecodeOgg("", it->second) : std::nullopt;
    held.erase(it);
    finished.erase(name);
    if (!data) return State::kFailed;
    clip = std::move(*data);
    return State::kDone;
  }
  bool refuse = false;
  std::vector<std::string> starts;
  std::map<std::string, std::vector<std::uint8_t>> held;
  std::map<std::string, bool> finished;  // true: done, false: failed
};

class DecodingTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The fixture's folder with a clip that no decoder reads.
    dir = CopyOfResourceFolder("decoding");
    std::ofstream(dir / "Audio" / "broken.ogg", std::ios::binary) << "OggS, but nothing after it";
    eng::GlobalAssets().SetRoot(dir);
    eng::SetLogSink([this](const std::string& line) { logs.push_back(line); });
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& f) {
      if (ev == "sound") sounds.push_back(f["name"].get<std::string>());
    });
    SetAudioBackend(&audio);
    SetClipDecoder(&decoder);
    Global::SoundInit(*world);
    sound = Global::Sound;
    ASSERT_NE(sound, nullptr);
    audio.ClearCalls();
  }
  void TearDown() override {
    SetClipDecoder(nullptr);
    eng::SetLogSink({});
    eng::SetEventSink({});
    GameTest::TearDown();
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& c : audio.CallsOf(AudioOp::kPlay)) n += c.clip == clip;
    return n;
  }

  fs::path dir;
  HeldDecoder decoder;
  eng::RecordingAudio audio;
  Sound* sound = nullptr;
  std::vector<std::string> logs, sounds;
};

TEST_F(DecodingTest, APlayWaitsWhileItsClipIsDecodedAndStartsOnceWhenDone) {
  sound->Play("tick", false, 0, 0, false, 0.5f, 1.2f);
  EXPECT_TRUE(sound->IsDecoding("tick"));
  EXPECT_TRUE(sound->IsPlaying("tick")) << "a clip being decoded counts as playing";
  sound->Play("tick");
  sound->Play("tick", false, 0, 0, true);
  int waiting = 0;
  for (const auto& pl : sound->players) waiting += pl.waiting.has_value();
  EXPECT_EQ(waiting, 1) << "kept once per name";
  EXPECT_EQ(decoder.starts, (std::vector<std::string>{"tick"})) << "handed to the decoder once";

  Frames(3);
  EXPECT_EQ(Plays("tick"), 0) << "still being decoded";
  EXPECT_TRUE(sounds.empty());
  decoder.finished["tick"] = true;
  Frame();
  EXPECT_EQ(Plays("tick"), 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"tick"}));
  EXPECT_FALSE(sound->IsDecoding("tick"));
  const eng::AudioCall started = audio.CallsOf(AudioOp::kPlay).back();
  EXPECT_EQ(started.player, sound->players[0].id);
  EXPECT_FLOAT_EQ(started.volume, 0.5f) << "the volume and pitch it was played with";
  EXPECT_FLOAT_EQ(started.pitch, 1.2f);
  Frames(3);
  EXPECT_EQ(Plays("tick"), 1) << "started once";

  // Decoded once for the run: the next play starts at once.
  sound->Stop("tick");
  sound->Play("tick");
  EXPECT_EQ(Plays("tick"), 2);
  EXPECT_EQ(decoder.starts.size(), 1u);
}

TEST_F(DecodingTest, AStoppedPlayIsDroppedAndItsDecodedClipKeptForTheNext) {
  sound->Play("rain", true);
  sound->StopLoop("rain");
  EXPECT_FALSE(sound->IsPlaying("rain"));
  decoder.finished["rain"] = true;
  Frames(2);
  EXPECT_EQ(Plays("rain"), 0) << "a stop drops the waiting play";
  sound->Play("rain", true);
  EXPECT_EQ(Plays("rain"), 1) << "the clip decoded meanwhile plays at once";
  EXPECT_EQ(decoder.starts, (std::vector<std::string>{"rain"}));
}

// A clip ready at once waits behind an earlier play whose clip is still
// being decoded, so the sounds start in the order the game played them.
TEST_F(DecodingTest, SoundsStartInTheOrderTheyWerePlayed) {
  sound->Play("lt1");
  decoder.finished["lt1"] = true;
  Frame();
  sound->StopAll();
  sounds.clear();

  sound->Play("tick");
  sound->Play("lt1");
  EXPECT_TRUE(sound->IsPlaying("lt1")) << "held, it counts as playing";
  Frames(2);
  EXPECT_TRUE(sounds.empty()) << "lt1 waits for tick";
  decoder.finished["tick"] = true;
  Frame();
  EXPECT_EQ(sounds, (std::vector<std::string>{"tick", "lt1"}));
  EXPECT_EQ(Plays("lt1"), 2);

  // Nothing being decoded: a ready clip starts at once.
  sound->StopAll();
  sounds.clear();
  sound->Play("lt1");
  EXPECT_EQ(sounds, (std::vector<std::string>{"lt1"}));
}

struct FallbackCase {
  const char* what;
  bool refuse;        // the decoder cannot take the clip
  bool decoderFails;  // it takes the clip and then fails
  const char* clip;   // a clip of the fixture folder
  bool plays;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.what; }

class DecodingFallback : public DecodingTest, public ::testing::WithParamInterface<FallbackCase> {};

// The program's decoder takes over from one that cannot help, so the clip
// still plays, or its fault is reported as the program finds it.
TEST_P(DecodingFallback, TheProgramDecodesWhatTheDecoderCannot) {
  const FallbackCase& c = GetParam();
  decoder.refuse = c.refuse;
  sound->Play(c.clip);
  if (!c.refuse) {
    decoder.finished[c.clip] = !c.decoderFails;
    Frame();
  }
  EXPECT_EQ(Plays(c.clip), c.plays ? 1 : 0);
  EXPECT_FALSE(sound->IsDecoding(c.clip));
  EXPECT_EQ(sound->IsPlaying(c.clip), c.plays);
  bool reported = false;
  for (const std::string& line : logs)
    reported = reported || line.find("not a readable Ogg Vorbis") != std::string::npos;
  EXPECT_EQ(reported, !c.plays);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodingFallback,
                         ::testing::Values(FallbackCase{"refused", true, false, "tick", true},
                                           FallbackCase{"failed", false, true, "tick", true},
                                           FallbackCase{"refused_bad_file", true, false, "broken", false},
                                           FallbackCase{"failed_bad_file", false, true, "broken", false}),
                         [](const ::testing::TestParamInfo<FallbackCase>& p) {
                           return std::string(p.param.what);
                         });

}  // namespace
}  // namespace game
