/*
 * Passes each player change to the wrapped HeadlessAudio and then logs what that player looks
 * like. The order matters: entries show the outcome, so a volume of -1 is logged as 0. Creating
 * clips or players and calling Update are not logged, so a sound that ends by itself leaves no
 * entry.
 */
#include "engine/audio/recording_audio.h"

namespace eng {

std::string_view AudioOpName(AudioOp op) {
  switch (op) {
    case AudioOp::kSetClip:
      return "SetClip";
    case AudioOp::kSetLoop:
      return "SetLoop";
    case AudioOp::kSetVolume:
      return "SetVolume";
    case AudioOp::kSetPitch:
      return "SetPitch";
    case AudioOp::kSetPosition:
      return "SetPosition";
    case AudioOp::kPlay:
      return "Play";
    case AudioOp::kStop:
      return "Stop";
    case AudioOp::kScheduleStop:
      return "ScheduleStop";
    case AudioOp::kPause:
      return "Pause";
    case AudioOp::kResume:
      return "Resume";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

void RecordingAudio::SetClip(int player, ClipId clip) {
  audio_.SetClip(player, clip);
  Record(AudioOp::kSetClip, player);
}

void RecordingAudio::SetLoop(int player, bool loop) {
  audio_.SetLoop(player, loop);
  Record(AudioOp::kSetLoop, player);
}

void RecordingAudio::SetVolume(int player, float volume) {
  audio_.SetVolume(player, volume);
  Record(AudioOp::kSetVolume, player);
}

void RecordingAudio::SetPitch(int player, float pitch) {
  audio_.SetPitch(player, pitch);
  Record(AudioOp::kSetPitch, player);
}

void RecordingAudio::SetPosition(int player, double seconds) {
  audio_.SetPosition(player, seconds);
  Record(AudioOp::kSetPosition, player);
}

void RecordingAudio::Play(int player) {
  audio_.Play(player);
  Record(AudioOp::kPlay, player);
}

void RecordingAudio::Stop(int player) {
  audio_.Stop(player);
  Record(AudioOp::kStop, player);
}

void RecordingAudio::ScheduleStop(int player, double seconds) {
  audio_.ScheduleStop(player, seconds);
  // The delay is logged as given, even when the player was not playing and the call had no effect.
  Record(AudioOp::kScheduleStop, player, seconds);
}

void RecordingAudio::SetPaused(bool paused) {
  audio_.SetPaused(paused);
  // No player has index -1, so Record leaves the player fields at their defaults.
  Record(paused ? AudioOp::kPause : AudioOp::kResume, -1);
}

// Returns copies in call order, which stay valid after ClearCalls.
std::vector<AudioCall> RecordingAudio::CallsOf(AudioOp op) const {
  std::vector<AudioCall> found;
  for (const AudioCall& call : calls_) {
    if (call.op == op) found.push_back(call);
  }
  return found;
}

void RecordingAudio::Record(AudioOp op, int player, double seconds) {
  AudioCall call;
  call.op = op;
  call.player = player;
  call.seconds = seconds;
  call.clock = audio_.Clock();
  if (const HeadlessAudio::Player* p = audio_.PlayerState(player)) {
    call.clip = audio_.ClipName(p->clip);
    call.volume = p->volume;
    call.pitch = p->pitch;
    call.loop = p->loop;
    // A stopped player's position is 0, so its cue is logged instead: SetPosition to 1.5 before
    // Play shows 1.5.
    call.position = p->playing ? p->position : p->cue;
    call.playing = p->playing;
  }
  calls_.push_back(std::move(call));
}

}  // namespace eng
