// The night director, on the world camera's node (Global::GC). It owns the
// life of a night: the day menu at every level load, the reset and script of
// a new night, the timed events, and the end at 6:00 with its win or
// time-up sequence. Its members are implemented in one file per concern:
//   game_controller.cpp   start-up, the per-frame alarm calls and 6:00 check
//   night_start.cpp       NightStart: the reset of the level, the room doors
//   night_scripts.cpp     what each night's script sets up and schedules
//   event_generator.cpp   the timed events, clock texts and chances
//   night_end.cpp         the win and time-up sequences, the result trace
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/core/pref_keys.h"

namespace game {

class GameController : public eng::ComponentOf<GameController> {
 public:
  static constexpr const char* kType = "GameController";
  // Hides every scene and shows the day menu; the night clock, failure
  // reason, alarm loudness and both end flags start afresh.
  void Start() override;
  // Sounds the alarms and phones, and ends the night once the clock reaches
  // Global::timeFuckup.
  void Update() override;

  // The night is over: nothing more may happen in it. Set at 6:00, by a bear
  // that catches the player and by the toy train.
  static inline bool ended = false;
  // The toy train killed the player (the bear's attack skips its fade then).
  static inline bool parovozdeath = false;
  // The last story night was won in this run: its win screen leads to the
  // outro. Remembered here rather than read from "level", which stays past
  // the story's end for good once it is finished.
  static inline bool storyEnded = false;

  // Hint conditions met this night.
  std::vector<std::string> ifs;
  // This night's rooms, once per door that leads to one; a room behind two
  // doors is drawn twice as often. Never the forest passage or the hut.
  std::vector<std::string> openrooms;
  std::vector<std::string> allrooms = {"room_1",      "room_2",       "room_3",    "room_4",
                                       "room_guard",  "room_storage", "room_club", "room_barn",
                                       "room_toilet", "room_prohod",  "room_izba"};
  std::vector<std::string> allbears = {"bear",      "bearsister", "beardoctor",   "bearmask",
                                       "bearuncle", "bearlumber", "bearskeleton", "bearshadow"};
  std::vector<std::string> allhows = {"nocode", "code", "number", "musor"};

  // This night's events as its script started them, in script order: when
  // each became due and whether it has happened yet (a "switch" event from
  // its first press on). For traces, tests and the benchmark.
  struct ScheduledEvent {
    float time = 0;
    std::string who;
    bool happened = false;
  };
  std::vector<ScheduledEvent> schedule;

  // ---- Night start (night_start.cpp) -------------------------------------
  // Story night 1..Global::nightmax, or -1 for a survival day; any other
  // value only resets the level.
  void NightStart(int n);
  // Opens the yard's and the passage's doors to rooms and closes the others.
  void UnlockRooms(const std::vector<std::string>& rooms);
  static std::vector<std::string> ls(std::initializer_list<const char*> values);

  // ---- Scripts (night_scripts.cpp) ---------------------------------------
  // Rooms, toy train timing, forest path and timed events of night n (-1:
  // the survival day).
  void Script(int n);
  // The survival day's size: day d (from the editable preference "date")
  // counts as at most kMaxSurvivalDay, and as at least 1.
  static constexpr int kMaxSurvivalDay = pref::kMaxDate;
  struct SurvivalDay {
    int steps;      // forest path steps (drawn: 4, or 4 to 7 from day 5)
    int hidden;     // of them hidden on the map
    int startSecs;  // the random events' earliest time
    int waves;
  };
  // Draws the path length; the rest follows from the day.
  static SurvivalDay SurvivalSize(int d);
  // The two rooms whose lights a night's "switch" events flicker: A and then
  // a B that differs from it whenever the open rooms allow.
  std::pair<std::string, std::string> SwitchRooms();
  // Starts one event record as a Generator routine without owner.
  void StartEvent(const std::string& start, const std::string& end, std::vector<std::string> who,
                  std::vector<std::string> rooms, std::vector<std::string> hows);

  // ---- Event generator (event_generator.cpp) -----------------------------
  // One timed event of a script; polls once a second until it happens.
  // slot: its entry in schedule, if it has one.
  eng::Routine Generator(float time, std::vector<std::string> who, std::vector<std::string> rooms,
                         std::vector<std::string> hows, int slot = -1);
  // Seconds of clock time as the phone shows them: 75 is "1:15".
  static std::string FloatToTime(float t);
  // The seconds of an m:ss text: "1:15" is 75, "0:1" is 1.
  static float GetSeconds(const std::string& time);
  // A uniform time in the window time1..time2 (just time1 when time2 is "").
  static float TimeChance(const std::string& time1, const std::string& time2);
  // A uniform element of the list ("" for an empty one).
  static std::string ListChance(const std::vector<std::string>& lst);
  // A hiding spot of the room for a bear: the name of one of its chairs,
  // beds, tables, wardrobes, toilets, tubs or washers, never the last one
  // found; "nothing" when it has none.
  static std::string WhatChance(const std::string& room);
  // A node whose name contains name lies below the scene named room.
  static bool CheckThisThere(const std::string& name, const std::string& room);
  // A bear of that kind is out in some scene.
  static bool CheckBear(const std::string& bear);
  // The scale of a bear of that kind.
  static eng::Vec3 BearSize(const std::string& name);
  // A fault of the scripts or the scene data, logged the first time only.
  static void AuthoringFault(const std::string& line);
  // Whether a message's hint condition holds now in the current scene;
  // "ifrun" and the bear kinds are remembered in ifs when they do.
  bool HintMet(const std::string& how);

  // ---- End of the night (night_end.cpp) ----------------------------------
  eng::Routine Win();
  // The time-up failure: the yard turns red and a bear lunges. When no bear
  // could be placed there, the failure screen follows after kTimeUpBeat.
  eng::Routine Fuckup();
  static constexpr float kTimeUpBeat = 1.5f;
  // The failure screen "screen_failed" with the reason Global::currentFail
  // (the upper-cased text of "fail" and the number): the current scene and
  // the rain go, taps come back and the result is traced. Every lost night
  // ends here.
  static void ShowFailed();
  // Traces that a result screen is shown (with the failure reason on a
  // loss); whoever shows "screen_win" or "screen_failed" calls it.
  static void ResultShown(bool win);
};

}  // namespace game
