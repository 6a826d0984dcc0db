// A scene: a location or screen of the level (a room, the yard, the forest
// passage, the hut, the menu, the letter, the bestiary, a result screen). Its
// direct children "front" and "back" are its two sides, exactly one shown at
// a time; a node "ambience" below it tints with the scene and tells whether
// it is dark. Everything else below it is found by name: the names of the
// nodes choose what the code does with them.
//
// The class is large because every behaviour that is tied to a scene lives
// on it; its members are implemented in one file per concern:
//   scene_controller.cpp   showing and hiding, sides, lights and darkness
//   scene_setup.cpp        Init: the per-node set-up by name
//   scene_process.cpp      Process: taps on menus, result screens and at night
//   night_selection.cpp    night choice, survival calendar, bestiary
//   honey.cpp              honey jars put out from the phone
//   ambient.cpp            owls, creaks, flickers, fans, lightning, eyes
//   hazards/alarms.cpp     alarms, codes, garbage
//   hazards/appliances.cpp noisy appliances, shaking and ringing
//   hazards/toy_train.cpp  the toy train
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class ObjectController;

class SceneController : public eng::ComponentOf<SceneController> {
 public:
  static constexpr const char* kType = "SceneController";
  void Load(const eng::FieldReader& r) override;
  // A copy finds its own "ambience".
  std::unique_ptr<eng::Component> Clone() const override;

  // ---- State -------------------------------------------------------------
  bool back = false;    // the back side is the one shown
  bool inside = false;  // a room: turned by sliding, seen through the frame

  // Highest story night unlocked; read from "level" by every Init.
  static inline int lvl = 1;
  // Night chosen on the menu, 1..Global::nightmax.
  static inline int selnight = 1;
  // Bear kind shown in the bestiary, 0..7.
  static inline int selbest = 1;

  // Seconds an appliance runs quietly before it goes off; only a noisy
  // appliance can be silenced by a tap.
  static inline float timeKosilka = 19;
  static inline float timeChaynik = 14;
  static inline float timeBachok = 14;
  static inline float timeIgrushki = 15;
  static inline float timeFbox = 16;
  static inline float timeHolodilnik = 14;
  static inline float timeMusicbox = 15;
  static inline float timeBudilnik = 16;
  static inline float timeTrubka = 18;
  static inline float timeTV = 16;
  // Seconds of watching after which the toy train arrives; set per night,
  // doubled each time the train throws a bear out.
  static inline float timeParovoz = 6;
  // Loudness of ringing phones and howling alarm lights during the last
  // frame: 10 per source on screen, 0.1 per source elsewhere.
  static inline float phoneV = 0;
  static inline float alarmV = 0;

  // ---- Visibility and lighting (scene_controller.cpp) --------------------
  // Makes this the current scene on the given side: camera fit, lens, fade
  // in, sounds, rain and flashlight.
  void Show(bool back);
  void SwitchBack(bool back);
  // Both sides present, while a view turns or the camera viewer scrolls.
  void PresentAll();
  // Deactivates the scene; one the player cannot see next also drops the
  // pictures of its unprotected objects (scene_pictures.h).
  void Hide();
  // Every scene of Global::Scenes back to the origin and hidden.
  static void HideAll();
  // The "ambience" node is opaque black: lights out, flashlight off.
  bool CheckDark() const;
  void UpdateLight();
  // Toggles the switch pair that the tapped switch t belongs to.
  void Switcher(eng::Node* t);
  // The scene of Global::Scenes with exactly that name, or null.
  static SceneController* Find(const std::string& name);
  // Every scene object below the scene, inactive ones included, depth-first.
  std::vector<ObjectController*> Objects() const;
  // The first node "ambience" below the scene (kept once found).
  eng::Node* Ambience() const;

  // ---- Set-up (scene_setup.cpp) ------------------------------------------
  void Init();
  // Applies the naming rules to one scene object, waits a frame.
  eng::Routine Init(eng::Node* t);

  // ---- Taps (scene_process.cpp) ------------------------------------------
  // A tap on node t of this scene: menus, result screens, and at night
  // honey, switches, appliances, hatches, doors.
  eng::Routine Process(eng::Node* t);
  // Fade out and reload the level (back to the menu).
  static eng::Routine Reload();
  // Fade out and play the outro after the last story night.
  static eng::Routine Ending();

  // ---- Night selection, calendar, bestiary (night_selection.cpp) ---------
  void SelectNight(float dir);
  // Told by the view turn when the turning scene switches sides.
  void FlipEvent(float dir);
  void BestSel(float dir);
  // Fills "scene_mail" with the calendar page of survival day u.
  void UpdateSurv(int u);
  static std::string GetCal(int s);
  static std::string GetDay(int s);
  static std::string GetMonth(int s);
  static std::string GetYear(int s);

  // ---- Honey jars (honey.cpp) --------------------------------------------
  // The phone's honey button: one jar onto the shown side of this scene.
  void SetHoney();

  // ---- Ambient effects (ambient.cpp) -------------------------------------
  static eng::Routine Hoot(eng::Node* t);
  static eng::Routine Fsnow(eng::Node* t);
  static eng::Routine Skrip(eng::Node* t);
  // Blinks t by hiding and showing it; tm <= 0 forever, else tm+1 dark phases.
  static eng::Routine Flash(eng::Node* t, int tm);
  // Blinks t by colour, tm seconds each way, forever.
  static eng::Routine Flash2(eng::Node* t, float tm);
  // A faulty light's double dip: speed scales the times, br the dim alpha,
  // d the gap between the dips.
  static eng::Routine Doormotel(eng::Node* t, float speed, float br, float d);
  eng::Routine Ventilator(eng::Node* t, float shift);
  eng::Routine Urna(eng::Node* t);
  eng::Routine Windowstorm(eng::Node* t);
  eng::Routine Evileyes(eng::Node* t);

  // ---- Alarms, codes, garbage (hazards/alarms.cpp) -----------------------
  // n is a scene name throughout.
  static void SetAlarm(const std::string& n);
  static eng::Routine ISetAlarm(std::string n);
  static void UnSetAlarm(const std::string& n);
  // A routine runs on the scene's map indicator "ind_<n>".
  static bool GetAlarm(const std::string& n);
  static bool GetAlarms();
  // The scenes whose alarm is raised, in scene order: each scene's GetAlarm,
  // with the map looked through once for them all.
  static std::vector<std::string> RaisedAlarms();
  // tp: "nocode", "code", "number" or "musor".
  static void GenCode(const std::string& n, const std::string& tp);
  static void HideNums(const std::string& n);
  static void SetMusor(const std::string& n);
  static void UnSetMusor(const std::string& n);
  // Once a frame while a night runs: sounds alarms and phones, clears the
  // loudness counters.
  static void AlarmCall();
  // The failure decision at 6:00; sets Global::currentFail.
  static bool GetFuckup();
  static eng::Routine FlashAlarm(eng::Node* t);
  static eng::Routine Luk(eng::Node* t);
  static eng::Routine Musor(eng::Node* t);

  // ---- Noisy appliances (hazards/appliances.cpp) -------------------------
  eng::Routine Kosilka(eng::Node* t);
  eng::Routine Chaynik(eng::Node* t);
  eng::Routine Bachok(eng::Node* t);
  eng::Routine Igrushki(eng::Node* t);
  eng::Routine Fbox(eng::Node* t);
  eng::Routine Holodilnik(eng::Node* t);
  eng::Routine Musicbox(eng::Node* t);
  eng::Routine Budilnik(eng::Node* t);
  eng::Routine Trubka(eng::Node* t);
  eng::Routine TVNoise(eng::Node* t);
  eng::Routine Clock(eng::Node* t);
  // Shaking; a positive tm ends it after tm seconds.
  eng::Routine Derg(eng::Node* t, float tm);
  // Rocking by (vx, vy); a positive tm ends it after tm seconds.
  eng::Routine Shat(eng::Node* t, float vx, float vy, float tm);
  // Ringing: adds to phoneV every frame. Run owned by the handset's scene
  // object, where a tap on the telephone stops it.
  eng::Routine Call(eng::Node* t);
  // Rings the telephone handset t from outside (an event, a bear) unless it
  // rings already: its chart full, its Call started in its own scene. True
  // when it started ringing.
  static bool Ring(eng::Node* t);

  // ---- Toy train (hazards/toy_train.cpp) ---------------------------------
  eng::Routine Parovoz(eng::Node* t);
  // The train's scale s seconds after it began rushing at the viewer.
  static float ParovozScale(float s);
  // The drum beat left on the failure screen.
  static eng::Routine Boom();

  // ---- Added by the other folders (keep each block labelled) -------------

 private:
  mutable eng::Node* ambience_ = nullptr;
};

}  // namespace game
