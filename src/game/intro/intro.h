// The opening of the application and the close of the story: a night-time
// run through a forest to a lonely house, seen by a swaying camera, with rain,
// lightning and three typed messages read by a voice, ending at the house
// with a prompt; a press after a short delay leaves for the level. Loaded with
// Global::outro set, the same scene plays the outro: other messages and voice
// segments, no storm, a changed house. Driven from its per-frame step; it
// uses no routine pool (the level's does not exist here).
#pragma once

#include <array>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"

namespace game {

class TextController;

class Intro : public eng::ComponentOf<Intro> {
 public:
  static constexpr const char* kType = "Intro";
  // Before the labels' own start-up, which must find the message label
  // already told not to translate itself.
  int StartOrder() const override { return -100; }
  void Start() override;
  void Update() override;

  // The fixed step of the forest's fill at the start, whatever the first
  // frame's time.
  static constexpr float kFillStep = 1.0f / 60.0f;
  static constexpr int kFillSteps = 101;
  static constexpr int kMaxForest = 199;

  eng::Node* ef = nullptr;
  eng::Node* forest = nullptr;
  eng::Node* grass = nullptr;
  eng::Node* tree = nullptr;
  eng::Node* house = nullptr;
  eng::Node* lbg = nullptr;
  eng::Node* mail = nullptr;
  eng::Node* smail = nullptr;
  eng::Node* stext = nullptr;
  eng::Camera* mcam = nullptr;
  eng::Camera* mailcam = nullptr;
  eng::Sprite* fog1 = nullptr;
  eng::Sprite* fog2 = nullptr;
  TextController* mc = nullptr;

  bool fl = false;
  bool outro = false;
  float tm = 0;
  float tm1 = 0;
  float tm2 = 0;
  float lup = 0, lupT = 0;
  float move = 0.15f, moveT = 0.15f;
  float house_time = 33;
  std::array<float, 3> mestime{6, 16, 26};
  std::array<bool, 3> mes{};
  int mm = 0;
  std::array<float, 6> ii{0, 1.5f, 1.6f, 3.4f, 3.5f, 5.5f};
  std::array<float, 6> oo{5.8f, 7.3f, 7.4f, 9.5f, 9.6f, 11.9f};

  // One step of the sequence with frame time dt.
  void Foresting(float dt);
  // The intro's lightning: a chance of a flash every 0.6 s while no message shows.
  eng::Routine Storm();
  // n's position lies inside both the left and the right clipping plane of c.
  static bool IsTargetVisible(const eng::Camera& c, const eng::Node& n);
  // A press has asked for the level; nothing more happens here.
  bool Leaving() const { return leaving_; }

 private:
  void FindNodes();
  void OpenMessage();
  void CloseMessage();
  void Spawn();
  void PlaceHouse();
  void Walk(float dt);
  void Leave();
  void ShowText(eng::Node* label, const char* key);
  eng::Node* FindInScene(const char* name) const;

  bool leaving_ = false;
  eng::RoutineHandle typing_;
};

}  // namespace game
