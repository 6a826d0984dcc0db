#include "game/core/pref_keys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/global_prefs.h"
#include "game/core/global.h"

namespace game::pref {

bool FlushesAtOnce(const char* key) {
  for (const char* k : {kLevel, kDate, kSurvivalFirst, kBearDeadFirst})
    if (std::strcmp(k, key) == 0) return true;
  return false;
}

static_assert(kStoryDone == Global::nightmax + 1);

namespace {

// Once per key and value, so a bad save is reported without flooding the log
// (the menu reads "level" at every set-up).
void Report(const char* key, double value, double used) {
  static std::set<std::string> told;
  std::string line = std::string("prefs: \"") + key + "\" holds " + std::to_string(value) + "; used as " +
                     std::to_string(used);
  if (told.insert(line).second) eng::Log(line);
}

}  // namespace

int ReadInt(const char* key, int def, int lo, int hi) {
  std::optional<double> v = eng::GlobalPrefs().GetNumber(key);
  if (!v) return def;
  // NaN never reaches the store; floor keeps 3.5 at 3 and 1e20 far above hi.
  double whole = std::floor(*v);
  int used = whole < lo ? lo : whole > hi ? hi : int(whole);
  if (whole != *v || whole < lo || whole > hi) Report(key, *v, used);
  return used;
}

int Level() { return ReadInt(kLevel, 1, 1, kStoryDone); }
int Date() { return ReadInt(kDate, 1, 1, kMaxDate); }

namespace {

float ReadFraction(const char* key, float def) {
  std::optional<double> v = eng::GlobalPrefs().GetNumber(key);
  if (!v) return def;
  float used = float(std::clamp(*v, 0.0, 1.0));
  if (used != float(*v)) Report(key, *v, used);
  return used;
}

}  // namespace

float ReadVolume(const char* key) { return ReadFraction(key, 1); }
float Brightness() { return ReadFraction(kBrightness, 0); }
bool Captions() { return ReadInt(kCaptions, 0, 0, 1) == 1; }

void StoreInt(const char* key, int value) { eng::GlobalPrefs().SetInt(key, value, FlushesAtOnce(key)); }

}  // namespace game::pref
