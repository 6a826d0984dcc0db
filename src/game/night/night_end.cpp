// The two ways a night ends at 6:00: the win screen with its fireworks and
// the progress it writes, or the time-up scene in the red rain of the yard;
// and the failure screen that every lost night ends on.
#include <algorithm>

#include "engine/core/events.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/particles.h"
#include "engine/scene/text_mesh.h"
#include "engine/text/utf8.h"
#include "game/bears/bear_controller.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/devices/dvr_controller.h"
#include "game/devices/map_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

void SetActive(eng::Node* n, bool on) {
  if (n) n->SetActive(on);
}

eng::Node* NodeOf(const eng::Component* c) { return c ? c->GetNode() : nullptr; }

eng::Node* Effect(const char* name) { return Utils::FindChild(Global::Effects, name); }

void NoControl(bool off) {
  if (Global::CC) Global::CC->nocontrol = off;
}

bool InTransition() { return Global::CC && (Global::CC->inflip || Global::CC->inblack); }

// What both sequences do before the screen goes black, once input is off:
// the bears gone, the overlay's devices put away.
void ClearStage() {
  BearController::ClearBears(nullptr);
  SetActive(Global::Info, false);
  SetActive(NodeOf(Global::Map), false);
  SetActive(NodeOf(Global::Cell), false);
  if (Global::DVR) Global::DVR->Close2();
}

eng::RoutineHandle FadeToBlack() {
  if (!Global::CC || !Global::CP) return {};
  return Global::CP->Run(Global::CC->BlackC(1).Kind("BlackC"));
}

void HideCurrentScene() {
  if (Global::CC && Global::CC->CurrentScene) Global::CC->CurrentScene->Hide();
  SetActive(Global::Flashlight, false);
}

TextController* Label(eng::Node* below, const char* name) {
  eng::Node* n = Utils::FindChild(below, name);
  return n ? n->Get<TextController>() : nullptr;
}

// A bear stands somewhere below node: it was placed.
bool HoldsBear(eng::Node* node) {
  if (!node || node->Destroyed()) return false;
  if (node->Get<BearController>()) return true;
  for (std::size_t i = 0; i < node->ChildCount(); ++i)
    if (HoldsBear(node->Child(i))) return true;
  return false;
}

}  // namespace

void GameController::ShowFailed() {
  if (Global::CC && Global::CC->CurrentScene) Global::CC->CurrentScene->Hide();
  SetActive(Effect("Rain"), false);
  SceneController* screen = SceneController::Find("screen_failed");
  if (screen) {
    // The reason is written as it is: the label translates nothing itself.
    std::string why = eng::ToUpperUtf8(Locale::Instance().Get("fail" + std::to_string(Global::currentFail)));
    if (eng::Node* label = Utils::FindChild(screen->GetNode(), "label_why"))
      if (auto* text = label->Get<eng::TextMesh>()) text->text = why;
    screen->Show(false);
  }
  NoControl(false);
  if (screen) ResultShown(false);
}

void GameController::ResultShown(bool win) {
  if (win)
    eng::EmitEvent("end", {{"result", "win"}});
  else
    eng::EmitEvent("end", {{"result", "fail"}, {"reason", Global::currentFail}});
}

eng::Routine GameController::Win() {
  co_await eng::While(InTransition);
  NoControl(true);
  Global::currentFail = 1;
  ClearStage();
  co_await eng::Seconds(1);
  co_await FadeToBlack();

  HideCurrentScene();
  SetActive(Effect("Rain"), false);
  SetActive(Effect("Salut"), true);
  SceneController* screen = SceneController::Find("screen_win");
  eng::Node* whywin = screen ? Utils::FindChild(screen->GetNode(), "label_whywin") : nullptr;
  if (screen) screen->Show(false);
  SetActive(whywin, false);
  NoControl(false);

  if (Global::currentMode == "survival")
    pref::StoreInt(pref::kDate, std::min(pref::Date() + 1, pref::kMaxDate));
  if (Global::currentMode == "story") {
    int level = pref::Level();
    storyEnded = Global::currentNight == Global::nightmax;
    // Replaying an earlier night unlocks nothing.
    if (Global::currentNight >= level) {
      if (level + 1 > Global::nightmax && screen) {
        // The last night, won for the first time.
        if (TextController* win = Label(screen->GetNode(), "label_win")) win->Change("congrats1", true, -1);
        SetActive(whywin, true);
        if (TextController* why = whywin ? whywin->Get<TextController>() : nullptr)
          why->Change("congrats2", true, -1);
      }
      pref::StoreInt(pref::kLevel, level + 1);
    }
  }
  if (screen) ResultShown(true);
}

eng::Routine GameController::Fuckup() {
  co_await eng::While(InTransition);
  NoControl(true);
  // The failure reason stays as the end-of-night test set it.
  ClearStage();
  co_await eng::Seconds(1);
  co_await FadeToBlack();

  HideCurrentScene();
  if (eng::Node* rain = Effect("Rain"))
    if (auto* particles = rain->Get<eng::Particles>()) particles->startColor = {1, 0, 0, 1};
  // The yard is staged as a room (indoor fit and lens); being a yard it
  // rains, now red.
  if (SceneController* stage = SceneController::Find("motel_right")) {
    stage->inside = true;
    stage->Show(false);
  }
  SceneController* current = Global::CC ? Global::CC->CurrentScene : nullptr;
  eng::Node* scene = current ? current->GetNode() : nullptr;
  for (const char* name : {"timeupfg", "timeupbg"})
    if (ObjectController* oc = Utils::FindOC(scene, name)) oc->Show();
  // The bear's lunge ends on the failure screen, which reports the result.
  eng::Node* templ = Utils::FindChild(Global::Bears, "bear");
  if (BearController* bear = templ ? templ->Get<BearController>() : nullptr)
    bear->Add(current, {0.3f, 0.3f, 0.3f}, "timeupbg", "fuckup");
  // Without a bear on the stage nothing would lead on: after a moment in the
  // red rain the failure screen comes all the same.
  if (HoldsBear(scene)) co_return;
  co_await eng::Seconds(kTimeUpBeat);
  ShowFailed();
}

}  // namespace game
