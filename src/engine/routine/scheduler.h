// Runs routines: starts them (first step at once), resumes them when their
// waits are over, and stops them safely even while they are on the stack.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"

namespace eng {

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs the routine's first step now. Returns an empty handle when the
  // routine ended within that step.
  RoutineHandle Start(Routine routine);
  // The routine runs no further step. A routine that is running right now (it
  // stops itself, or its caller is stopped from below) is destroyed as soon
  // as its current step yields.
  void Stop(RoutineHandle h);
  void StopAll();
  bool IsRunning(RoutineHandle h) const;
  std::size_t Count() const { return entries_.size(); }

  // Frame loop hooks: BeginFrame at the start of a frame with the world time,
  // ResumeFrame in the routine group, ResumeEndOfFrame after rendering.
  void BeginFrame(double now) {
    now_ = now;
    ++frame_;
  }
  void ResumeFrame();
  void ResumeEndOfFrame();
  double Now() const { return now_; }
  std::uint64_t Frame() const { return frame_; }

  // Called with an exception that escaped a routine's step; the routine ends.
  std::function<void(const std::string& kind, std::exception_ptr)> onError;

 private:
  struct Entry {
    Routine::Handle h;
    std::string kind;
    std::uint64_t waitFrame = 0;  // frame in which the current wait began
    bool running = false;
    bool stopped = false;
  };
  void Step(std::uint64_t id);
  bool Ready(Entry& e, bool endOfFrame);
  void Finish(std::uint64_t id);
  void Erase(std::map<std::uint64_t, std::unique_ptr<Entry>>::iterator it);
  // One resumption pass over the routines that exist when it begins.
  void Resume(bool endOfFrame);

  std::map<std::uint64_t, std::unique_ptr<Entry>> entries_;  // by start order
  // Reused snapshot of a pass. Its entry pointers hold as long as nothing is
  // erased: erasures_ counts erasures, and once it moves during a pass the
  // rest of the pass looks every routine up again.
  std::vector<std::pair<std::uint64_t, Entry*>> pass_;
  std::uint64_t erasures_ = 0;
  // Some routine may be waiting for the end of the frame: set by every step
  // that ends in that wait (only steps change a routine's wait).
  bool endOfFrameWaits_ = false;
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  double now_ = 0;
};

}  // namespace eng
