// Taps on the phone: help, honey, the way back to the menu, the slide,
// message paging, the map, and the keypad.
#include <algorithm>

#include "engine/scene/text_mesh.h"
#include "game/core/global.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// A null node is skipped, so the result of a lookup can be passed straight in.
void SetActive(eng::Node* n, bool on) {
  if (n) n->SetActive(on);
}

void SetTextColor(eng::Node* n, eng::Color c) {
  if (auto* text = n ? n->Get<eng::TextMesh>() : nullptr) text->color = c;
}

}  // namespace

eng::Routine CellController::Process(eng::Node* t) {
  if (!t) co_return;
  const std::string n = t->Name();
  eng::Node* cell = GetNode();
  SceneController* scene = Global::CC ? Global::CC->CurrentScene : nullptr;

  if (n == "cell_hlpmd") {
    clickbutton();
    SetActive(Global::Info, true);
    if (Global::Itext) Global::Itext->Change("hinthoney", true, 0.3f);
  }
  if (n == "med" && scene) scene->SetHoney();
  if (n == "confirm_no") {
    clickbutton();
    SetActive(Utils::FindChild(cell, "confirm"), false);
  }
  if (n == "confirm_yes") {
    clickbutton();
    if (Global::Sound) Global::Sound->StopAll();
    if (Global::CP) Global::CP->Run(SceneController::Reload().Kind("Reload"));
  }
  if (n == "cell_tomenu") {
    clickbutton();
    SetActive(Utils::FindChild(cell, "confirm"), true);
  }
  if (n == "msg" || n == "label_cell_time") {
    if (Global::Sound) Global::Sound->Play("whoosh");
    // A tap during a slide asks for the same direction again, since top has not changed yet, and
    // Move ignores it.
    if (Global::CP) Global::CP->Run(Move(top ? -1.0f : 1.0f).Kind("Move"));
  }
  if (n == "mes_right") {
    clickbutton();
    // The index stops at the newest message: with three of them, a tap at index 2 stays at 2.
    curmes = std::min(curmes + 1, int(msgs.size()) - 1);
    ShowMessage();
  }
  if (n == "mes_left") {
    clickbutton();
    curmes = std::max(curmes - 1, 0);
    ShowMessage();
  }
  if (Contains(n, "open_map")) {
    clickbutton();
    MapController::Open();
  }
  // Awaiting Key keeps this routine alive until the key has its normal look back; other taps end
  // after one frame.
  if (Contains(n, "cell_num"))
    co_await GetWorld().Routines().Start(Key(t).Kind("Key"));
  else
    co_await eng::NextFrame();
}

eng::Routine CellController::Key(eng::Node* t) {
  int k = Utils::GetNums(t->Name());
  const std::string digit = std::to_string(k);
  eng::Node* backdrop = Utils::FindChild(GetNode(), "cbd" + digit);
  SetActive(backdrop, false);
  // The last argument grows with the digit: 0.5 for 0, 0.7 for 4, 0.95 for 9.
  if (Global::Sound) Global::Sound->Play("beep", false, 0, 0, false, 1, float(k) / 20 + 0.5f);
  SetTextColor(t, {0, 0, 0, 1});

  // After the check below, code is either empty or a prefix of rescode. With rescode 1234, the
  // keys 1, 2, 5 leave it empty, and the entry starts over from 1.
  code += digit;
  // A wrong digit clears the whole entry, itself included.
  if (code.size() > rescode.size() || rescode.compare(0, code.size(), code) != 0) code = "";
  // At most the last four digits are shown: 12345 would read 2345.
  if (ectm) ectm->Change(code.size() > 4 ? code.substr(code.size() - 4) : code);

  // Worked out before the wait, because code is a member and another key may change it meanwhile.
  bool complete = code.size() >= rescode.size() &&
                  code.compare(code.size() - rescode.size(), rescode.size(), rescode) == 0;
  co_await eng::Seconds(0.1);
  if (complete) {
    FinishAlarm();
    co_await eng::Seconds(0.1);
  }
  // Undoes the pressed look set at the top, whether or not the code was complete.
  SetTextColor(t, tcol);
  SetActive(backdrop, true);
  co_await eng::NextFrame();
}

}  // namespace game
