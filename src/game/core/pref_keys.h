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
// The menu's settings (game/core/settings.h) add these two.
inline constexpr const char* kBrightness = "brightness";  // 0 to 1: how far the darks are lifted
inline constexpr const char* kCaptions = "captions";      // 1: sounds are captioned on screen

// The story is finished once "level" is one past the last night.
inline constexpr int kStoryDone = 8;
// The last survival day the game counts; the night's waves and the
// calendar are exact up to it.
inline constexpr int kMaxDate = 10000;

// Saved values as the game uses them, whatever wrote the file: a value
// outside its range is used clamped (and logged), a fraction is rounded
// down. Reading never writes, so the file keeps its value until the game's
// own rules write a new one, and no read lowers progress below what a value
// that large means.
int ReadInt(const char* key, int def, int lo, int hi);
int Level();                        // 1 to kStoryDone
int Date();                         // 1 to kMaxDate
int Honey();                        // 0 to kMaxHoney
float ReadVolume(const char* key);  // 0 to 1, 1 when absent
float Brightness();                 // 0 to 1, 0 when absent
bool Captions();                    // "captions" is 1 (0 when absent)

// Progress and first-time flags are flushed at once, so a crash never replays
// a won night or a hint; the honey count may wait for the store's own flush.
bool FlushesAtOnce(const char* key);
// Writes an integer preference, flushing when the key asks for it.
void StoreInt(const char* key, int value);

}  // namespace game::pref
