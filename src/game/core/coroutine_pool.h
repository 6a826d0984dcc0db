// The registry through which every routine of a level is started, found and
// stopped by name and owner. A routine is registered under its kind name (or
// a given name) followed by the decimal identity number of its owner, and
// names are matched as text: Get wants the whole name, GetContains a part of
// it. Identity numbers all have the same width and lead digit, so no owner's
// number text occurs inside another's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

// Whom a routine belongs to: a node or a component. A null or destroyed
// object is no owner at all, so its routines' names carry no number.
struct Owner {
  Owner() = default;
  Owner(std::nullptr_t) {}
  Owner(const eng::Node* node);            // NOLINT: owners are passed as plain pointers
  Owner(const eng::Component* component);  // NOLINT
  std::optional<eng::ObjectId> id;
};

// A registry entry. Its handle is the routine as the scheduler runs it: empty
// when the routine ended within its first step (its entry stays all the same).
// Awaiting the handle waits for the routine to end.
struct PoolRoutine {
  std::uint64_t entry = 0;
  eng::RoutineHandle handle;
  explicit operator bool() const { return entry != 0; }
};

class CoroutinePool {
 public:
  // All routines run in the host's world; they end with the level that holds it.
  explicit CoroutinePool(eng::Component& host);
  CoroutinePool(const CoroutinePool&) = delete;
  CoroutinePool& operator=(const CoroutinePool&) = delete;

  // The registered name of name and owner.
  static std::string Key(const std::string& name, Owner owner);

  // Registers and starts the routine; its first step has run when this
  // returns. An empty name means the routine's kind name. The handle ends
  // when the routine ends or is stopped.
  eng::RoutineHandle Run(eng::Routine routine, Owner owner = {}, std::string name = "");
  // One routine registered under exactly that name.
  void Stop(const std::string& name, Owner owner = {});
  // Every routine started through this pool, and the registry is emptied.
  void StopAll();
  PoolRoutine Get(const std::string& name, Owner owner = {}) const;
  // In registry order, every routine whose registered name contains the key.
  std::vector<PoolRoutine> GetContains(const std::string& name, Owner owner = {}) const;
  void StopAllContains(const std::string& name, Owner owner = {});
  // True when nothing is registered.
  bool CheckCoroutines() const { return registry_->entries.empty(); }

  std::size_t Count() const { return registry_->entries.size(); }
  // Registered names in registry order (for traces and diagnostics).
  std::vector<std::string> Names() const;
  eng::Component* Host() const { return cl_; }

 private:
  struct Entry {
    std::string name;
    eng::RoutineHandle handle;
    std::optional<eng::ObjectId> owner;
    // Digits in the name besides its owner's number, or an owner's number
    // of another form than identity numbers have: a name that may hold
    // another owner's number text.
    bool digits = false;
  };
  // Shared with the wrappers, which may outlive the pool by a frame when a
  // new level start replaces it.
  struct Registry {
    std::map<std::uint64_t, Entry> entries;  // by start order
    std::uint64_t next = 1;
    std::vector<eng::RoutineHandle> wrappers;
    // The entries of each owner and those with other digits in their names,
    // in start order: a name with an owner's number text is among them, so a
    // search by owner looks at these alone.
    std::map<eng::ObjectId, std::vector<std::uint64_t>> byOwner;
    std::vector<std::uint64_t> withDigits;

    void Add(std::uint64_t id, Entry e);
    void Erase(std::map<std::uint64_t, Entry>::iterator it);
    void Clear();
  };

  // Registers the routine, runs it and deregisters it once it has ended
  // after waiting at least once.
  static eng::Routine SCI(std::shared_ptr<Registry> registry, eng::Scheduler* scheduler, eng::Routine routine,
                          std::uint64_t entry, Entry e);
  void StopEntry(std::map<std::uint64_t, Entry>::iterator it);
  // fn(entry, Entry) in registry order over every entry whose name may hold
  // the owner's number (every entry without an owner) until it returns false.
  template <class Fn>
  void Visit(Owner owner, const Fn& fn) const;

  eng::Component* cl_;
  eng::Scheduler* scheduler_;
  std::shared_ptr<Registry> registry_;
};

}  // namespace game
