/*
 * Gives each player an OpenAL source and each clip a buffer, and passes the settings straight to
 * the source. The mixer plays by itself, but scheduled stops are counted down in Update, which
 * therefore has to run regularly. Pausing goes through the device where it can pause, otherwise
 * source by source, and paused time is kept out of Clock.
 */
#include "engine/audio/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace eng {
namespace {

// Extension entry points are looked up at run time: Emscripten ships no
// alext.h, and a desktop library may lack either extension.
using DevicePauseFn = void (*)(ALCdevice*);
using GetInteger64Fn = void (*)(ALCdevice*, ALCenum, ALCsizei, std::int64_t*);
constexpr ALCenum kDeviceClock = 0x1600;  // ALC_DEVICE_CLOCK_SOFT, nanoseconds

struct AlClip {
  ALuint buffer = 0;
  double length = 0.0;
};

// The source name is a plain number here, so copying an AlPlayer is harmless and OpenAlAudio's
// destructor does the deleting.
struct AlPlayer {
  ALuint source = 0;
  ClipId clip = 0;
  bool loop = false;
  float pitch = 1.0f;
  double cue = 0.0;  // where the next Play starts, in clip time
  // A scheduled stop counts down audio-clock seconds, measured from the
  // source's own offset so that it lands on the mixed sample, not the frame.
  std::optional<double> stopIn;
  double lastOffset = 0.0;
  double lastClock = 0.0;
  bool pausedByUs = false;  // paused source by source when the device cannot pause
};

// Clips of more than two channels are mixed down, as OpenAL plays only mono
// and stereo buffers.
std::vector<std::int16_t> MonoMix(const ClipData& clip) {
  const std::size_t channels = std::size_t(clip.channels);
  std::vector<std::int16_t> mono(clip.samples.size() / channels);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    int sum = 0;
    for (std::size_t c = 0; c < channels; ++c) sum += clip.samples[i * channels + c];
    // Averages the frame, with the sum in an int so that it cannot overflow 16 bits first: 5, 4
    // and 2 add up to 11 and give 3, as the division drops the fraction.
    mono[i] = std::int16_t(sum / int(channels));
  }
  return mono;
}

class OpenAlAudio final : public AudioBackend {
 public:
  // Takes ownership of both handles. The context must already be current, because the al calls
  // here and in the methods act on the current one.
  OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
      pauseDevice_ = reinterpret_cast<DevicePauseFn>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
      resumeDevice_ = reinterpret_cast<DevicePauseFn>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
      // Both or neither: a device paused without a way to resume it would stay silent.
      if (!pauseDevice_ || !resumeDevice_) pauseDevice_ = resumeDevice_ = nullptr;
    }
    if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")) {
      getInteger64_ = reinterpret_cast<GetInteger64Fn>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
    }
    // Comes after the lookup above, since DeviceNanoseconds returns 0 without the function. The
    // base makes the clock count from the backend's creation.
    clockBase_ = DeviceNanoseconds();
    // Every sound is a plain 2D sound: no distance fading.
    alDistanceModel(AL_NONE);
  }

  ~OpenAlAudio() override {
    alcMakeContextCurrent(context_);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses. The context is then released before it is destroyed, and the device closes last.
    for (const AlPlayer& p : players_) alDeleteSources(1, &p.source);
    for (const AlClip& c : clips_) alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  ClipId CreateClip(const ClipData& clip) override {
    if (clip.channels <= 0 || clip.sampleRate <= 0) return 0;
    std::vector<std::int16_t> mixed;
    const std::vector<std::int16_t>* samples = &clip.samples;
    ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (clip.channels > 2) {
      mixed = MonoMix(clip);
      samples = &mixed;
    }
    // Clears any older error, so the check below reports on these calls alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so the mixed-down vector may go away on return.
    alBufferData(buffer, format, samples->data(), ALsizei(samples->size() * sizeof(std::int16_t)),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    clips_.push_back({buffer, clip.Length()});
    return ClipId(clips_.size());
  }

  double ClipLength(ClipId clip) const override {
    const AlClip* c = FindClip(clip);
    return c ? c->length : 0.0;
  }

  int CreatePlayer() override {
    alGetError();
    AlPlayer p;
    alGenSources(1, &p.source);
    if (alGetError() != AL_NO_ERROR) return -1;
    // A relative source at its default position sits on the listener, wherever the listener is.
    alSourcei(p.source, AL_SOURCE_RELATIVE, AL_TRUE);
    players_.push_back(p);
    return int(players_.size()) - 1;
  }

  void SetClip(int player, ClipId clip) override {
    AlPlayer* p = Find(player);
    if (!p) return;
    // A playing source refuses a new buffer.
    Halt(*p);
    const AlClip* c = FindClip(clip);
    p->clip = c ? clip : 0;
    // Buffer 0 detaches the old clip, so an unknown id leaves the source empty.
    alSourcei(p->source, AL_BUFFER, c ? ALint(c->buffer) : 0);
  }

  void SetLoop(int player, bool loop) override {
    AlPlayer* p = Find(player);
    if (!p) return;
    p->loop = loop;
    alSourcei(p->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void SetVolume(int player, float volume) override {
    if (AlPlayer* p = Find(player)) alSourcef(p->source, AL_GAIN, std::max(volume, 0.0f));
  }

  void SetPitch(int player, float pitch) override {
    AlPlayer* p = Find(player);
    if (!p) return;
    p->pitch = std::max(pitch, 0.0f);
    alSourcef(p->source, AL_PITCH, p->pitch);
  }

  void SetPosition(int player, double seconds) override {
    AlPlayer* p = Find(player);
    if (!p) return;
    p->cue = std::max(seconds, 0.0);
    // A cue past the end is not applied to a running source, as OpenAL rejects such an offset; it
    // waits for the next Play.
    if (SourcePlaying(*p) && p->cue < ClipLength(p->clip)) {
      alSourcef(p->source, AL_SEC_OFFSET, float(p->cue));
      // The jump is not played time. Without this, the next Update would count it against a
      // scheduled stop.
      p->lastOffset = p->cue;
    }
  }

  void Play(int player) override {
    AlPlayer* p = Find(player);
    if (!p) return;
    const double length = ClipLength(p->clip);
    if (p->clip == 0 || length <= 0.0) return;
    double start = p->cue;
    if (start >= length) {
      if (!p->loop) {
        Halt(*p);
        return;
      }
      start = std::fmod(start, length);
    }
    // From the initial state the offset applies as the source starts, so no
    // sample of the previous position reaches the mix.
    alSourceRewind(p->source);
    alSourcef(p->source, AL_SEC_OFFSET, float(start));
    alSourcePlay(p->source);
    p->stopIn.reset();
    p->pausedByUs = false;
    // A sound started during a source-by-source pause is paused at once and marked, so that
    // SetPaused(false) starts it with the others.
    if (paused_ && !pauseDevice_) {
      alSourcePause(p->source);
      p->pausedByUs = true;
    }
  }

  void Stop(int player) override {
    if (AlPlayer* p = Find(player)) Halt(*p);
  }

  bool IsPlaying(int player) const override {
    const AlPlayer* p = FindConst(player);
    return p && SourcePlaying(*p);
  }

  void ScheduleStop(int player, double seconds) override {
    AlPlayer* p = Find(player);
    if (!p || !SourcePlaying(*p)) return;
    if (seconds <= 0.0) {
      Halt(*p);
      return;
    }
    p->stopIn = seconds;
    // Offset and clock are the baseline from which the next Update measures the time that has
    // passed.
    p->lastOffset = SourceOffset(*p);
    p->lastClock = Clock();
  }

  // While paused the clock stands at pausedAt_. If the raw clock reads 10 at the pause and 14 at
  // the resume, pausedTotal_ grows by 4 and the clock goes on from 10.
  double Clock() const override { return (paused_ ? pausedAt_ : RawClock()) - pausedTotal_; }

  void Update(double dt) override {
    if (paused_) return;
    if (!getInteger64_ && dt > 0.0) playedTime_ += dt;
    const double now = Clock();
    for (AlPlayer& p : players_) {
      if (!p.stopIn) continue;
      // The sound ended by itself, so the countdown is dropped and cannot cut off a later Play.
      if (!SourcePlaying(p)) {
        p.stopIn.reset();
        continue;
      }
      const double offset = SourceOffset(p);
      double advanced = offset - p.lastOffset;
      // From 1.9 to 0.1 in a clip of 2.0 seconds is -1.8, which becomes 0.2 of clip time; at pitch
      // 2 that is 0.1 seconds on the audio clock.
      if (advanced < 0.0) advanced += ClipLength(p.clip);  // a loop wrapped
      // A frozen source (pitch 0) plays no clip time; the audio clock still runs.
      const double elapsed = p.pitch > 0.0f ? advanced / p.pitch : now - p.lastClock;
      p.lastOffset = offset;
      p.lastClock = now;
      *p.stopIn -= elapsed;
      if (*p.stopIn <= 0.0) Halt(p);
    }
  }

  void SetPaused(bool paused) override {
    // A repeated pause would move pausedAt_ forward, and a repeated resume would subtract the same
    // pause twice.
    if (paused == paused_) return;
    // A device that cannot pause keeps its clock running; that time is taken out.
    if (paused) {
      pausedAt_ = RawClock();
    } else {
      pausedTotal_ += RawClock() - pausedAt_;
    }
    paused_ = paused;
    if (pauseDevice_) {
      (paused ? pauseDevice_ : resumeDevice_)(device_);
      return;
    }
    for (AlPlayer& p : players_) {
      // Marks only the sources that were playing, so those already stopped stay silent on resume.
      // Playing a paused source continues from where it stood.
      if (paused && SourceState(p) == AL_PLAYING) {
        alSourcePause(p.source);
        p.pausedByUs = true;
      } else if (!paused && p.pausedByUs) {
        alSourcePlay(p.source);
        p.pausedByUs = false;
      }
    }
  }

 private:
  double RawClock() const {
    // The subtraction is done in integers, so no nanoseconds are lost before the conversion to
    // seconds.
    if (getInteger64_) return double(DeviceNanoseconds() - clockBase_) * 1e-9;
    return playedTime_;
  }
  std::int64_t DeviceNanoseconds() const {
    if (!getInteger64_) return 0;
    std::int64_t ns = 0;
    getInteger64_(device_, kDeviceClock, 1, &ns);
    return ns;
  }

  AlPlayer* Find(int player) { return const_cast<AlPlayer*>(FindConst(player)); }
  const AlPlayer* FindConst(int player) const {
    if (player < 0 || player >= int(players_.size())) return nullptr;
    return &players_[std::size_t(player)];
  }
  const AlClip* FindClip(ClipId clip) const {
    if (clip == 0 || clip > clips_.size()) return nullptr;
    return &clips_[clip - 1];
  }

  static ALint SourceState(const AlPlayer& p) {
    // This value stands if the query fails, so such a source counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(p.source, AL_SOURCE_STATE, &state);
    return state;
  }
  static bool SourcePlaying(const AlPlayer& p) {
    const ALint state = SourceState(p);
    // A sound held by SetPaused still counts as playing, so callers get the same answer whichever
    // way the pause is done.
    return state == AL_PLAYING || (state == AL_PAUSED && p.pausedByUs);
  }
  static double SourceOffset(const AlPlayer& p) {
    ALfloat offset = 0.0f;
    alGetSourcef(p.source, AL_SEC_OFFSET, &offset);
    // In clip seconds, not scaled by pitch, which is why Update divides by the pitch.
    return offset;
  }

  // The buffer, loop flag and pitch stay on the source, so Play can start the same clip again.
  static void Halt(AlPlayer& p) {
    alSourceStop(p.source);
    p.cue = 0.0;
    p.stopIn.reset();
    p.pausedByUs = false;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  DevicePauseFn pauseDevice_ = nullptr;
  DevicePauseFn resumeDevice_ = nullptr;
  GetInteger64Fn getInteger64_ = nullptr;
  std::int64_t clockBase_ = 0;
  double playedTime_ = 0.0;  // the clock when the device keeps none
  double pausedAt_ = 0.0;
  double pausedTotal_ = 0.0;
  bool paused_ = false;
  std::vector<AlClip> clips_;
  std::vector<AlPlayer> players_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlAudio() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The context has to be current before the constructor runs. Each failure releases what was
  // opened so far; on success the new object owns both handles.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context);
}

}  // namespace eng
