// Runs the game without a window under a script and writes a JSON Lines
// trace (see docs/headless.md).
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/soak.h"
#include "players/player.h"

namespace app {

enum ExitCode { kExitOk = 0, kExitBadCommandLine = 2, kExitScriptError = 3, kExitGameFailed = 4 };

class HeadlessDriver {
 public:
  HeadlessDriver(const Options& options, GameHost& host);
  ~HeadlessDriver();
  // With --replay: the replay main read (null with the reason it could not).
  void UseReplay(const Replay* replay, std::string error);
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
  // `soak S [SEED]`: S seconds of seeded random play (src/app/soak.h).
  std::string Soak(double seconds, std::uint64_t seed);
  void SoakStep(SoakWatch& watch);
  void SoakFaults(SoakWatch& watch);
  // The pointer as a device reports it: each change with its time on the
  // driver's clock (seconds of frames run), handed to the first frame that
  // starts at or after that time.
  void Schedule(eng::PointerEvent::Kind kind, eng::Vec2 px, double time);
  void Press(eng::Vec2 px) { Schedule(eng::PointerEvent::kDown, px, now_); }
  void MoveTo(eng::Vec2 px) { Schedule(eng::PointerEvent::kMove, px, now_); }
  void Release() { Schedule(eng::PointerEvent::kUp, lastPos_, now_); }
  void Step();
  // Runs one frame of that input (recorded with --record).
  void RunFrame(const eng::FrameInput& in, double dt);
  bool Expired() const;
  // --record: the header from the run's settings and the preferences at launch.
  void OpenRecording();
  void Record(std::vector<std::string> words);
  // --replay: the frames and commands of the replay, then (for one cut short)
  // frames without input until --max-seconds.
  int RunReplay();
  std::string Replayed(const std::vector<std::string>& words);
  void Trace(const std::string& ev, nlohmann::json fields);
  // --player: the player plays after the script, until it is done or the
  // game time runs out.
  int RunPlayer();
  int PlayerGame(const players::Eyes& eyes);
  void NotePeak();
  void Perform(const players::Act& act);
  void Fling(eng::Vec2 from, eng::Vec2 to);
  // texture_bytes, picture_bytes and heap_bytes, for the state and drawcalls lines.
  void AddMemory(nlohmann::json& fields);

  Options options_;
  GameHost& host_;
  std::ofstream trace_;
  eng::PointerFrame pointer_;
  std::vector<eng::PointerEvent> scheduled_;  // in order of time
  eng::Vec2 lastPos_;                         // of the latest event scheduled
  double dt_, now_ = 0;
  int exit_ = kExitOk;
  std::unique_ptr<players::Player> player_;
  std::vector<nlohmann::json> heard_;  // trace lines the player has not yet been given
  struct Peak {
    int calls = -1, quads = -1;
    long frame = 0;
    std::string scene;
  };
  Peak mostQuads_, mostCalls_;
  ReplayWriter recording_;
  const Replay* replay_ = nullptr;
  std::string replayError_;
  SoakWatch* soakWatch_ = nullptr;  // during a soak
  int soakFaults_ = 0;
};

}  // namespace app
