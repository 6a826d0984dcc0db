// Saved values whatever wrote the file: each is read within its range, a
// fraction rounded down, and the file keeps what it holds until the game
// writes by its own rules.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/global_prefs.h"
#include "engine/prefs/prefs_storage.h"
#include "game/core/pref_keys.h"
#include "game/locations/scene_controller.h"

namespace game {
namespace {

class SavedValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = eng::SetLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    eng::SetLogSink(previous_);
    eng::SetGlobalPrefs(nullptr);
  }
  void Saved(const std::string& json) {
    auto storage = std::make_unique<eng::MemoryPrefsStorage>();
    storage->text = json;
    stored_ = storage.get();
    eng::SetGlobalPrefs(std::make_unique<eng::Prefs>(std::move(storage)));
  }
  std::string Stored() const { return stored_->text.value_or(""); }

  std::vector<std::string> logged;

 private:
  eng::LogSink previous_;
  eng::MemoryPrefsStorage* stored_ = nullptr;
};

struct ReadCase {
  const char* saved;  // the file's "level" and "date", as a JSON number
  int level, date;
  bool logs;
};

TEST_F(SavedValuesTest, EachValueIsReadWithinItsRange) {
  const ReadCase cases[] = {
      {"1", 1, 1, false},          {"7", 7, 7, false},
      {"8", 8, 8, false},  // "level" 8: the story is finished
      {"0", 1, 1, true},           {"-5", 1, 1, true},
      {"100", 8, 100, true},       {"3.5", 3, 3, true},  // rounded down, never reset to the start
      {"1e20", 8, 10000, true},    {"2147483647", 8, 10000, true},
      {"-2147483648", 1, 1, true},
  };
  for (const ReadCase& c : cases) {
    std::string v = c.saved;
    Saved("{\"level\": " + v + ", \"date\": " + v + "}");
    std::string before = Stored();
    logged.clear();
    EXPECT_EQ(pref::Level(), c.level) << v;
    EXPECT_EQ(pref::Date(), c.date) << v;
    EXPECT_EQ(!logged.empty(), c.logs) << v;
    eng::GlobalPrefs().Flush();
    EXPECT_EQ(Stored(), before) << v << ": reading writes nothing";
  }
}

TEST_F(SavedValuesTest, VolumesAreBetweenSilentAndFull) {
  const std::pair<const char*, float> cases[] = {{"0.5", 0.5f}, {"-1", 0.0f}, {"2", 1.0f}, {"1e30", 1.0f}};
  for (auto [saved, volume] : cases) {
    Saved(std::string("{\"soundvol\": ") + saved + "}");
    EXPECT_EQ(pref::ReadVolume(pref::kSoundVol), volume) << saved;
  }
}

TEST_F(SavedValuesTest, AbsentValuesHaveTheirDefaults) {
  Saved("{}");
  EXPECT_EQ(pref::Level(), 1);
  EXPECT_EQ(pref::Date(), 1);
  EXPECT_EQ(pref::ReadVolume(pref::kMusicVol), 1.0f);
  EXPECT_TRUE(logged.empty());
}

TEST_F(SavedValuesTest, TheSameBadValueIsLoggedOnce) {
  Saved("{\"level\": 42}");
  for (int i = 0; i < 5; ++i) pref::Level();
  EXPECT_EQ(logged.size(), 1u);
}

TEST(CalendarYearTest, HoldsForEveryDayNumber) {
  // Wide arithmetic: a day number of any int gives a year, never an overflow.
  EXPECT_EQ(SceneController::GetYear(1), "1994");
  EXPECT_FALSE(SceneController::GetYear(INT_MIN).empty());
  EXPECT_FALSE(SceneController::GetYear(INT_MAX).empty());
}

}  // namespace
}  // namespace game
