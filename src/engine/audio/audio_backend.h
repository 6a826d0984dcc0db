// The sound backend: decoded clips and a fixed set of players. OpenAL on the
// desktop and the web; a headless backend that keeps the audio clock and each
// clip's real length without making sound; a recording backend for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct ClipData {
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;  // interleaved
  // The clip's length in frames where its samples were not decoded (a
  // backend that needs no samples); with samples, theirs.
  std::size_t frames = 0;
  double Length() const {
    if (channels <= 0 || sampleRate <= 0) return 0.0;
    return samples.empty() ? double(frames) / sampleRate : double(samples.size()) / channels / sampleRate;
  }
};

using ClipId = std::uint32_t;  // 0: none

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A backend that makes no sound keeps only a clip's length: its clips need
  // not be decoded.
  virtual bool NeedsSamples() const { return true; }
  virtual ClipId CreateClip(const ClipData& clip) = 0;
  virtual double ClipLength(ClipId clip) const = 0;
  virtual int CreatePlayer() = 0;
  virtual void SetClip(int player, ClipId clip) = 0;
  virtual void SetLoop(int player, bool loop) = 0;
  virtual void SetVolume(int player, float volume) = 0;
  virtual void SetPitch(int player, float pitch) = 0;
  virtual void SetPosition(int player, double seconds) = 0;  // in the clip's own time
  virtual void Play(int player) = 0;
  virtual void Stop(int player) = 0;
  virtual bool IsPlaying(int player) const = 0;
  // Stops the player after this many seconds of the audio clock from now.
  virtual void ScheduleStop(int player, double seconds) = 0;
  virtual double Clock() const = 0;  // seconds of audio played since start, pauses excluded
  // Called once a frame with the frame time; a real device advances on its own.
  virtual void Update(double dt) = 0;
  virtual void SetPaused(bool paused) = 0;
};

std::unique_ptr<AudioBackend> MakeHeadlessAudio();

}  // namespace eng
