// Runs the built game binary as a separate process, the way scripts and
// tools outside the repository do: arguments, an optional script file, the
// trace read back, and what it wrote to stderr.
#pragma once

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

}  // namespace testing_support
