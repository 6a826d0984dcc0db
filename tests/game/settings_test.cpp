// The player's settings: kept in the preference store like the other
// values, read within their ranges whatever the file holds, and heard or
// seen the moment they change.
#include "game/core/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_storage.h"
#include "game/core/post_process.h"
#include "game/core/pref_keys.h"
#include "game_test_support.h"

namespace game {
namespace {

using eng::AudioOp;

// Gives each test a preference store filled from JSON text, a captured log and a recording audio
// backend. Call Saved before StartSound or Read, so that they find the test's values.
class SettingsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    previous_ = eng::SetLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so the earlier one goes back before the fixture is torn
    // down.
    eng::SetLogSink(previous_);
    GameTest::TearDown();
  }
  // A store whose file holds json; what it persists is read back by Stored.
  void Saved(const std::string& json) {
    auto storage = std::make_unique<eng::MemoryPrefsStorage>();
    storage->text = json;
    // The store is owned by the global prefs after the move. This plain pointer is good only until
    // they are replaced, and each Saved call renews it.
    stored_ = storage.get();
    eng::SetGlobalPrefs(std::make_unique<eng::Prefs>(std::move(storage)));
  }
  nlohmann::json Stored() {
    // Pending changes reach the storage text only by a flush. With no text at all, the result is
    // an empty object.
    eng::GlobalPrefs().Flush();
    return nlohmann::json::parse(stored_->text.value_or("{}"));
  }
  void StartSound() {
    SetAudioBackend(&audio);
    Global::SoundInit(*world);
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_NE(Global::Sound, nullptr);
    audio.ClearCalls();
  }
  // Takes a backend id as held in Sound::players, not an index, and the player must exist.
  float VolumeOf(int player) const { return audio.State().PlayerState(player)->volume; }

  std::vector<std::string> logged;
  eng::RecordingAudio audio;

 private:
  eng::LogSink previous_;
  eng::MemoryPrefsStorage* stored_ = nullptr;
};

TEST_F(SettingsTest, SavedValuesAreReadWithinTheirRanges) {
  struct Case {
    const char* saved;
    settings::Values read;
    bool logs;
  };
  // Absent keys give full volumes, no lift and captions off without a log line. Values out of
  // range go to the nearest bound, so -3 reads as 0 and 7 as 1, and are logged.
  const Case cases[] = {
      {"{}", {1, 1, 0, false}, false},
      {R"({"soundvol": 0.4, "musicvol": 0, "brightness": 0.6, "captions": 1})", {0.4f, 0, 0.6f, true}, false},
      {R"({"soundvol": -3, "musicvol": 7, "brightness": 1e30, "captions": 5})", {0, 1, 1, true}, true},
      {R"({"brightness": -0.5, "captions": -1})", {1, 1, 0, false}, true},
      {R"({"captions": 0.5})", {1, 1, 0, false}, true},  // rounded down: off
  };
  for (const Case& c : cases) {
    Saved(c.saved);
    logged.clear();
    const settings::Values v = settings::Read();
    EXPECT_FLOAT_EQ(v.sound, c.read.sound) << c.saved;
    EXPECT_FLOAT_EQ(v.music, c.read.music) << c.saved;
    EXPECT_FLOAT_EQ(v.brightness, c.read.brightness) << c.saved;
    EXPECT_EQ(v.captions, c.read.captions) << c.saved;
    EXPECT_EQ(!logged.empty(), c.logs) << c.saved;
  }
}

// Setters limit and round before storing: 0.43 is 2.15 fifths, kept as 2 fifths or 0.4, while -2
// becomes 0 and 3 becomes 1.
TEST_F(SettingsTest, WrittenValuesAreKeptOnTheirStepsAndReadBack) {
  Saved("{}");
  settings::SetSound(0.43f);  // to the nearest fifth
  settings::SetMusic(-2);
  settings::SetBrightness(3);
  settings::SetCaptions(true);
  const nlohmann::json kept = Stored();
  EXPECT_NEAR(kept["soundvol"].get<double>(), 0.4, 1e-6);
  EXPECT_EQ(kept["musicvol"].get<double>(), 0);
  EXPECT_EQ(kept["brightness"].get<double>(), 1);
  EXPECT_EQ(kept["captions"].get<int>(), 1);
  // The next run reads what this one kept.
  Saved(kept.dump());
  const settings::Values v = settings::Read();
  EXPECT_FLOAT_EQ(v.sound, 0.4f);
  EXPECT_FLOAT_EQ(v.music, 0);
  EXPECT_FLOAT_EQ(v.brightness, 1);
  EXPECT_TRUE(v.captions);
  // Kept values are already in range, so reading them back logs nothing. The message is evaluated
  // only on failure, when logged has a first line.
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(SettingsTest, StepsRoundToFifthsAndIgnoreNonsense) {
  // The value times five is rounded, with halves going up: 0.09 gives 0.45 and step 0, 0.11 gives
  // 0.55 and step 1, 0.5 gives 2.5 and step 3. The ends hold at 0 and 5.
  const std::pair<float, int> cases[] = {{0, 0}, {0.09f, 0}, {0.11f, 1}, {0.5f, 3}, {1, 5}, {9, 5}, {-1, 0}};
  for (auto [value, step] : cases) EXPECT_EQ(settings::Step(value), step) << value;
  // NaN needs its own answer, since it passes no range comparison and converting it to int is
  // undefined.
  EXPECT_EQ(settings::Step(std::nanf("")), 0);
}

TEST_F(SettingsTest, SavedVolumesScaleEachCategoryFromTheFirstSound) {
  Saved(R"({"soundvol": 0.6, "musicvol": 0.2})");
  StartSound();
  std::vector<nlohmann::json> lines;
  eng::SetEventSink([&](const std::string& ev, const nlohmann::json& f) {
    if (ev == "sound") lines.push_back(f);
  });
  Global::Sound->Play("tick");
  Global::Sound->Play("bgm_night", true);
  Global::Sound->Play("rain", true, 0, 0, false, 0.5f);
  // The sink refers to the local lines, so it is removed before they go out of scope.
  eng::SetEventSink({});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0]["volume"].get<float>(), 0.6f);
  EXPECT_FLOAT_EQ(lines[1]["volume"].get<float>(), 0.2f);  // music
  EXPECT_FLOAT_EQ(lines[2]["volume"].get<float>(), 0.3f);  // the play's own half
}

TEST_F(SettingsTest, ChangedVolumesAreHeardAtOnceAndKeepEachPlaysFactor) {
  Saved("{}");
  StartSound();
  Global::Sound->Play("rain", true, 0, 0, false, 0.5f);
  Global::Sound->Play("bgm_night", true);
  // Plays take the first free player, so rain holds the first and the music the second. Both loop,
  // which leaves the third for tick.
  const int rain = Global::Sound->players[0].id, music = Global::Sound->players[1].id;
  settings::SetSound(0.4f);
  EXPECT_FLOAT_EQ(VolumeOf(rain), 0.2f);
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
  settings::SetMusic(0);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0);
  EXPECT_FLOAT_EQ(VolumeOf(rain), 0.2f);
  // Rain returns to 0.5 because its own factor is kept apart from the category volume. At 0.4 it
  // was 0.4 * 0.5 = 0.2.
  settings::SetSound(1);
  EXPECT_FLOAT_EQ(VolumeOf(rain), 0.5f);
  // A new sound plays at the new volume.
  Global::Sound->Play("tick");
  EXPECT_FLOAT_EQ(VolumeOf(Global::Sound->players[2].id), 1.0f);
}

TEST_F(SettingsTest, BrightnessLiftsThePostEffectFromTheSavedValue) {
  Saved(R"({"brightness": 0.5})");
  PostProcess pp;
  pp.Init();  // as the post effect's wake-up step does at every level start
  EXPECT_FLOAT_EQ(eng::PostEffect().lift, 0.5f * settings::kMaxLift);
  // The change reaches the post effect at once, with no second Init.
  settings::SetBrightness(0);
  EXPECT_FLOAT_EQ(eng::PostEffect().lift, 0);
  // Lifting keeps black at 0 and white at 1 and raises the dark tones between them.
  EXPECT_FLOAT_EQ(eng::LiftChannel(0, settings::kMaxLift), 0);
  EXPECT_FLOAT_EQ(eng::LiftChannel(1, settings::kMaxLift), 1);
  EXPECT_GT(eng::LiftChannel(0.1f, settings::kMaxLift), 0.2f);
}

}  // namespace
}  // namespace game
