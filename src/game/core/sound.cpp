/*
 * Plays clips by name on a fixed set of backend players. Play picks a free player and asks Get for
 * the clip; the sound then either starts at once through StartPlay or is parked on that player as
 * a Waiting. Update retries the parked plays each frame and passes those that are ready to
 * StartPlay. The stop methods therefore act on parked plays as well as on sounding ones. The
 * backend, the decoder and the set of existing managers are shared by all Sound objects, and a
 * manager without a backend plays nothing.
 */
#include "game/core/sound.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/captions.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {
eng::AudioBackend*& Backend() {
  static eng::AudioBackend* backend = nullptr;
  return backend;
}
eng::ClipDecoder*& Decoder() {
  static eng::ClipDecoder* decoder = nullptr;
  return decoder;
}
// Every Sound object that exists, so a stale Global::Sound is recognised.
std::set<const Sound*>& Existing() {
  static std::set<const Sound*> all;
  return all;
}
}  // namespace

// A manager takes the backend once, in Awake, so it has to be set before that; one already awake
// keeps what it took. The decoder, by contrast, is looked up on each load.
void SetAudioBackend(eng::AudioBackend* backend) { Backend() = backend; }
eng::AudioBackend* AudioBackendInUse() { return Backend(); }
void SetClipDecoder(eng::ClipDecoder* decoder) { Decoder() = decoder; }

Sound::Sound() { Existing().insert(this); }

// A copy is a new manager with no players and no clips of its own yet.
Sound::Sound(const Sound& other) : ComponentOf<Sound>(other), svolume(other.svolume), mvolume(other.mvolume) {
  Existing().insert(this);
}

Sound::~Sound() {
  Existing().erase(this);
  // Only the registered manager clears the global pointer, so the end of a duplicate or of a copy
  // leaves the real one in place.
  if (Global::Sound == this) Global::Sound = nullptr;
}

std::unique_ptr<eng::Component> Sound::Clone() const { return std::make_unique<Sound>(*this); }

bool Sound::IsLive(const Sound* s) {
  // The set is searched by address alone, and this test must come before any use of s: a pointer
  // to a freed manager may not be dereferenced.
  if (!s || !Existing().count(s)) return false;
  eng::Node* n = s->GetNode();
  return n && n->GetWorld() && !n->Destroyed() && s->Awoken();
}

bool Sound::IsMusic(const std::string& name) {
  return name.find("bgm") != std::string::npos || name.find("music") != std::string::npos;
}

void Sound::Awake() {
  eng::Node* node = GetNode();
  eng::World& world = GetWorld();
  bool another = IsLive(Global::Sound) && Global::Sound != this;
  // Global::Sound may not point to a manager that is already awake, so the world is searched as
  // well.
  for (Sound* s : world.FindAllActive<Sound>())
    if (s != this && IsLive(s)) another = true;
  if (another) {
    // The early return leaves backend_ null and players empty, so this manager stays silent until
    // its node is gone.
    world.Destroy(node);
    return;
  }
  world.DontDestroyOnLoad(node);
  svolume = pref::ReadVolume(pref::kSoundVol);
  mvolume = pref::ReadVolume(pref::kMusicVol);
  backend_ = AudioBackendInUse();
  if (!backend_) return;
  // One backend player is made per AudioPlayer component, so the node's component count sets how
  // many sounds can overlap.
  for (auto& c : node->Components())
    if (eng::As<eng::AudioPlayer>(c.get()))
      players.push_back({backend_->CreatePlayer(), nullptr, false, 1, std::nullopt});
}

// Looks among the loaded clips first, then collects a finished decode, and only then reads the
// asset. A failed load is not remembered, so a later call tries again. Clips are held by
// unique_ptr, which keeps their addresses valid for Player::clip while the vector grows.
const Sound::Clip* Sound::Get(const std::string& name) {
  for (auto& c : sounds)
    if (c->name == name) return c.get();
  if (!backend_) return nullptr;
  eng::ClipDecoder* decoder = Decoder();
  std::optional<eng::ClipData> data;
  bool decodeHere = !decoder;
  if (decoding_.count(name)) {
    eng::ClipData decoded;
    // If the decoder was removed in the meantime, the clip counts as failed and is decoded here
    // instead of waiting forever.
    eng::ClipDecoder::State state = decoder ? decoder->Take(name, decoded) : eng::ClipDecoder::State::kFailed;
    if (state == eng::ClipDecoder::State::kPending) return nullptr;
    decoding_.erase(name);
    if (state == eng::ClipDecoder::State::kDone) {
      decoded.name = name;
      data = std::move(decoded);
    }
    // One the decoder failed on is decoded here, so a bad file is reported as before.
    decodeHere = true;
  }
  if (!data) {
    auto bytes = eng::GlobalAssets().ReadBytes("Audio/" + name);
    if (!bytes) return nullptr;
    if (!decodeHere && decoder->Start(name, *bytes)) {
      decoding_.insert(name);
      // The name is now in decoding_, so this second call goes to Take. It either returns null for
      // a pending clip or finishes the load; a failure sets decodeHere, so Start is not called
      // again and the recursion ends.
      return Get(name);  // one decoded ahead is there at once
    }
    // A backend that makes no sound wants the clip's length alone.
    data = backend_->NeedsSamples() ? eng::DecodeOgg(name, *bytes) : eng::ReadOggLength(name, *bytes);
  }
  // Data that holds only a length has no samples but does have frames, so a clip is rejected only
  // when both are absent.
  if (!data || (data->samples.empty() && data->frames == 0)) {
    eng::Log("Audio/" + name + ": not a readable Ogg Vorbis clip");
    return nullptr;
  }
  sounds.push_back(std::make_unique<Clip>(Clip{name, backend_->CreateClip(*data), IsMusic(name)}));
  return sounds.back().get();
}

// Both refusals come before a player is chosen: a clip that already waits is not asked for twice,
// even without single, while single also refuses one that is sounding.
void Sound::Play(const std::string& name, bool loop, float t1, float t2, bool single, float volume,
                 float pitch) {
  if (!backend_) return;
  for (const Player& pl : players) {
    // A clip on its way is asked for once, however often it is played meanwhile.
    if (pl.waiting && pl.waiting->name == name) return;
    if (single && pl.clip && pl.clip->name == name && backend_->IsPlaying(pl.id)) return;
  }
  Player* free = nullptr;
  for (Player& pl : players)
    if (!Busy(pl)) {
      free = &pl;
      break;
    }
  if (!free) return;
  // The order number is taken before it is known whether the play must wait, so parked plays can
  // later be sorted by when they were asked for.
  Waiting w{name, loop, t1, t2, volume, pitch, ++plays_};
  const Clip* clip = Get(name);
  // A loaded clip still waits if an earlier play is being decoded. A missing one waits only while
  // it is being decoded or downloaded; otherwise StartPlay gets null and leaves the player silent.
  bool wait = clip ? DecodingAhead() : IsDecoding(name) || eng::GlobalAssets().IsArriving("Audio/" + name);
  if (wait) {
    // The player's previous clip is forgotten, so stops and volume changes meant for that clip no
    // longer touch this player.
    free->clip = nullptr;
    free->loop = loop;
    free->waiting = w;
    return;
  }
  StartPlay(*free, clip, w);
}

// Sets up the player before starting it, so that the first sound heard already has the right
// pitch, volume and loop. A null clip clears the player and ends there, with no event and no
// caption.
void Sound::StartPlay(Player& pl, const Clip* clip, const Waiting& w) {
  pl.clip = clip;
  backend_->SetClip(pl.id, clip ? clip->id : 0);
  backend_->SetPitch(pl.id, w.pitch);
  if (!clip) return;
  float v = CategoryVolume(*clip) * w.volume;
  pl.volume = w.volume;
  backend_->SetVolume(pl.id, v);
  pl.loop = w.loop;
  backend_->SetLoop(pl.id, w.loop);
  backend_->SetPosition(pl.id, 0);
  if (w.t1 == 0 && w.t2 == 0) {
    backend_->Play(pl.id);
  } else {
    backend_->SetPosition(pl.id, w.t1);
    backend_->Play(pl.id);
    // The stop is given as a duration, not as a position: a segment from 2 to 5 seconds stops
    // after 3. The duration does not take the pitch into account.
    backend_->ScheduleStop(pl.id, double(w.t2) - double(w.t1));
  }
  if (eng::HasEventSink())
    eng::EmitEvent("sound", {{"name", w.name}, {"volume", v}, {"pitch", w.pitch}, {"loop", w.loop}});
  Captions::Heard(w.name, w.volume);
}

void Sound::Update() {
  if (!backend_) return;
  std::vector<Player*> waiting;
  for (Player& pl : players)
    if (pl.waiting) waiting.push_back(&pl);
  // Players are reused in whatever order they fall free, so their position says nothing about age.
  // The first player may hold a later play than the third.
  std::sort(waiting.begin(), waiting.end(),
            [](const Player* a, const Player* b) { return a->waiting->order < b->waiting->order; });
  bool held = false;  // by an earlier play whose clip is being decoded
  for (Player* pl : waiting) {
    if (eng::GlobalAssets().IsArriving("Audio/" + pl->waiting->name)) continue;
    // Here at last, or never coming after all (Get logs that once); or here
    // and handed to the decoder.
    const Clip* clip = Get(pl->waiting->name);
    if (!clip && IsDecoding(pl->waiting->name)) {
      held = true;
      continue;
    }
    // A ready clip stays parked behind the earlier decode. Get was still called for it, so its own
    // loading goes on meanwhile.
    if (clip && held) continue;
    // Copied out first, because the reset destroys the parked play that StartPlay still needs to
    // read. If the clip is null, the reset alone drops the play and frees the player.
    Waiting w = *pl->waiting;
    pl->waiting.reset();
    if (clip) StartPlay(*pl, clip, w);
  }
}

bool Sound::DecodingAhead() const {
  for (const Player& pl : players)
    if (pl.waiting && IsDecoding(pl.waiting->name)) return true;
  return false;
}

template <typename Match>
void Sound::DropWaiting(Match match, bool loopOnly) {
  // Only the play is dropped. A clip already handed to the decoder stays in decoding_, and the
  // next Get for that name collects it.
  for (Player& pl : players)
    if (pl.waiting && (!loopOnly || pl.waiting->loop) && match(pl.waiting->name)) pl.waiting.reset();
}

void Sound::Stop(const std::string& name) {
  if (!backend_) return;
  DropWaiting([&](const std::string& n) { return n == name; });
  // A player keeps its clip after it ends, so a match may already be silent. The loop goes on
  // after a match because several players can hold the same clip.
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name == name) backend_->Stop(pl.id);
}

void Sound::StopCon(const std::string& part) {
  if (!backend_) return;
  DropWaiting([&](const std::string& n) { return n.find(part) != std::string::npos; });
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name.find(part) != std::string::npos) backend_->Stop(pl.id);
}

void Sound::StopLoop(const std::string& name) {
  if (!backend_) return;
  DropWaiting([&](const std::string& n) { return n == name; }, true);
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name == name && pl.loop) backend_->Stop(pl.id);
}

void Sound::StopLoopAll() {
  if (!backend_) return;
  DropWaiting([](const std::string&) { return true; }, true);
  for (const Player& pl : players)
    if (pl.clip && pl.loop) backend_->Stop(pl.id);
}

void Sound::StopAll() {
  if (!backend_) return;
  DropWaiting([](const std::string&) { return true; });
  for (const Player& pl : players)
    if (pl.clip) backend_->Stop(pl.id);
}

bool Sound::IsPlaying(const std::string& name) const {
  if (!backend_) return false;
  for (const Player& pl : players) {
    // A parked play counts too, so a caller that checks before playing does not see a gap while
    // the clip loads.
    if (pl.waiting && pl.waiting->name == name) return true;
    if (pl.clip && pl.clip->name == name && backend_->IsPlaying(pl.id)) return true;
  }
  return false;
}

void Sound::Mute() {
  if (!IsLive(Global::Sound)) return;
  Global::Sound->svolume = Global::Sound->mvolume = 0;
  Global::Sound->UpdateVolume();
}

void Sound::Unmute() {
  if (!IsLive(Global::Sound)) return;
  Global::Sound->svolume = Global::Sound->mvolume = 1;
  Global::Sound->UpdateVolume();
}

void Sound::UpdateVolume() {
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip) backend_->SetVolume(pl.id, CategoryVolume(*pl.clip));
}

void Sound::SetVolumes(float sound, float music) {
  svolume = sound;
  mvolume = music;
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip) backend_->SetVolume(pl.id, CategoryVolume(*pl.clip) * pl.volume);
}

void Sound::printall() const {
  for (const Player& pl : players)
    if (pl.clip) eng::Log(">>>>>>>>>>>>>>>" + pl.clip->name + "," + (pl.loop ? "True" : "False"));
}

}  // namespace game
