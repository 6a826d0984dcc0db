// Runs the game without a window under a script and writes a JSON Lines
// trace (see docs/headless.md).
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"

namespace app {

enum ExitCode { kExitOk = 0, kExitBadCommandLine = 2, kExitScriptError = 3, kExitGameFailed = 4 };

class HeadlessDriver {
 public:
  HeadlessDriver(const Options& options, GameHost& host);
  ~HeadlessDriver();
  int Run();

 private:
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  // Each returns "" or a script error.
  std::string Execute(const Line& line);
  std::string Tap(const std::string& name, double holdSeconds);
  std::string Swipe(const std::string& dir, const std::string& name);
  std::string Shot(const std::string& name);
  void Step();
  bool Expired() const;
  void Trace(const std::string& ev, nlohmann::json fields);

  Options options_;
  GameHost& host_;
  std::ofstream trace_;
  eng::PointerFrame pointer_;
  double dt_;
  int exit_ = kExitOk;
};

}  // namespace app
