#include "game/core/pref_keys.h"

#include <cstring>

#include "engine/prefs/global_prefs.h"

namespace game::pref {

bool FlushesAtOnce(const char* key) {
  for (const char* k : {kLevel, kDate, kSurvivalFirst, kBearDeadFirst})
    if (std::strcmp(k, key) == 0) return true;
  return false;
}

void StoreInt(const char* key, int value) { eng::GlobalPrefs().SetInt(key, value, FlushesAtOnce(key)); }

}  // namespace game::pref
