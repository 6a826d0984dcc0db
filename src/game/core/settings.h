// The player's settings: sound and music volume, brightness and captions.
// They are preferences like the others (pref_keys.h), read through the
// range-checked readers and written without a flush of their own, and take
// effect the moment they are written.
#pragma once

namespace game::settings {

// The menu's panel moves each value in fifths.
inline constexpr int kSteps = 5;
// How far full brightness lifts the darks (the post effect's lift).
inline constexpr float kMaxLift = 2.0f;

struct Values {
  float sound = 1;        // "soundvol"
  float music = 1;        // "musicvol"
  float brightness = 0;   // "brightness"
  bool captions = false;  // "captions"
};
Values Read();

// Each writes its preference (clamped to 0..1, then to the nearest step)
// and applies it at once.
void SetSound(float volume);
void SetMusic(float volume);
void SetBrightness(float brightness);
void SetCaptions(bool on);

// The nearest step of a value in 0..1: 0 to kSteps.
int Step(float value);
// The post effect's lift for a brightness.
float Lift(float brightness);
// The saved volumes to the live sound manager and the saved brightness to
// the post effect.
void Apply();

}  // namespace game::settings
