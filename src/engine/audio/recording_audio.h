// A backend for tests: behaves as the headless backend and keeps a log of
// every call that changes a player, with the player's state right after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/headless_audio.h"

namespace eng {

enum class AudioOp {
  kSetClip,
  kSetLoop,
  kSetVolume,
  kSetPitch,
  kSetPosition,
  kPlay,
  kStop,
  kScheduleStop,
  kPause,
  kResume
};

std::string_view AudioOpName(AudioOp op);

struct AudioCall {
  AudioOp op = AudioOp::kPlay;
  int player = -1;   // -1 for kPause and kResume, which affect every player
  std::string clip;  // the player's clip name, empty when it has none
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  double position = 0.0;  // where the player starts or is, in clip time
  double seconds = 0.0;   // kScheduleStop only: delay on the audio clock
  double clock = 0.0;     // audio clock at the call
  bool playing = false;   // whether the player plays after the call
};

class RecordingAudio final : public AudioBackend {
 public:
  bool NeedsSamples() const override { return audio_.NeedsSamples(); }
  ClipId CreateClip(const ClipData& clip) override { return audio_.CreateClip(clip); }
  double ClipLength(ClipId clip) const override { return audio_.ClipLength(clip); }
  int CreatePlayer() override { return audio_.CreatePlayer(); }
  void SetClip(int player, ClipId clip) override;
  void SetLoop(int player, bool loop) override;
  void SetVolume(int player, float volume) override;
  void SetPitch(int player, float pitch) override;
  void SetPosition(int player, double seconds) override;
  void Play(int player) override;
  void Stop(int player) override;
  bool IsPlaying(int player) const override { return audio_.IsPlaying(player); }
  void ScheduleStop(int player, double seconds) override;
  double Clock() const override { return audio_.Clock(); }
  void Update(double dt) override { audio_.Update(dt); }
  void SetPaused(bool paused) override;

  const std::vector<AudioCall>& Calls() const { return calls_; }
  std::vector<AudioCall> CallsOf(AudioOp op) const;
  void ClearCalls() { calls_.clear(); }
  // The player's current state, for checks beyond the log.
  const HeadlessAudio& State() const { return audio_; }

 private:
  void Record(AudioOp op, int player, double seconds = 0.0);

  HeadlessAudio audio_;
  std::vector<AudioCall> calls_;
};

}  // namespace eng
