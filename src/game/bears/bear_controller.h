// A bear: one template per kind below Global::Bears, copied into a scene to
// knock, hunt, eat honey and attack. Behaviour that differs by kind is chosen
// by words in the bear's name ("sister", "skeleton", "mask", "doctor",
// "uncle", "lumber", "shadow").
//
// A bear is a cut-out figure: named part sprites placed about their rest
// positions by six pose fields, coloured every frame (black but for the eyes
// in a dark scene). Every routine of a bear is owned by it, so stopping the
// bear's routines ends everything it does. The members live in one file per
// concern:
//   bear_controller.cpp  body, colouring, pose, motion routines, creation and removal
//   bear_pursuit.cpp     the chase: path recording, approach stages, window watch
//   bear_encounters.cpp  knocking, the attack, the time-up lunge, honey, the train's kick
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class ObjectController;
class SceneController;

class BearController : public eng::ComponentOf<BearController> {
 public:
  static constexpr const char* kType = "BearController";
  void Load(const eng::FieldReader& r) override;
  // A copy finds its own parts.
  std::unique_ptr<eng::Component> Clone() const override;
  void Start() override;
  // Colouring: black but for the eyes in the dark, unless notoc.
  void Update() override;

  // A scene side still to walk to.
  struct Track {
    std::string name;
    bool back = false;
  };
  using Names = std::optional<std::vector<std::string>>;

  // ---- State -------------------------------------------------------------
  float mspeed = 1;    // seconds an approach stage stays visible
  bool eat = false;    // has just eaten a jar; cleared when the approach restarts
  bool notoc = false;  // keeps its colours in the dark (attacking)
  int ate = 0;         // jars eaten; the third ends the bear
  std::vector<std::string> eyes = {"left_eye", "right_eye"};
  std::vector<Track> track;  // oldest first; entry 0 is the next step
  bool infollow = false;     // inside the approach stages (the train hits it then)
  eng::Vec3 iniscale{1, 1, 1};
  bool hided = false;  // the last window watch found the room dark and silent
  // Pose, applied by Animate / AnimateHead only.
  float handsA = 0, headA = 0, faceA = 0, bodyA = 0, headY = 0, jumpA = 0;
  int tri = 0;  // a shadow bear's first window watch is used up
  std::vector<ObjectController*> srs;
  ObjectController *lhand = nullptr, *rhand = nullptr, *head = nullptr, *ears = nullptr, *patch = nullptr,
                   *face = nullptr, *nose = nullptr, *leye = nullptr, *reye = nullptr, *body = nullptr,
                   *legs = nullptr, *mask = nullptr;
  ObjectController* target = nullptr;  // where a knocking bear shows up
  SceneController* par = nullptr;      // the scene it shows up in
  bool boom = false;                   // its drum beat has started
  // Where the chase stands, for the trace: 0 not pursuing yet, 1..3 the
  // approach stage last shown, 4 the attack.
  int stage = 0;

  // ---- Body (bear_controller.cpp) ----------------------------------------
  // Called on a template: a copy joins scene sc beside its first node whose
  // name contains what, at scale size, and starts its behaviour act ("seq":
  // knock and show up; "fuckup": the time-up lunge; anything else: stand).
  void Add(SceneController* sc, eng::Vec3 size, const std::string& what, const std::string& act);
  void Hide();
  void Show();
  // Every part is drawn (a bear without parts counts as visible).
  bool IsVisible() const;
  // Every part is active in the hierarchy.
  bool IsReallyVisible() const;
  SceneController* GetParent() const;
  bool GetBack() const;
  // The side ("back", else "front") the bear stands on, or null.
  eng::Node* GetBackParent() const;
  // Removes the bear with the routines it owns (a skeleton unlocks the yard's doors).
  void DestroyBear();
  // Every bear of every scene except ex goes, with the routines it owns.
  static void ClearBears(BearController* ex);
  void ResetAnim();
  void Animate();
  void AnimateHead();
  // The bears of the scenes as the headless state lists them; given a scene
  // name, only those under the scenes of that name.
  static nlohmann::json StateList(const std::string* scene = nullptr);

  // Fades the parts' lit colours from cf to ct in t seconds: parts named in
  // ex are left out, and only parts named in inc are taken, when given.
  eng::Routine ToColor(eng::Color cf, eng::Color ct, float t, Names ex, Names inc);
  eng::Routine RotateTime(eng::Vec3 r, float time);
  eng::Routine MoveTo(eng::Vec3 tar, float time);
  eng::Routine ScaleTo(eng::Vec3 tar, float time);
  // Oscillations: tm > 0 ends them after tm seconds, else they run until stopped.
  eng::Routine HandsDown(float tm, float rate, float side);
  eng::Routine FaceMove(float tm, float rate, float side);
  eng::Routine HeadMove(float tm, float rate, float side);
  eng::Routine Jump(float tm, float rate, float side, float amp);
  // Eases every pose field back to 0.
  eng::Routine Still();

  // ---- The chase (bear_pursuit.cpp) --------------------------------------
  eng::Routine Following();
  eng::Routine Tracking();
  eng::Routine FollowCycle();
  eng::Routine Follow();
  eng::Routine Watch(float tm);
  // Behind the pane of window w, on its side, hands raised to the glass: how
  // a bear looks in through a window.
  void StandAtWindow(eng::Node* w);
  // The scene is dark and no appliance of it makes noise; sets
  // Global::currentFail to 3 whenever it is not.
  static bool CheckSilence(SceneController* cur);

  // ---- Encounters (bear_encounters.cpp) ----------------------------------
  eng::Routine Seq();
  static eng::Routine Shatal(ObjectController* t);
  eng::Routine Attack();
  eng::Routine Attacking(float tm);
  eng::Routine Boom();
  eng::Routine Fuck();
  eng::Routine CheckHoney();
  eng::Routine Eating(float tm);
  eng::Routine KickOut();

  // Runs r as a routine owned by this bear, under its kind name.
  eng::RoutineHandle Own(eng::Routine r, const char* kind);
  // The jar on the bear's side, or null.
  eng::Node* Jar() const;

 private:
  // The parts and their lit colour, once: at creation or at start-up.
  void TakeParts();
  void SetSortOrder(int order);
  void Trace(const char* event, const std::string& act = "") const;
  bool parts_ = false;
};

}  // namespace game
