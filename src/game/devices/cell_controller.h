// The player's phone in the overlay (node "Cell" below "Effects",
// Global::Cell). It runs the night clock, shows the time, an alarm light and
// the night's messages, counts the honey jars and puts one out, asks before
// leaving the night, and takes the codes that end alarms. It rests mostly
// below the screen's bottom right and slides 6 units up to be read.
//   cell_controller.cpp  start-up, clock, slides, messages, forest path, codes
//   cell_process.cpp     taps on the phone's keys and buttons
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace game {

class ObjectController;
class TextController;

class CellController : public eng::ComponentOf<CellController> {
 public:
  static constexpr const char* kType = "CellController";
  void Load(const eng::FieldReader& r) override;
  // Before the labels' own start-up, which must not translate the labels
  // that the phone writes itself.
  int StartOrder() const override { return -10; }
  void Start() override;
  // Keeps the phone 2.5 units left of the screen's right edge: at start-up
  // and again whenever the screen changes shape.
  void PlaceForScreen();
  // The night clock; runs only while the phone is out, i.e. during a night.
  void Update() override;
  std::unique_ptr<eng::Component> Clone() const override;

  TextController* msg = nullptr;  // the message text
  TextController* tm = nullptr;   // the time
  TextController* med = nullptr;  // the honey jar count, written by whoever changes it
  float starty = 0;               // local y when down
  bool inmove = false;            // a slide runs
  bool top = false;               // up; changes only when a slide completes
  std::string code;               // digits entered so far
  // Seconds of clock time since the night began; one shows as one minute.
  float clock = 0;
  std::string fmap;                      // the night's forest path: "f" forward, "b" back
  std::string ftrack;                    // the steps taken on it so far
  ObjectController* lightind = nullptr;  // the alarm light
  ObjectController* msgind = nullptr;    // the message light
  int curmes = 1;                        // index in msgs of the message shown
  std::vector<std::string> msgs;         // message ids received this level, oldest first
  bool lflash = false;                   // the alarm light blinks
  std::string rescode;                   // the code that ends the current scene's alarm
  TextController* ctm = nullptr;         // the code to enter
  TextController* ectm = nullptr;        // the digits entered
  eng::Color tcol{7 / 255.0f, 182 / 255.0f, 204 / 255.0f, 1};
  float tt = 0;  // seconds since the display was refreshed

  // Slides up; with scode, opens the keypad for the current scene's code.
  void Show(bool scode);
  // Clears the entry and slides down.
  void Hide();
  // The 0.5 s slide, 1 up or -1 down; nothing while one runs or when the
  // phone is already there.
  eng::Routine Move(float dir);
  // Receives message id n (its text is "cell_msg" + n); unless silent, with
  // the phone's ring, the blinking light and the phone coming up.
  void AddMessage(const std::string& n, bool silent);
  // A new random forest path of n steps, drawn on the map with h hidden.
  void GenPath(int n, int h);
  // A correct code: the current scene's alarm ends.
  void FinishAlarm();
  // A tap on overlay node t; only the phone's own nodes do anything.
  eng::Routine Process(eng::Node* t);
  void clickbutton();

 private:
  // The message id at curmes on the message label.
  void ShowMessage();
  eng::Routine Key(eng::Node* t);
};

}  // namespace game
