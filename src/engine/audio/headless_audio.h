// The silent backend: keeps each clip's length and each player's state on an
// audio clock advanced by Update, so a player stops when its clip would have
// ended on a device, or when a scheduled stop comes due.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class HeadlessAudio final : public AudioBackend {
 public:
  struct Player {
    ClipId clip = 0;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    double cue = 0.0;       // where the next Play starts, in clip time
    double position = 0.0;  // where playback is now, in clip time
    bool playing = false;
    std::optional<double> stopAt;  // on the audio clock
  };

  bool NeedsSamples() const override { return false; }
  ClipId CreateClip(const ClipData& clip) override;
  double ClipLength(ClipId clip) const override;
  int CreatePlayer() override;
  void SetClip(int player, ClipId clip) override;
  void SetLoop(int player, bool loop) override;
  void SetVolume(int player, float volume) override;
  void SetPitch(int player, float pitch) override;
  void SetPosition(int player, double seconds) override;
  void Play(int player) override;
  void Stop(int player) override;
  bool IsPlaying(int player) const override;
  void ScheduleStop(int player, double seconds) override;
  double Clock() const override { return clock_; }
  void Update(double dt) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  // Null for an index that CreatePlayer never returned.
  const Player* PlayerState(int player) const;
  // Empty for clip 0 or an unknown clip.
  const std::string& ClipName(ClipId clip) const;
  bool Paused() const { return paused_; }

 private:
  struct Clip {
    std::string name;
    double length = 0.0;
  };

  Player* Find(int player);
  const Clip* FindClip(ClipId clip) const;
  static void Halt(Player& p);

  std::vector<Clip> clips_;  // ClipId n is clips_[n - 1]
  std::vector<Player> players_;
  double clock_ = 0.0;
  bool paused_ = false;
};

}  // namespace eng
