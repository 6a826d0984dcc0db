#include "engine/routine/scheduler.h"

namespace eng {

void detail::SecondsAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = WaitState{WaitKind::Seconds, (p.scheduler ? p.scheduler->Now() : 0.0) + seconds, {}, 0};
}

Scheduler::~Scheduler() { StopAll(); }

RoutineHandle Scheduler::Start(Routine routine) {
  if (!routine.Valid()) return {};
  std::uint64_t id = nextId_++;
  auto e = std::make_unique<Entry>();
  e->kind = routine.KindName();
  e->h = routine.Release();
  e->h.promise().id = id;
  e->h.promise().scheduler = this;
  entries_.emplace(id, std::move(e));
  Step(id);
  return entries_.count(id) ? RoutineHandle{id} : RoutineHandle{};
}

void Scheduler::Step(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = *it->second;
  e.running = true;
  e.h.promise().wait = {};
  e.h.resume();
  e.running = false;
  e.waitFrame = frame_;
  if (e.h.promise().wait.kind == WaitKind::EndOfFrame) endOfFrameWaits_ = true;
  if (auto err = e.h.promise().error) {
    e.h.promise().error = nullptr;
    std::string kind = e.kind;
    Finish(id);
    if (onError) onError(kind, err);
    return;
  }
  if (e.h.done() || e.stopped) Finish(id);
}

// Destroys a routine and resumes at once the routines that waited for it, so a
// wrapper that waits for its inner routine ends in the same frame.
void Scheduler::Finish(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  bool completed = it->second->h.done() && !it->second->stopped;
  it->second->h.destroy();
  Erase(it);
  if (!completed) return;
  std::vector<std::uint64_t> waiters;
  for (auto& [wid, w] : entries_) {
    const WaitState& ws = w->h.promise().wait;
    if (!w->running && !w->stopped && ws.kind == WaitKind::Nested && ws.nested == id) waiters.push_back(wid);
  }
  for (auto wid : waiters) Step(wid);
}

void Scheduler::Stop(RoutineHandle h) {
  auto it = entries_.find(h.id);
  if (it == entries_.end()) return;
  if (it->second->running) {
    it->second->stopped = true;
    return;
  }
  it->second->h.destroy();
  Erase(it);
}

void Scheduler::Erase(std::map<std::uint64_t, std::unique_ptr<Entry>>::iterator it) {
  entries_.erase(it);
  ++erasures_;
}

void Scheduler::StopAll() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second->running) {
      it->second->stopped = true;
      ++it;
    } else {
      it->second->h.destroy();
      it = entries_.erase(it);
      ++erasures_;
    }
  }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  auto it = entries_.find(h.id);
  return it != entries_.end() && !it->second->stopped;
}

bool Scheduler::Ready(Entry& e, bool endOfFrame) {
  if (e.running || e.stopped) return false;
  const WaitState& w = e.h.promise().wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  bool earlier = e.waitFrame < frame_;
  switch (w.kind) {
    case WaitKind::Frame:
      return earlier;
    case WaitKind::Seconds:
      return earlier && now_ + 1e-9 >= w.until;  // tolerate summed frame times
    case WaitKind::Until:
      return earlier && (!w.cond || w.cond());
    case WaitKind::While:
      return earlier && (!w.cond || !w.cond());
    case WaitKind::Nested: {
      // An empty handle is one frame; a routine that was stopped counts as ended.
      if (w.nested == 0) return earlier;
      auto inner = entries_.find(w.nested);
      return inner == entries_.end() || inner->second->stopped;
    }
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::None:
      return earlier;
  }
  return false;
}

void Scheduler::ResumeFrame() { Resume(false); }

void Scheduler::ResumeEndOfFrame() {
  if (!endOfFrameWaits_) return;
  endOfFrameWaits_ = false;
  Resume(true);
}

void Scheduler::Resume(bool endOfFrame) {
  pass_.clear();
  for (auto& [id, e] : entries_) pass_.push_back({id, e.get()});
  const std::uint64_t erased = erasures_;
  for (auto [id, e] : pass_) {
    if (erasures_ != erased) {
      auto it = entries_.find(id);
      if (it == entries_.end()) continue;
      e = it->second.get();
    }
    if (Ready(*e, endOfFrame)) {
      Step(id);
    } else if (endOfFrame && e->h.promise().wait.kind == WaitKind::EndOfFrame) {
      endOfFrameWaits_ = true;  // running or stopped now; still waiting
    }
  }
}

}  // namespace eng
