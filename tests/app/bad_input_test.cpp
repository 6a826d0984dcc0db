// The binary under input it did not write itself: output paths it cannot use,
// scripts from other editors, preference files that are not what they seem.
// Each must end in a documented exit code with a line that says why, or run
// on with a log line in the trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_badinput_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "a_file") << "not a folder\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Base() const {
    return {"--headless", "--assets", std::string(NW_TEST_DATA) + "/pickscene"};
  }
  static std::vector<std::string> Logs(const testing_support::BinaryRun& r) {
    std::vector<std::string> out;
    for (const json& j : r.trace)
      if (j.value("ev", "") == "log") out.push_back(j.value("msg", ""));
    return out;
  }
  static bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
};

TEST_F(BadInputTest, OutputsThatCannotBeWrittenAreABadCommandLine) {
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    const char* says;
  };
  const std::string below = (dir / "a_file" / "x").string();
  for (const Case& c :
       {Case{"trace below a file", {"--trace", below}, "cannot write the trace"},
        Case{"shots naming a file", {"--shots", (dir / "a_file").string()}, "folder of shots"},
        Case{"shots below a file", {"--shots", below}, "folder of shots"}}) {
    std::vector<std::string> args = Base();
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = testing_support::RunBinaryWith(dir, args, dir / "none.jsonl");
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.what << ": " << r.errors;
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "a_file")) << "the file in the way is left alone";
}

TEST_F(BadInputTest, ScriptStartingWithAByteOrderMarkRuns) {
  auto r = testing_support::RunBinary(dir, Base(), std::string("\xEF\xBB\xBF") + "frames 2\nstate\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back().value("ev", ""), "state");
}

TEST_F(BadInputTest, ClockOutsideWhatAFloatClockHoldsIsAScriptError) {
  for (const char* value : {"1e300", "-5", "1e9"}) {
    auto r = testing_support::RunBinary(dir, Base(), std::string("clock ") + value + "\n");
    EXPECT_EQ(r.exitCode, 3) << value;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back().value("msg", "").rfind("line 1: clock takes 0 to", 0), 0u) << r.trace.back();
  }
}

// The preference store is opened before the trace; what it logs then must
// still reach the trace, and an endless file must not be read to its end.
TEST_F(BadInputTest, PreferenceProblemsAtStartReachTheTrace) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
    const char* says;
  };
  for (const Case& c :
       {Case{"not JSON", [](const fs::path& f) { std::ofstream(f) << "{level: 3"; }, "unusable"},
        Case{"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
             "larger than"}}) {
    fs::path data = dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    c.make(data / "prefs.json");
    std::vector<std::string> args = Base();
    args.insert(args.end(), {"--data", data.string()});
    auto r = testing_support::RunBinary(dir, args, std::string("frames 1\n"));
    EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.errors;
    EXPECT_TRUE(AnyContains(Logs(r), c.says)) << c.what;
    EXPECT_NE(fs::symlink_status(data / "prefs.json.corrupt-1").type(), fs::file_type::not_found)
        << c.what << ": the file is kept aside";
  }
}

}  // namespace
