/*
 * Simulates one effect: each update ages and moves the living particles, then emits new ones from
 * a one-time burst and a steady rate. Emit appends to the live list and Update removes from it, so
 * its order means nothing. Play resets the emission state but leaves living particles alone.
 */
#include "engine/scene/particles.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace eng {

void Particles::Load(const FieldReader& r) {
  picturePath = r.String("picture", "");
  order = r.Int("order", 0);
  startColor = r.Col("startColor", Color{});
  rate = r.Float("rate", 10);
  burst = r.IntIn("burst", 0, 0, kMaxParticles);
  lifetime = r.V2("lifetime", {1, 1});
  speed = r.V2("speed", {1, 1});
  angle = r.V2("angle", {0, 360});
  size = r.V2("size", {0.1f, 0.1f});
  spin = r.V2("spin", {0, 0});
  stretch = r.Float("stretch", 0);
  gravity = r.V2("gravity", {0, 0});
  area = r.V2("area", {0, 0});
  max = r.IntIn("max", 200, 0, kMaxParticles);
  loop = r.Bool("loop", true);
  fade = r.Bool("fade", true);
  duration = r.Float("duration", 1);
}

void Particles::Awake() {
  if (!picturePath.empty() && !picture) picture = GlobalAssets().LoadImage(picturePath);
  // Each effect has its own stream so particles never shift the game's random numbers.
  rng_ ^= std::uint64_t(Id()) * 0xBF58476D1CE4E5B9ull;
  // A negative max counts as 0, as the cast would otherwise turn it into a huge size.
  live_.reserve(std::size_t(max > 0 ? max : 0));
}

float Particles::Rand(Vec2 range) {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits over 2^24 give a value from 0 up to but not including 1; 0.5 in the range 2 to
  // 4 gives 3.
  float u = float(rng_ >> 40) / float(1 << 24);
  return range.x + (range.y - range.x) * u;
}

void Particles::Play() {
  emitting_ = true;
  burstDone_ = false;
  elapsed_ = 0;
  accum_ = 0;
}

void Particles::Stop() { emitting_ = false; }

void Particles::Emit() {
  if (int(live_.size()) >= max) return;
  Particle p;
  p.pos = {Rand({-area.x * 0.5f, area.x * 0.5f}), Rand({-area.y * 0.5f, area.y * 0.5f})};
  float a = Rand(angle) * kDeg2Rad, s = Rand(speed);
  p.vel = {std::cos(a) * s, std::sin(a) * s};
  p.age = 0;
  p.life = std::max(0.01f, Rand(lifetime));
  p.size = Rand(size);
  p.rot = Rand({0, 360});
  p.spin = Rand(spin);
  live_.push_back(p);
}

void Particles::Update() {
  float dt = GetWorld().DeltaTime();
  for (std::size_t i = 0; i < live_.size();) {
    Particle& p = live_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap, and i stays put because that particle has not been
      // updated yet.
      live_[i] = live_.back();
      live_.pop_back();
      continue;
    }
    p.vel += gravity * dt;
    p.pos += p.vel * dt;
    p.rot += p.spin * dt;
    ++i;
  }
  // Checked after the movement, so living particles finish their lives once emission stops.
  if (!emitting_) return;
  if (!burstDone_) {
    for (int i = 0; i < burst; ++i) Emit();
    burstDone_ = true;
  }
  elapsed_ += dt;
  // The fraction carries over: rate 10 and a step of 0.25 add 2.5, so two are emitted and 0.5
  // waits. At the max, Emit adds nothing but the count still drains, so no backlog builds up.
  accum_ += rate * dt;
  while (accum_ >= 1) {
    Emit();
    accum_ -= 1;
  }
  if (!loop && elapsed_ >= duration) emitting_ = false;
}

}  // namespace eng
