// A simple particle effect: rain, sparks, fireworks, a fly swarm. Particles
// live in the node's local space and are drawn as quads of one picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image.h"
#include "engine/scene/component.h"

namespace eng {

class Particles : public ComponentOf<Particles> {
 public:
  static constexpr const char* kType = "Particles";
  void Load(const FieldReader& r) override;
  void Awake() override;
  void Update() override;

  // Settings (scene data).
  std::string picturePath;
  std::shared_ptr<const Image> picture;
  int order = 0;
  Color startColor;
  float rate = 10;  // particles a second
  static constexpr int kMaxParticles = 10000;
  int burst = 0;  // particles at start (and at each loop of a non-looping effect when replayed)
  Vec2 lifetime{1, 1}, speed{1, 1}, angle{0, 360}, size{0.1f, 0.1f}, spin{0, 0};
  float stretch = 0;  // quad length along the velocity, as a factor of speed
  Vec2 gravity, area;
  int max = 200;
  bool loop = true, fade = true;
  float duration = 1;  // emission time of a non-looping effect

  void Play();  // restarts emission (and the burst)
  void Stop();  // no new particles; living ones fade out
  bool IsAlive() const { return emitting_ || !live_.empty(); }

  struct Particle {
    Vec2 pos, vel;
    float age, life, size, rot, spin;
  };
  const std::vector<Particle>& Live() const { return live_; }

 private:
  float Rand(Vec2 range);
  void Emit();
  std::vector<Particle> live_;
  std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
  float accum_ = 0, elapsed_ = 0;
  bool emitting_ = true, burstDone_ = false;
};

}  // namespace eng
