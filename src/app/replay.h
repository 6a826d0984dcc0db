// Replay files: a run's input written down frame by frame, so the run can be
// played again to the same trace (docs/headless.md, "Replays"). JSON Lines: a
// header (seed, screen, language, frame time, the preferences at launch), one
// line for each frame whose input differs from a quiet frame, and an end line
// with the number of frames. Lines are flushed as they are written, so the
// file of a run that crashed holds every frame's input up to the crash.
//
// A replay comes from outside (a player's bug report), so reading one checks
// everything: the file's size, each value's type and range, the frames in
// order, and never more than the caps below.
#pragma once

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace app {

constexpr int kReplayVersion = 1;
constexpr std::size_t kReplayMaxBytes = 64u << 20;
constexpr long kReplayMaxFrames = 20'000'000;   // some 90 hours at 60 frames a second
constexpr std::size_t kReplayMaxEvents = 4096;  // pointer events in one frame
constexpr std::size_t kReplayMaxCommands = 64;  // driver commands before one frame
constexpr std::size_t kReplayMaxPrefs = 256;

struct ReplayHeader {
  std::uint64_t seed = 0;
  int width = 1280, height = 720;
  std::string lang = "en";
  double dt = 1.0 / 60;  // the first frame's time step
  // The preference store at launch: key to number (an integer or not).
  nlohmann::json prefs = nlohmann::json::object();
};

// One frame that differs from a quiet one (no pointer change, same screen,
// same time step, no commands). What is absent stays as the previous frame
// left it: the screen size, the time step, the pointer's position and held
// flag.
struct ReplayFrame {
  long frame = 0;
  bool hasDt = false, hasSize = false, hasPointer = false, hasSound = false;
  double dt = 0;
  int width = 0, height = 0;
  bool resized = false;
  // The sound device's clock runs (a browser keeps it still until the first
  // touch, and "single" sounds asked for meanwhile are not started again).
  bool sound = true;
  eng::PointerFrame pointer;
  // Driver commands run before the frame (the headless driver's skip, clock,
  // show, lights, lens, look, state, drawcalls, and the pick a tap traces),
  // each as its words.
  std::vector<std::vector<std::string>> commands;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;  // in frame order, each frame once
  long frameCount = 0;              // frames the run ran
  bool complete = false;            // an end line was read (false: cut short, as by a crash)
};

// Parses a replay's text; false with the reason (naming the line) when it is
// not one. A file without its end line is a replay cut short: it is read up
// to its last whole line.
bool ParseReplay(std::string_view text, Replay& out, std::string& error);
bool LoadReplay(const std::string& path, Replay& out, std::string& error);

// Writes a replay as a run goes: Frame before each frame runs, Command before
// the frame the command precedes, Finish at the end. With a path, each line
// reaches the file at once; the text is also kept for Text().
class ReplayWriter {
 public:
  // False (with the reason) when the file cannot be written; an empty path
  // keeps the replay in memory only.
  bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
  void Command(std::vector<std::string> words);
  void Frame(const eng::FrameInput& input, double dt, bool soundRuns = true);
  // Writes the end line (once).
  void Finish();
  // The replay so far as a whole file, with an end line after the frames
  // recorded until now.
  std::string Text() const;
  long Frames() const { return frame_; }
  bool IsOpen() const { return open_; }

 private:
  void Line(const nlohmann::ordered_json& j);

  bool open_ = false, finished_ = false;
  std::ofstream file_;
  std::string text_;
  long frame_ = 0;
  double dt_ = 0;
  int width_ = 0, height_ = 0;
  eng::Vec2 pos_;
  bool held_ = false, sound_ = true;
  std::vector<std::vector<std::string>> commands_;
};

// Hands a replay's frames out in order: the input of each frame, its time
// step and the commands to run before it.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(const Replay& replay);
  bool Done() const { return next_ >= replay_.frameCount; }
  // The commands due before the next frame (also after the last one).
  const std::vector<std::vector<std::string>>& Commands();
  // The next frame's input and time step.
  eng::FrameInput Next(double& dt);
  // Whether the sound device's clock ran in the frame Next gave last.
  bool SoundRuns() const { return sound_; }

 private:
  const ReplayFrame* Entry() const;

  const Replay& replay_;
  std::size_t entry_ = 0;
  long next_ = 0;
  double dt_;
  int width_, height_;
  eng::Vec2 pos_;
  bool held_ = false, sound_ = true;
  std::vector<std::vector<std::string>> none_;
};

}  // namespace app
