// Runs routines: starts them (first step at once), resumes them when their
// waits are over, and stops them safely even while they are on the stack.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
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
  std::size_t Count() const { return live_; }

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
    std::uint64_t id = 0;
    std::uint64_t waitFrame = 0;  // frame in which the current wait began
    // The current wait, copied from the promise when the step ended.
    WaitKind wait = WaitKind::None;
    double until = 0;         // Seconds
    std::uint64_t inner = 0;  // Nested: the routine waited for
    // Nested: the value of endings_ when the inner routine was last seen
    // going on; until another routine ends or is stopped it still is.
    std::uint64_t innerSeen = ~std::uint64_t{0};
    bool running = false;
    bool stopped = false;
    bool awaited = false;  // some routine's step ended waiting for this one
  };
  // Slots in start order (ids ascending). An erased routine leaves its slot
  // empty until the next pass begins outside every step.
  struct Slot {
    std::uint64_t id;
    std::unique_ptr<Entry> e;
  };
  Entry* Find(std::uint64_t id) const;
  std::vector<Slot>::iterator SlotOf(std::uint64_t id);
  void Step(Entry& e);
  bool Ready(Entry& e, bool endOfFrame);
  void Finish(Entry& e);
  void Erase(Entry& e);
  void MarkStopped(Entry& e);
  void Compact();
  // One resumption pass over the routines that exist when it begins.
  void Resume(bool endOfFrame);

  std::vector<Slot> slots_;
  std::size_t live_ = 0;
  std::size_t holes_ = 0;
  int depth_ = 0;  // steps on the stack
  // Counts routines erased or marked stopped: what ends a nested wait.
  std::uint64_t endings_ = 0;
  // Some routine may be waiting for the end of the frame: set by every step
  // that ends in that wait (only steps change a routine's wait).
  bool endOfFrameWaits_ = false;
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  double now_ = 0;
};

}  // namespace eng
