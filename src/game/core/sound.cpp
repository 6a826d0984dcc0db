#include "game/core/sound.h"

#include <set>

#include "engine/assets/assets.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {
eng::AudioBackend*& Backend() {
  static eng::AudioBackend* backend = nullptr;
  return backend;
}
// Every Sound object that exists, so a stale Global::Sound is recognised.
std::set<const Sound*>& Existing() {
  static std::set<const Sound*> all;
  return all;
}
}  // namespace

void SetAudioBackend(eng::AudioBackend* backend) { Backend() = backend; }
eng::AudioBackend* AudioBackendInUse() { return Backend(); }

Sound::Sound() { Existing().insert(this); }

// A copy is a new manager with no players and no clips of its own yet.
Sound::Sound(const Sound& other) : ComponentOf<Sound>(other), svolume(other.svolume), mvolume(other.mvolume) {
  Existing().insert(this);
}

Sound::~Sound() {
  Existing().erase(this);
  if (Global::Sound == this) Global::Sound = nullptr;
}

std::unique_ptr<eng::Component> Sound::Clone() const { return std::make_unique<Sound>(*this); }

bool Sound::IsLive(const Sound* s) {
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
  for (Sound* s : world.FindAllActive<Sound>())
    if (s != this && IsLive(s)) another = true;
  if (another) {
    world.Destroy(node);
    return;
  }
  world.DontDestroyOnLoad(node);
  svolume = pref::ReadVolume(pref::kSoundVol);
  mvolume = pref::ReadVolume(pref::kMusicVol);
  backend_ = AudioBackendInUse();
  if (!backend_) return;
  for (auto& c : node->Components())
    if (eng::As<eng::AudioPlayer>(c.get())) players.push_back({backend_->CreatePlayer(), nullptr, false});
}

const Sound::Clip* Sound::Get(const std::string& name) {
  for (auto& c : sounds)
    if (c->name == name) return c.get();
  if (!backend_) return nullptr;
  auto bytes = eng::GlobalAssets().ReadBytes("Audio/" + name);
  if (!bytes) return nullptr;
  auto data = eng::DecodeOgg(name, *bytes);
  if (!data) {
    eng::Log("Audio/" + name + ": not a readable Ogg Vorbis clip");
    return nullptr;
  }
  sounds.push_back(std::make_unique<Clip>(Clip{name, backend_->CreateClip(*data), IsMusic(name)}));
  return sounds.back().get();
}

void Sound::Play(const std::string& name, bool loop, float t1, float t2, bool single, float volume,
                 float pitch) {
  if (!backend_) return;
  if (single)
    for (const Player& pl : players)
      if (pl.clip && pl.clip->name == name && backend_->IsPlaying(pl.id)) return;
  Player* free = nullptr;
  for (Player& pl : players)
    if (!backend_->IsPlaying(pl.id)) {
      free = &pl;
      break;
    }
  if (!free) return;
  const Clip* clip = Get(name);
  free->clip = clip;
  backend_->SetClip(free->id, clip ? clip->id : 0);
  backend_->SetPitch(free->id, pitch);
  if (!clip) return;
  float v = CategoryVolume(*clip) * volume;
  backend_->SetVolume(free->id, v);
  free->loop = loop;
  backend_->SetLoop(free->id, loop);
  backend_->SetPosition(free->id, 0);
  if (t1 == 0 && t2 == 0) {
    backend_->Play(free->id);
  } else {
    backend_->SetPosition(free->id, t1);
    backend_->Play(free->id);
    backend_->ScheduleStop(free->id, double(t2) - double(t1));
  }
  if (eng::HasEventSink())
    eng::EmitEvent("sound", {{"name", name}, {"volume", v}, {"pitch", pitch}, {"loop", loop}});
}

void Sound::Stop(const std::string& name) {
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name == name) backend_->Stop(pl.id);
}

void Sound::StopCon(const std::string& part) {
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name.find(part) != std::string::npos) backend_->Stop(pl.id);
}

void Sound::StopLoop(const std::string& name) {
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name == name && pl.loop) backend_->Stop(pl.id);
}

void Sound::StopLoopAll() {
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip && pl.loop) backend_->Stop(pl.id);
}

void Sound::StopAll() {
  if (!backend_) return;
  for (const Player& pl : players)
    if (pl.clip) backend_->Stop(pl.id);
}

bool Sound::IsPlaying(const std::string& name) const {
  if (!backend_) return false;
  for (const Player& pl : players)
    if (pl.clip && pl.clip->name == name && backend_->IsPlaying(pl.id)) return true;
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

void Sound::printall() const {
  for (const Player& pl : players)
    if (pl.clip) eng::Log(">>>>>>>>>>>>>>>" + pl.clip->name + "," + (pl.loop ? "True" : "False"));
}

}  // namespace game
