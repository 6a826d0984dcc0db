/*
 * Owns the process-wide store, never null: it starts memory-only, and replacing it invalidates
 * references handed out earlier.
 */
#include "engine/prefs/global_prefs.h"

namespace eng {

namespace {
std::unique_ptr<Prefs>& Slot() {
  static std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>();
  return prefs;
}
}  // namespace

Prefs& GlobalPrefs() { return *Slot(); }
void SetGlobalPrefs(std::unique_ptr<Prefs> prefs) {
  Slot() = prefs ? std::move(prefs) : std::make_unique<Prefs>();
}

}  // namespace eng
