#include "game/core/coroutine_pool.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace game {

Owner::Owner(const eng::Node* node) {
  if (node && !node->Destroyed()) id = node->Id();
}

Owner::Owner(const eng::Component* component) {
  if (component && component->GetNode() && !component->GetNode()->Destroyed()) id = component->Id();
}

CoroutinePool::CoroutinePool(eng::Component& host)
    : cl_(&host), scheduler_(&host.GetWorld().Routines()), registry_(std::make_shared<Registry>()) {}

std::string CoroutinePool::Key(const std::string& name, Owner owner) {
  return owner.id ? name + std::to_string(*owner.id) : name;
}

eng::Routine CoroutinePool::SCI(std::shared_ptr<Registry> registry, eng::Scheduler* scheduler,
                                eng::Routine routine, std::uint64_t entry, std::string name) {
  registry->entries[entry] = Entry{std::move(name), {}};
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
  if (h) registry->entries.erase(entry);
}

eng::RoutineHandle CoroutinePool::Run(eng::Routine routine, Owner owner, std::string name) {
  if (name.empty()) name = routine.KindName();
  name = Key(name, owner);
  std::uint64_t entry = registry_->next++;
  auto& wrappers = registry_->wrappers;
  wrappers.erase(std::remove_if(wrappers.begin(), wrappers.end(),
                                [this](eng::RoutineHandle w) { return !scheduler_->IsRunning(w); }),
                 wrappers.end());
  eng::RoutineHandle w =
      scheduler_->Start(SCI(registry_, scheduler_, std::move(routine), entry, name).Kind("SCI " + name));
  if (w) wrappers.push_back(w);
  return w;
}

void CoroutinePool::StopEntry(std::map<std::uint64_t, Entry>::iterator it) {
  eng::RoutineHandle h = it->second.handle;
  registry_->entries.erase(it);
  scheduler_->Stop(h);
}

void CoroutinePool::Stop(const std::string& name, Owner owner) {
  const std::string key = Key(name, owner);
  auto& entries = registry_->entries;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.second.name == key; });
  if (it != entries.end()) StopEntry(it);
}

void CoroutinePool::StopAll() {
  // Taken out first: stopping may run nothing, but the registry must be empty
  // whatever a stopped routine's wrapper does next.
  auto entries = std::move(registry_->entries);
  auto wrappers = std::move(registry_->wrappers);
  registry_->entries.clear();
  registry_->wrappers.clear();
  for (auto w : wrappers) scheduler_->Stop(w);
  for (auto& [id, e] : entries) scheduler_->Stop(e.handle);
}

PoolRoutine CoroutinePool::Get(const std::string& name, Owner owner) const {
  const std::string key = Key(name, owner);
  for (const auto& [id, e] : registry_->entries)
    if (e.name == key) return {id, e.handle};
  return {};
}

std::vector<PoolRoutine> CoroutinePool::GetContains(const std::string& name, Owner owner) const {
  const std::string key = Key(name, owner);
  std::vector<PoolRoutine> out;
  for (const auto& [id, e] : registry_->entries)
    if (e.name.find(key) != std::string::npos) out.push_back({id, e.handle});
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
