/*
 * Plays clips in arithmetic only. The setters store values on a player found by index, Play turns
 * the stored cue into a position, and Update moves the clock and the playing positions forward by
 * the frame time. Playback ends through Halt wherever it ends, so a stopped player has no
 * position, cue or scheduled stop left over.
 */
#include "engine/audio/headless_audio.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Frame times summed in floating point land a hair short of a round target
// (3 x 0.1 < 0.3); this keeps such a target from costing a whole extra frame.
constexpr double kClockSlack = 1e-9;

}  // namespace

ClipId HeadlessAudio::CreateClip(const ClipData& clip) {
  clips_.push_back({clip.name, clip.Length()});
  // The size after the push is the id, so the first clip gets 1 and 0 stays free to mean no clip.
  return ClipId(clips_.size());
}

double HeadlessAudio::ClipLength(ClipId clip) const {
  const Clip* c = FindClip(clip);
  return c ? c->length : 0.0;
}

int HeadlessAudio::CreatePlayer() {
  players_.emplace_back();
  return int(players_.size()) - 1;
}

void HeadlessAudio::SetClip(int player, ClipId clip) {
  Player* p = Find(player);
  if (!p) return;
  Halt(*p);
  p->clip = FindClip(clip) ? clip : 0;
}

void HeadlessAudio::SetLoop(int player, bool loop) {
  if (Player* p = Find(player)) p->loop = loop;
}

void HeadlessAudio::SetVolume(int player, float volume) {
  if (Player* p = Find(player)) p->volume = std::max(volume, 0.0f);
}

void HeadlessAudio::SetPitch(int player, float pitch) {
  if (Player* p = Find(player)) p->pitch = std::max(pitch, 0.0f);
}

void HeadlessAudio::SetPosition(int player, double seconds) {
  Player* p = Find(player);
  if (!p) return;
  p->cue = std::max(seconds, 0.0);
  // The position may lie past the clip's end here; the next Update that advances the player wraps
  // or halts it.
  if (p->playing) p->position = p->cue;
}

void HeadlessAudio::Play(int player) {
  Player* p = Find(player);
  if (!p) return;
  const Clip* c = FindClip(p->clip);
  if (!c) return;
  double start = p->cue;
  if (start >= c->length) {
    // A device has nothing to play past the end; a loop wraps into the clip.
    if (!p->loop || c->length <= 0.0) {
      Halt(*p);
      return;
    }
    // A cue of 5.0 in a looping clip of 2.0 seconds starts at 1.0. The cue itself is kept, so
    // another Play before a halt starts from the same place.
    start = std::fmod(start, c->length);
  }
  p->position = start;
  p->playing = true;
  // Starting again drops an earlier scheduled stop, so ScheduleStop has to come after Play.
  p->stopAt.reset();
}

void HeadlessAudio::Stop(int player) {
  if (Player* p = Find(player)) Halt(*p);
}

bool HeadlessAudio::IsPlaying(int player) const {
  const Player* p = PlayerState(player);
  return p && p->playing;
}

void HeadlessAudio::ScheduleStop(int player, double seconds) {
  Player* p = Find(player);
  if (!p || !p->playing) return;
  if (seconds <= 0.0) {
    Halt(*p);
    return;
  }
  // Kept as an absolute clock time, so later pitch changes do not move it.
  p->stopAt = clock_ + seconds;
}

void HeadlessAudio::Update(double dt) {
  if (paused_ || dt <= 0.0) return;
  clock_ += dt;
  for (Player& p : players_) {
    if (!p.playing) continue;
    // Tested before the position advances, so a due stop wins over a loop wrap in the same frame.
    if (p.stopAt && clock_ + kClockSlack >= *p.stopAt) {
      Halt(p);
      continue;
    }
    const double length = ClipLength(p.clip);
    p.position += dt * p.pitch;
    if (p.position + kClockSlack < length) continue;
    if (p.loop && length > 0.0) {
      // Keeps the overshoot: 2.3 in a clip of 2.0 seconds continues at about 0.3.
      p.position = std::fmod(p.position, length);
    } else {
      Halt(p);
    }
  }
}

const HeadlessAudio::Player* HeadlessAudio::PlayerState(int player) const {
  if (player < 0 || player >= int(players_.size())) return nullptr;
  // The pointer lasts only until CreatePlayer grows the vector, which may move its storage.
  return &players_[std::size_t(player)];
}

const std::string& HeadlessAudio::ClipName(ClipId clip) const {
  static const std::string kNone;
  const Clip* c = FindClip(clip);
  return c ? c->name : kNone;
}

HeadlessAudio::Player* HeadlessAudio::Find(int player) { return const_cast<Player*>(PlayerState(player)); }

const HeadlessAudio::Clip* HeadlessAudio::FindClip(ClipId clip) const {
  if (clip == 0 || clip > clips_.size()) return nullptr;
  return &clips_[clip - 1];
}

// A stopped player keeps its clip, as on a device, and starts from the top
// next time unless given a position.
void HeadlessAudio::Halt(Player& p) {
  p.playing = false;
  p.position = 0.0;
  p.cue = 0.0;
  p.stopAt.reset();
}

std::unique_ptr<AudioBackend> MakeHeadlessAudio() { return std::make_unique<HeadlessAudio>(); }

}  // namespace eng
