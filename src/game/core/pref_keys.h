// The keys the game keeps in the preference store, and the one rule about
// when a write reaches persistent storage.
#pragma once

namespace game::pref {

inline constexpr const char* kState = "state";                  // honey jars held
inline constexpr const char* kLevel = "level";                  // story nights unlocked
inline constexpr const char* kDate = "date";                    // survival day
inline constexpr const char* kSurvival = "survival";            // 1: survival mode unlocked
inline constexpr const char* kSurvivalFirst = "survivalfirst";  // 1: the "unsurv" hint was shown
inline constexpr const char* kBearDeadFirst = "beardeadfirst";  // 1: the "hinthoney" hint was shown
inline constexpr const char* kSoundVol = "soundvol";            // volume of sounds
inline constexpr const char* kMusicVol = "musicvol";            // volume of music

// Progress and first-time flags are flushed at once, so a crash never replays
// a won night or a hint; the honey count may wait for the store's own flush.
bool FlushesAtOnce(const char* key);
// Writes an integer preference, flushing when the key asks for it.
void StoreInt(const char* key, int value);

}  // namespace game::pref
