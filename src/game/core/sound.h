// The game's only sound player: a fixed set of players (the AudioPlayer
// components of its node, in order) that play clips by name. A sound plays on
// the first free player or is dropped; there is no queue and no priority.
// Clips come from "Audio/<name>" on first use and are kept for the run.
// A clip still on its way (the browser page downloads most sounds after the
// game starts), or still being decoded by the clip decoder, waits on its
// player: it counts as playing, is kept once per name, is dropped by a stop,
// and starts when it arrives. Sounds start in the order they were played: a
// play waits behind an earlier one whose clip is being decoded (a few
// frames at most), not behind one still downloading.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip_decoder.h"
#include "engine/scene/component.h"

namespace game {

// The application hands the game its audio backend; without one the sound
// manager plays nothing.
void SetAudioBackend(eng::AudioBackend* backend);
eng::AudioBackend* AudioBackendInUse();
// Clips are decoded by this decoder where one is set (the browser's, off
// its main thread), else at once by the program; not owned.
void SetClipDecoder(eng::ClipDecoder* decoder);

class Sound : public eng::ComponentOf<Sound> {
 public:
  static constexpr const char* kType = "Sound";
  Sound();
  Sound(const Sound& other);
  ~Sound() override;
  Sound& operator=(const Sound&) = delete;
  std::unique_ptr<eng::Component> Clone() const override;
  // Keeps the first live sound manager: a later one destroys its own node.
  void Awake() override;

  struct Clip {
    std::string name;
    eng::ClipId id = 0;
    bool music = false;  // the name contains "bgm" or "music"
  };
  // A play asked for while its clip was still arriving.
  struct Waiting {
    std::string name;
    bool loop = false;
    float t1 = 0, t2 = 0, volume = 1, pitch = 1;
    std::uint64_t order = 0;  // plays start in the order they were asked for
  };
  struct Player {
    int id = -1;                 // the backend's player
    const Clip* clip = nullptr;  // the last clip given, kept after it stops
    bool loop = false;
    float volume = 1;                // the factor its last play asked for
    std::optional<Waiting> waiting;  // holds the player until its clip arrives or a stop drops it
  };

  std::vector<std::unique_ptr<Clip>> sounds;
  float svolume = 1;
  float mvolume = 1;
  std::vector<Player> players;

  // Plays a clip on the first free player: from its start, or the segment
  // from t1 to t2 seconds when either is not 0. With single set, nothing
  // happens while a player plays the same clip.
  void Play(const std::string& name, bool loop = false, float t1 = 0, float t2 = 0, bool single = false,
            float volume = 1, float pitch = 1);
  // The clip, loaded on first use; null when there is no such asset, and
  // while the clip decoder works on it (IsDecoding).
  const Clip* Get(const std::string& name);
  bool IsDecoding(const std::string& name) const { return decoding_.count(name) != 0; }
  void Stop(const std::string& name);
  void StopCon(const std::string& part);
  void StopLoop(const std::string& name);
  void StopLoopAll();
  void StopAll();
  bool IsPlaying(const std::string& name) const;
  // Both volumes of Global::Sound to 0 / 1.
  static void Mute();
  static void Unmute();
  void UpdateVolume();
  // New volumes of both categories, heard at once: every player with a clip
  // gets its category's volume times the factor its play asked for (so a
  // rain played at half volume stays at half of the new volume).
  void SetVolumes(float sound, float music);
  void printall() const;
  // Starts the plays whose clips have arrived (each frame).
  void Update() override;

  static bool IsMusic(const std::string& name);
  // Awake in a world, not destroyed, and not freed.
  static bool IsLive(const Sound* s);

 private:
  float CategoryVolume(const Clip& c) const { return c.music ? mvolume : svolume; }
  bool Busy(const Player& pl) const { return pl.waiting || backend_->IsPlaying(pl.id); }
  // Some waiting play's clip is being decoded.
  bool DecodingAhead() const;
  void StartPlay(Player& pl, const Clip* clip, const Waiting& w);
  // Drops the waiting plays whose names pass the test, loop only if loopOnly.
  template <typename Match>
  void DropWaiting(Match match, bool loopOnly = false);
  eng::AudioBackend* backend_ = nullptr;
  std::set<std::string> decoding_;  // clips handed to the clip decoder, not yet taken back
  std::uint64_t plays_ = 0;
};

}  // namespace game
