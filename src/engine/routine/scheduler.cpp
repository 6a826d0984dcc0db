/*
 * Drives coroutines frame by frame. Start and both resumption passes go through Step, which
 * resumes a coroutine once, copies the wait it left in its promise into the entry, and hands an
 * ended one to Finish. Slots stay sorted by id, so lookups are binary searches. An erased entry
 * leaves an empty slot, and slots are compacted only when no step is on the stack, because an
 * outer pass still holds indexes into them. BeginFrame must advance the frame before ResumeFrame,
 * or waits begun in the last pass still look new.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>

namespace eng {

void detail::SecondsAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  // With the clock at 12.5, Seconds(2) stores 14.5; without a scheduler the clock counts as 0.
  p.wait = WaitState{WaitKind::Seconds, (p.scheduler ? p.scheduler->Now() : 0.0) + seconds, {}, 0};
}

Scheduler::~Scheduler() { StopAll(); }

std::vector<Scheduler::Slot>::iterator Scheduler::SlotOf(std::uint64_t id) {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                             [](const Slot& s, std::uint64_t v) { return s.id < v; });
  return it != slots_.end() && it->id == id ? it : slots_.end();
}

Scheduler::Entry* Scheduler::Find(std::uint64_t id) const {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                             [](const Slot& s, std::uint64_t v) { return s.id < v; });
  return it != slots_.end() && it->id == id ? it->e.get() : nullptr;
}

RoutineHandle Scheduler::Start(Routine routine) {
  if (!routine.Valid()) return {};
  std::uint64_t id = nextId_++;
  auto owned = std::make_unique<Entry>();
  Entry& e = *owned;
  e.kind = routine.KindName();
  e.h = routine.Release();
  e.id = id;
  e.h.promise().id = id;
  e.h.promise().scheduler = this;
  // Ids only grow, so appending keeps the order. The entry is stored before its first step so the
  // routine can already be found and stopped, and it lives on the heap so that e survives growth
  // of the vector.
  slots_.push_back({id, std::move(owned)});
  ++live_;
  Step(e);
  // Step may have freed e, so only the id can be used here.
  return Find(id) ? RoutineHandle{id} : RoutineHandle{};
}

void Scheduler::Step(Entry& e) {
  e.running = true;
  // Cleared first, so a step that ends without awaiting leaves no old wait behind.
  e.h.promise().wait = {};
  ++depth_;
  e.h.resume();
  --depth_;
  e.running = false;
  // A NextFrame wait begun in frame 7 is ready from frame 8.
  e.waitFrame = frame_;
  const WaitState& w = e.h.promise().wait;
  e.wait = w.kind;
  e.until = w.until;
  e.inner = w.nested;
  // All ones stands for no count seen yet, so the first check in Ready looks the inner routine up.
  e.innerSeen = ~std::uint64_t{0};
  if (w.kind == WaitKind::EndOfFrame) endOfFrameWaits_ = true;
  if (w.kind == WaitKind::Nested && w.nested != 0)
    if (Entry* inner = Find(w.nested)) inner->awaited = true;
  if (auto err = e.h.promise().error) {
    e.h.promise().error = nullptr;
    // Finish frees the entry, so the name is copied for the handler, which runs after any waiters
    // have resumed.
    std::string kind = e.kind;
    Finish(e);
    if (onError) onError(kind, err);
    return;
  }
  if (e.h.done() || e.stopped) Finish(e);
}

// Destroys a routine and resumes at once the routines that waited for it, so a
// wrapper that waits for its inner routine ends in the same frame.
void Scheduler::Finish(Entry& e) {
  const std::uint64_t id = e.id;
  // Must be read before the handle is destroyed. Waiters of a stopped routine are not resumed
  // here; the next frame pass finds the routine gone.
  const bool completed = e.h.done() && !e.stopped;
  const bool awaited = e.awaited;
  e.h.destroy();
  Erase(e);
  if (!completed || !awaited) return;
  // Ids are gathered first because a step can add slots or erase entries, which would upset this
  // loop; each waiter is then looked up again.
  std::vector<std::uint64_t> waiters;
  for (const Slot& s : slots_) {
    const Entry* w = s.e.get();
    if (w && !w->running && !w->stopped && w->wait == WaitKind::Nested && w->inner == id)
      waiters.push_back(s.id);
  }
  for (auto wid : waiters)
    if (Entry* w = Find(wid)) Step(*w);
}

void Scheduler::Stop(RoutineHandle h) {
  Entry* e = Find(h.id);
  if (!e) return;
  if (e->running) {
    MarkStopped(*e);
    return;
  }
  e->h.destroy();
  Erase(*e);
}

void Scheduler::MarkStopped(Entry& e) {
  e.stopped = true;
  ++endings_;
}

// The entry is freed; its slot stays empty until the next compaction.
void Scheduler::Erase(Entry& e) {
  auto it = SlotOf(e.id);
  if (it == slots_.end() || !it->e) return;
  // The argument e dangles from here on.
  it->e.reset();
  --live_;
  ++holes_;
  ++endings_;
}

void Scheduler::Compact() {
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.e; }),
               slots_.end());
  holes_ = 0;
}

void Scheduler::StopAll() {
  // Destroying a routine may start or stop others: slots are read by index.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Entry* e = slots_[i].e.get();
    if (!e) continue;
    if (e->running) {
      MarkStopped(*e);
    } else {
      e->h.destroy();
      Erase(*e);
    }
  }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  const Entry* e = Find(h.id);
  return e && !e->stopped;
}

bool Scheduler::Ready(Entry& e, bool endOfFrame) {
  if (e.running || e.stopped) return false;
  if (endOfFrame) return e.wait == WaitKind::EndOfFrame;
  bool earlier = e.waitFrame < frame_;
  switch (e.wait) {
    case WaitKind::Frame:
      return earlier;
    case WaitKind::Seconds:
      return earlier && now_ + 1e-9 >= e.until;  // tolerate summed frame times
    case WaitKind::Until: {
      const auto& cond = e.h.promise().wait.cond;
      // A missing condition counts as met, so the wait lasts one frame.
      return earlier && (!cond || cond());
    }
    case WaitKind::While: {
      const auto& cond = e.h.promise().wait.cond;
      return earlier && (!cond || !cond());
    }
    case WaitKind::Nested: {
      // An empty handle is one frame; a routine that was stopped counts as ended.
      if (e.inner == 0) return earlier;
      // No routine has ended since the last check, so the lookup can be skipped.
      if (e.innerSeen == endings_) return false;
      const Entry* inner = Find(e.inner);
      if (!inner || inner->stopped) return true;
      e.innerSeen = endings_;
      return false;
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
  // Cleared before the pass, so a step that waits for the end of the frame again sets it for the
  // next one.
  endOfFrameWaits_ = false;
  Resume(true);
}

void Scheduler::Resume(bool endOfFrame) {
  if (holes_ && depth_ == 0) Compact();
  // Routines started during the pass are appended past its end.
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry* e = slots_[i].e.get();
    if (!e) continue;
    if (Ready(*e, endOfFrame)) {
      Step(*e);
    } else if (endOfFrame && e->h.promise().wait.kind == WaitKind::EndOfFrame) {
      endOfFrameWaits_ = true;  // running or stopped now; still waiting
    }
  }
}

}  // namespace eng
