/*
 * Runs routines under text names so that they can be found and stopped later. Run numbers an entry
 * and starts a wrapper, SCI, which registers the entry, starts the routine itself and waits for
 * it. Searches go through Visit, which skips entries that cannot match the owner. The pool and its
 * wrappers share the registry, so a wrapper that resumes must look its entry up again and accept
 * that it is gone.
 */
#include "game/core/coroutine_pool.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace game {

Owner::Owner(const eng::Node* node) {
  if (node && !node->Destroyed()) id = node->Id();
}

// The number is the component's own, not its node's, so a search by node does not find routines
// owned by its components.
Owner::Owner(const eng::Component* component) {
  if (component && component->GetNode() && !component->GetNode()->Destroyed()) id = component->Id();
}

CoroutinePool::CoroutinePool(eng::Component& host)
    : cl_(&host), scheduler_(&host.GetWorld().Routines()), registry_(std::make_shared<Registry>()) {}

std::string CoroutinePool::Key(const std::string& name, Owner owner) {
  return owner.id ? name + std::to_string(*owner.id) : name;
}

namespace {

bool HasDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of the width and lead digit that every identity number has.
bool Regular(eng::ObjectId id) { return id >= eng::kFirstObjectId && id <= 9'999'999'999; }

void EraseId(std::vector<std::uint64_t>& ids, std::uint64_t id) {
  auto it = std::lower_bound(ids.begin(), ids.end(), id);
  if (it != ids.end() && *it == id) ids.erase(it);
}

}  // namespace

void CoroutinePool::Registry::Add(std::uint64_t id, Entry e) {
  // Entries are numbered as they start, so each list stays in start order.
  auto insertSorted = [id](std::vector<std::uint64_t>& ids) {
    ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
  };
  if (e.owner) insertSorted(byOwner[*e.owner]);
  if (e.digits) insertSorted(withDigits);
  entries[id] = std::move(e);
}

// Takes the entry out of both index lists before the map, since e and the key live inside the
// map's element. An owner's list goes once it is empty.
void CoroutinePool::Registry::Erase(std::map<std::uint64_t, Entry>::iterator it) {
  const Entry& e = it->second;
  if (e.owner) {
    auto owned = byOwner.find(*e.owner);
    if (owned != byOwner.end()) {
      EraseId(owned->second, it->first);
      if (owned->second.empty()) byOwner.erase(owned);
    }
  }
  if (e.digits) EraseId(withDigits, it->first);
  entries.erase(it);
}

void CoroutinePool::Registry::Clear() {
  entries.clear();
  byOwner.clear();
  withDigits.clear();
}

// The registry is held by value so that it lives in the coroutine frame across the wait. The entry
// is added before the routine starts, so the first step can already find or stop its own routine
// by name.
eng::Routine CoroutinePool::SCI(std::shared_ptr<Registry> registry, eng::Scheduler* scheduler,
                                eng::Routine routine, std::uint64_t entry, Entry e) {
  registry->Add(entry, std::move(e));
  eng::RoutineHandle h = scheduler->Start(std::move(routine));
  auto it = registry->entries.find(entry);
  if (it == registry->entries.end()) {
    // Stopped by name during its own first step, before its handle was known.
    scheduler->Stop(h);
    co_return;
  }
  it->second.handle = h;
  co_await h;
  // A routine that never waited keeps its entry until it is stopped by name.
  if (h) {
    if (auto ended = registry->entries.find(entry); ended != registry->entries.end()) registry->Erase(ended);
  }
}

eng::RoutineHandle CoroutinePool::Run(eng::Routine routine, Owner owner, std::string name) {
  if (name.empty()) name = routine.KindName();
  // Digits are looked for before the owner's number is appended; otherwise every owned entry would
  // land in withDigits and the owner lists would save nothing.
  Entry e{{}, {}, owner.id, HasDigit(name) || (owner.id && !Regular(*owner.id))};
  name = Key(name, owner);
  e.name = name;
  std::uint64_t entry = registry_->next++;
  auto& wrappers = registry_->wrappers;
  wrappers.erase(std::remove_if(wrappers.begin(), wrappers.end(),
                                [this](eng::RoutineHandle w) { return !scheduler_->IsRunning(w); }),
                 wrappers.end());
  eng::RoutineHandle w = scheduler_->Start(
      SCI(registry_, scheduler_, std::move(routine), entry, std::move(e)).Kind("SCI " + name));
  if (w) wrappers.push_back(w);
  return w;
}

// The handle is copied out because Erase destroys the entry. The entry goes before the routine is
// stopped, so the wrapper finds nothing left to deregister.
void CoroutinePool::StopEntry(std::map<std::uint64_t, Entry>::iterator it) {
  eng::RoutineHandle h = it->second.handle;
  registry_->Erase(it);
  scheduler_->Stop(h);
}

// fn must not add or erase entries, as the walk holds iterators into the registry; callers note
// entry numbers and act afterwards.
template <class Fn>
void CoroutinePool::Visit(Owner owner, const Fn& fn) const {
  const Registry& r = *registry_;
  if (!owner.id || !Regular(*owner.id)) {
    for (const auto& [id, e] : r.entries)
      if (!fn(id, e)) return;
    return;
  }
  // A name holds the owner's ten-digit number only within its own owner's
  // number or among other digits (see Registry): those entries alone.
  static const std::vector<std::uint64_t> kNone;
  auto owned = r.byOwner.find(*owner.id);
  const std::vector<std::uint64_t>& mine = owned != r.byOwner.end() ? owned->second : kNone;
  auto look = [&](std::uint64_t id) {
    auto it = r.entries.find(id);
    return it == r.entries.end() || fn(id, it->second);
  };
  // Both lists in start order: merged, in registry order.
  auto a = mine.begin(), b = r.withDigits.begin();
  // An entry in both lists is visited once: with mine {2, 5} and withDigits {3, 5} the order is 2,
  // 3, 5, the equal pair advancing both iterators.
  while (a != mine.end() || b != r.withDigits.end()) {
    std::uint64_t next;
    if (b == r.withDigits.end() || (a != mine.end() && *a < *b)) {
      next = *a++;
    } else {
      if (a != mine.end() && *a == *b) ++a;
      next = *b++;
    }
    if (!look(next)) return;
  }
}

void CoroutinePool::Stop(const std::string& name, Owner owner) {
  const std::string key = Key(name, owner);
  // Entry numbers start at 1, so 0 means no match. Of several entries with the same name, the
  // earliest started is stopped.
  std::uint64_t found = 0;
  Visit(owner, [&](std::uint64_t id, const Entry& e) {
    if (e.name != key) return true;
    found = id;
    return false;
  });
  if (auto it = registry_->entries.find(found); found && it != registry_->entries.end()) StopEntry(it);
}

void CoroutinePool::StopAll() {
  // Taken out first: stopping may run nothing, but the registry must be empty
  // whatever a stopped routine's wrapper does next.
  auto entries = std::move(registry_->entries);
  auto wrappers = std::move(registry_->wrappers);
  // Moved-from containers need not be empty, hence the explicit clearing. next keeps counting, so
  // a late wrapper's number cannot match a newer entry.
  registry_->Clear();
  registry_->wrappers.clear();
  for (auto w : wrappers) scheduler_->Stop(w);
  for (auto& [id, e] : entries) scheduler_->Stop(e.handle);
}

PoolRoutine CoroutinePool::Get(const std::string& name, Owner owner) const {
  const std::string key = Key(name, owner);
  PoolRoutine out;
  Visit(owner, [&](std::uint64_t id, const Entry& e) {
    if (e.name != key) return true;
    out = {id, e.handle};
    return false;
  });
  return out;
}

// With an owner, the number closes the key, so extra text may stand before the name but not
// between it and the number: "Walk" finds the owner's "BearWalk" but not its "WalkFast".
std::vector<PoolRoutine> CoroutinePool::GetContains(const std::string& name, Owner owner) const {
  const std::string key = Key(name, owner);
  std::vector<PoolRoutine> out;
  Visit(owner, [&](std::uint64_t id, const Entry& e) {
    if (e.name.find(key) != std::string::npos) out.push_back({id, e.handle});
    return true;
  });
  return out;
}

void CoroutinePool::StopAllContains(const std::string& name, Owner owner) {
  for (const PoolRoutine& r : GetContains(name, owner)) {
    auto it = registry_->entries.find(r.entry);
    if (it != registry_->entries.end()) StopEntry(it);
  }
}

std::vector<std::string> CoroutinePool::Names() const {
  std::vector<std::string> out;
  for (const auto& [id, e] : registry_->entries) out.push_back(e.name);
  return out;
}

}  // namespace game
