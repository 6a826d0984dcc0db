/*
 * Exercises a key/value settings store over real files, over an in-memory storage and with no
 * storage at all. The fixture gives a test its own temporary folder and captures the log, so both
 * the bytes on disk and the number of logged lines can be checked. File tests plant or save a
 * file, build a store over that folder and compare what it reads or leaves behind. Values change
 * in memory first and reach the storage through Flush, a set with flushNow, or the store's
 * destruction. The last test covers how the data folder is chosen from two path strings.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/file_prefs_storage.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

// Lets a test look at the storage after the store that owned it is gone.
class BorrowedStorage : public PrefsStorage {
 public:
  // Holds a plain reference, so the target must be declared outside the scope of the Prefs that
  // owns this wrapper.
  explicit BorrowedStorage(MemoryPrefsStorage& target) : target_(target) {}
  std::optional<std::string> Load() override { return target_.Load(); }
  bool Save(const std::string& text) override { return target_.Save(text); }

 private:
  MemoryPrefsStorage& target_;
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name plus process id keeps test processes that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("nw-prefs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // A run that died before TearDown may have left a folder under a reused process id; tests that
    // list the folder need it empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previousSink_ = SetLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    // The sink lambda captures this, so the old sink must be back before the fixture is destroyed.
    SetLogSink(std::move(previousSink_));
    fs::remove_all(dir_);
  }

  fs::path File() const { return dir_ / "prefs.json"; }
  // Builds a new storage on every call, so a second Prefs sees what is on disk and not what the
  // first one holds in memory.
  std::unique_ptr<PrefsStorage> Storage() const { return FilePrefsStorage::InDataDir(dir_); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line of the test runs.
  void Plant(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting lets the result be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::vector<std::string> log_;
  LogSink previousSink_;
};

TEST_F(PrefsTest, RoundTripThroughFileKeepsValuesAndTypes) {
  {
    Prefs prefs(Storage());
    EXPECT_FALSE(prefs.HasKey("state"));
    EXPECT_EQ(prefs.GetInt("state", 3), 3);
    prefs.SetInt("state", 3);
    prefs.SetInt("level", -7);
    prefs.SetFloat("soundvol", 0.7f);
    prefs.SetFloat("musicvol", 1.0f);
    EXPECT_TRUE(prefs.Flush());
  }
  // Compared as parsed JSON, so key order and spacing don't matter. The number format does: 0.7f
  // widened to double is 0.69999998..., which would not equal the 0.7 expected here.
  nlohmann::json saved = nlohmann::json::parse(Read(File()));
  EXPECT_EQ(saved, nlohmann::json::parse(R"({"level": -7, "musicvol": 1.0, "soundvol": 0.7, "state": 3})"));
  // Needs its own check because the JSON library treats 1 and 1.0 as equal, so the comparison
  // above would pass for either.
  EXPECT_TRUE(saved["musicvol"].is_number_float());  // a float stays a float

  Prefs again(Storage());
  EXPECT_TRUE(again.HasKey("state"));
  EXPECT_EQ(again.GetInt("state", 0), 3);
  EXPECT_EQ(again.GetInt("level", 1), -7);
  EXPECT_EQ(again.GetFloat("soundvol", 1), 0.7f);
  EXPECT_EQ(again.GetFloat("musicvol", 0), 1.0f);
  EXPECT_FALSE(again.Dirty());
  EXPECT_TRUE(log_.empty());
}

// A float reads as an int when it is whole and fits: 2.0 gives 2, while 2.5 and 3e9 (above
// 2147483647) give the fallback. An int always reads as a float.
TEST_F(PrefsTest, CrossTypeReads) {
  Prefs prefs;
  prefs.SetFloat("whole", 2.0f);
  prefs.SetFloat("half", 2.5f);
  prefs.SetFloat("huge", 3e9f);
  prefs.SetInt("count", 4);
  EXPECT_EQ(prefs.GetInt("whole", -1), 2);
  EXPECT_EQ(prefs.GetInt("half", -1), -1);
  EXPECT_EQ(prefs.GetInt("huge", -1), -1);
  EXPECT_EQ(prefs.GetFloat("count", -1), 4.0f);
  EXPECT_EQ(prefs.GetFloat("absent", 0.25f), 0.25f);
}

TEST_F(PrefsTest, FlushWritesOnlyWhenDirtyAndFlushNowWritesAtOnce) {
  MemoryPrefsStorage memory;
  MemoryPrefsStorage* storage = &memory;
  std::vector<std::pair<std::string, PrefValue>> writes;
  {
    Prefs prefs(std::make_unique<BorrowedStorage>(memory));
    prefs.SetObserver([&](const std::string& key, PrefValue v) { writes.emplace_back(key, v); });

    prefs.SetInt("state", 2);
    EXPECT_EQ(storage->saves, 0);
    EXPECT_TRUE(prefs.Dirty());
    // One save carries both pending values: the count goes from 0 to 1 and "state" is no longer
    // waiting either.
    prefs.SetInt("level", 2, /*flushNow=*/true);
    EXPECT_EQ(storage->saves, 1);
    EXPECT_FALSE(prefs.Dirty());

    // Rewriting a value unchanged reaches the observer but not the storage.
    prefs.SetInt("level", 2, true);
    // With nothing pending, Flush reports success without touching the storage.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(storage->saves, 1);

    // Same number, other type: a change.
    prefs.SetFloat("level", 2.0f);
    EXPECT_TRUE(prefs.Dirty());

    // No JSON form: dropped, logged, not observed.
    prefs.SetFloat("soundvol", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.HasKey("soundvol"));
    EXPECT_EQ(log_.size(), 1u);
  }
  // The store flushed on its way out.
  EXPECT_EQ(storage->saves, 2);
  std::vector<std::pair<std::string, PrefValue>> expected = {
      {"state", 2}, {"level", 2}, {"level", 2}, {"level", 2.0f}};
  EXPECT_EQ(writes, expected);
}

TEST_F(PrefsTest, InMemoryStoreNeedsNoStorage) {
  Prefs prefs;
  prefs.SetInt("date", 5, true);
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(prefs.GetInt("date", 1), 5);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PrefsTest, AtomicWriteLeavesNoTemporaryFile) {
  Plant("{\"state\": 1}");
  fs::path stale = dir_ / "prefs.json.tmp";  // left by a crash during a save
  // The save has to cope with a file already under its temporary name and still end with
  // prefs.json alone.
  std::ofstream(stale) << "half";
  Prefs prefs(Storage());
  prefs.SetInt("state", 2, true);
  EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(nlohmann::json::parse(Read(File()))["state"], 2);
}

// Three saves fail here, two through flushNow and one through Flush, yet the log gets a single
// line. The store stays dirty throughout, so the first Flush after the obstacle is gone writes the
// latest value, 3.
TEST_F(PrefsTest, FailedSaveKeepsOldFileAndLogsOnce) {
  Plant("{\"state\": 1}");
  // A directory under that name cannot be opened for writing, which makes the save fail whatever
  // the user's permissions are.
  fs::create_directory(dir_ / "prefs.json.tmp");  // the temporary file cannot be made
  Prefs prefs(Storage());
  prefs.SetInt("state", 2, true);
  prefs.SetInt("state", 3, true);
  EXPECT_FALSE(prefs.Flush());
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_EQ(prefs.GetInt("state", 0), 3);  // the game runs on with its values
  EXPECT_EQ(Read(File()), "{\"state\": 1}");
  EXPECT_EQ(log_.size(), 1u);

  fs::remove(dir_ / "prefs.json.tmp");
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(nlohmann::json::parse(Read(File()))["state"], 3);
}

TEST_F(PrefsTest, CreatesMissingDataFolder) {
  fs::path nested = dir_ / "a" / "b";
  {
    Prefs prefs(FilePrefsStorage::InDataDir(nested));
    prefs.SetInt("level", 4, true);
  }
  Prefs again(FilePrefsStorage::InDataDir(nested));
  EXPECT_EQ(again.GetInt("level", 1), 4);
}

// Each round plants a bad file over the good one that the previous round saved. Loading must move
// it aside byte for byte, log one line and leave the store usable.
TEST_F(PrefsTest, CorruptFileIsKeptAsideAndDefaultsUsed) {
  const char* corrupt[] = {
      "{\"state\": 2",            // cut short
      "",                         // empty
      "[1, 2]",                   // not an object
      "{\"state\": \"two\"}",     // not a number
      "{\"state\": null}",        //
      "{\"state\": {\"a\": 1}}",  //
      "\x89PNG garbage",          //
  };
  // Counts rounds from 1, matching the suffix expected on the copy: the third text ends up in
  // prefs.json.corrupt-3.
  int n = 0;
  for (const char* text : corrupt) {
    SCOPED_TRACE(text);
    ++n;
    Plant(text);
    log_.clear();
    Prefs prefs(Storage());
    EXPECT_FALSE(prefs.HasKey("state"));
    EXPECT_EQ(prefs.GetInt("state", 3), 3);
    ASSERT_EQ(log_.size(), 1u);
    // Earlier copies are never overwritten: each gets the next number.
    fs::path aside = dir_ / ("prefs.json.corrupt-" + std::to_string(n));
    EXPECT_NE(log_[0].find(aside.string()), std::string::npos) << log_[0];
    EXPECT_EQ(Read(aside), text);
    EXPECT_FALSE(fs::exists(File()));
    prefs.SetInt("state", 1, true);
    EXPECT_EQ(nlohmann::json::parse(Read(File()))["state"], 1);
  }
}

// The whole directory is moved aside with its contents, which frees the name for the save at the
// end.
TEST_F(PrefsTest, UnreadableFileIsKeptAside) {
  fs::create_directory(File());  // reads fail with "is a directory"
  std::ofstream(File() / "inside") << "mine";
  Prefs prefs(Storage());
  EXPECT_EQ(prefs.GetInt("level", 1), 1);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(Read(dir_ / "prefs.json.corrupt-1" / "inside"), "mine");
  prefs.SetInt("level", 2, true);
  EXPECT_EQ(nlohmann::json::parse(Read(File()))["level"], 2);
}

TEST_F(PrefsTest, UnusableDataFolderRunsOnInMemory) {
  // A regular file stands where the data folder should be, so neither loading nor saving can work,
  // and the file itself must stay untouched.
  fs::path notAFolder = dir_ / "file";
  std::ofstream(notAFolder) << "keep";
  Prefs prefs(FilePrefsStorage::InDataDir(notAFolder));
  EXPECT_EQ(log_.size(), 1u);
  prefs.SetInt("level", 2, true);
  prefs.SetInt("date", 3, true);
  EXPECT_FALSE(prefs.Flush());
  EXPECT_EQ(prefs.GetInt("level", 1), 2);
  EXPECT_EQ(Read(notAFolder), "keep");
  EXPECT_EQ(log_.size(), 2u);  // one for the load, one for the failed saves
}

TEST(PrefsDataDir, FollowsXdgThenHome) {
  struct Case {
    const char *xdg, *home, *expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/nightwatch-motel"},
      {"", "/home/u", "/home/u/.local/share/nightwatch-motel"},
      {"relative/data", "/home/u", "/home/u/.local/share/nightwatch-motel"},  // invalid XDG value ignored
      {"", "", ""},
  };
  // Both values are passed in as strings, so the cases don't depend on the environment of the test
  // run. With neither set the result is an empty path.
  for (const Case& c : cases) EXPECT_EQ(DefaultDataDir(c.xdg, c.home), fs::path(c.expected)) << c.xdg;
}

}  // namespace
}  // namespace eng
