// Runs the built game binary as a separate process, the way scripts and
// tools outside the repository do: arguments, an optional script file, the
// trace read back, and what it wrote to stderr.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct BinaryRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;  // one value a line; a line that is no JSON is a discarded value
  std::string errors;                 // what the binary wrote to stderr
};

// Runs NW_BINARY with exactly args; the trace is read from tracePath (when
// the arguments name it), stderr is kept in dir.
inline BinaryRun RunBinaryWith(const std::filesystem::path& dir, const std::vector<std::string>& givenArgs,
                               const std::filesystem::path& tracePath) {
  namespace fs = std::filesystem;
  std::vector<std::string> args = givenArgs;
  fs::path errPath = dir / "stderr.txt";
  BinaryRun r;
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(127);
    std::vector<char*> argv{const_cast<char*>(NW_BINARY)};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(NW_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);)
    r.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  std::stringstream ss;
  ss << std::ifstream(errPath).rdbuf();
  r.errors = ss.str();
  return r;
}

// Runs NW_BINARY with args, plus --script (written into dir) when a script is
// given and --trace (in dir).
inline BinaryRun RunBinary(const std::filesystem::path& dir, std::vector<std::string> args,
                           const std::optional<std::string>& script) {
  namespace fs = std::filesystem;
  fs::path scriptPath = dir / "script.txt", tracePath = dir / "trace.jsonl";
  fs::remove(tracePath);
  if (script) {
    std::ofstream(scriptPath) << *script;
    args.push_back("--script");
    args.push_back(scriptPath.string());
  }
  args.push_back("--trace");
  args.push_back(tracePath.string());
  return RunBinaryWith(dir, args, tracePath);
}

// The events of one kind in a run's trace, in order.
inline std::vector<nlohmann::json> EventsOf(const BinaryRun& r, const std::string& ev) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& j : r.trace)
    if (j.is_object() && j.value("ev", "") == ev) out.push_back(j);
  return out;
}

// The shipped game run through the binary, logic only, with a preference
// folder of the test's own (a first launch each run) and a fixed seed.
class ShippedGameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("nw_run_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  BinaryRun Launch(const std::string& script, int seed) {
    return RunBinary(dir,
                     {"--headless", "--no-draw", "--assets", NW_ASSETS_DIR, "--seed", std::to_string(seed),
                      "--size", "1600x900", "--data", (dir / "data").string()},
                     script);
  }
  static std::vector<nlohmann::json> Events(const BinaryRun& r, const std::string& ev) {
    return EventsOf(r, ev);
  }
  static std::vector<std::string> Sounds(const BinaryRun& r) {
    std::vector<std::string> out;
    for (const nlohmann::json& j : EventsOf(r, "sound")) out.push_back(j.value("name", ""));
    return out;
  }
  static bool Played(const BinaryRun& r, const std::string& name) {
    for (const std::string& s : Sounds(r))
      if (s == name) return true;
    return false;
  }

  std::filesystem::path dir;
};

}  // namespace testing_support
