/*
 * Keeps the player's settings as preferences and puts them into effect. A volume or brightness is
 * rounded to a step and saved, then read back through the pref readers and passed to the sound
 * manager or the post effect, so what is heard and seen follows the saved value. Captions are only
 * stored.
 */
#include "game/core/settings.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/global_prefs.h"
#include "engine/render/frame_renderer.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"
#include "game/core/sound.h"

namespace game::settings {

namespace {

float Stepped(float value) { return float(Step(value)) / kSteps; }

void ApplyVolumes() {
  // With no live manager the saved value is enough, since Sound::Awake reads both volumes itself.
  if (!Sound::IsLive(Global::Sound)) return;
  Global::Sound->SetVolumes(pref::ReadVolume(pref::kSoundVol), pref::ReadVolume(pref::kMusicVol));
}

}  // namespace

Values Read() {
  return {pref::ReadVolume(pref::kSoundVol), pref::ReadVolume(pref::kMusicVol), pref::Brightness(),
          pref::Captions()};
}

int Step(float value) {
  if (!(value > 0)) return 0;  // NaN too
  // The cap at 1 comes before the rounding, so a huge or infinite value never reaches lround. For
  // example 0.5 gives 2.5, which rounds to step 3 and is saved as 0.6.
  return std::min(kSteps, int(std::lround(std::min(value, 1.0f) * kSteps)));
}

float Lift(float brightness) { return std::clamp(brightness, 0.0f, 1.0f) * kMaxLift; }

void SetSound(float volume) {
  eng::GlobalPrefs().SetFloat(pref::kSoundVol, Stepped(volume));
  ApplyVolumes();
}

void SetMusic(float volume) {
  eng::GlobalPrefs().SetFloat(pref::kMusicVol, Stepped(volume));
  ApplyVolumes();
}

void SetBrightness(float brightness) {
  eng::GlobalPrefs().SetFloat(pref::kBrightness, Stepped(brightness));
  eng::PostEffect().lift = Lift(pref::Brightness());
}

void SetCaptions(bool on) { pref::StoreInt(pref::kCaptions, on ? 1 : 0); }

void Apply() {
  ApplyVolumes();
  eng::PostEffect().lift = Lift(pref::Brightness());
}

}  // namespace game::settings
