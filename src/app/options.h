// The command line of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::uint64_t> seed;
  int width = 1280, height = 720;
  bool sizeGiven = false;
  std::string lang, data, assets, script, trace, shots;
  // Headless: write the run's input as a replay file; play one back.
  std::string record, replay;
  int fps = 60;
  double maxSeconds = -1;  // headless: stop after this much game time
  bool fullscreen = false;
  std::string player;  // headless: a player of src/app/players plays after the script
  bool draw = true;    // headless --no-draw: frames run their logic but build nothing to draw
};

// Parses argv; on a bad command line returns nullopt and fills error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();
// The trace file can be written and the shots folder made: checked before
// anything runs, so a bad path is a bad command line, not a silent run.
bool CheckOutputs(const Options& o, std::string& error);

}  // namespace app
