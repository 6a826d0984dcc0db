// Taps on a scene: one routine holds the rules of every scene, tested in a
// fixed order. Here are its frame and the screens outside a night: the day
// menu, the letter, the bestiary's close button and the result screens, and
// the two ways out of the level.
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/global_prefs.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "game/core/game_boot.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/locations/honey.h"
#include "game/locations/labels.h"
#include "game/locations/name_match.h"
#include "game/locations/night_link.h"
#include "game/locations/night_taps.h"
#include "game/locations/scene_controller.h"
#include "game/locations/scene_pictures.h"
#include "game/locations/settings_panel.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

using names::Has;

// The scene that plays the outro: the intro's own scene, or for content
// without one (test folders) the level again.
std::string OutroScene() { return FirstScene(); }

void Play(const std::string& name) {
  if (Global::Sound) Global::Sound->Play(name);
}

// The view's fade to black, to be waited for; the pictures of the scene it
// leads to (if any) load meanwhile.
eng::RoutineHandle FadeOut(const char* to = nullptr) {
  if (!Global::CC || !Global::CP) return {};
  SceneController* next = to ? SceneController::Find(to) : nullptr;
  return Global::CP->Run(Global::CC->BlackC(1, std::nullopt, scene_pictures::Ahead(next)).Kind("BlackC"));
}

// Hides the menu and shows the named screen on its front side, set up anew.
SceneController* Open(SceneController& from, const char* name) {
  from.Hide();
  SceneController* to = SceneController::Find(name);
  if (!to) return nullptr;
  to->Show(false);
  to->Init();
  return to;
}

// A tap continues once the letter has typed more than 20 characters (a
// calendar page is long enough at once), or all of a shorter text: a letter
// whose text is missing from the text file shows its key and still leads on.
bool LetterReadable(SceneController& mail) {
  eng::Node* label = Utils::FindChild(mail.GetNode(), "label_textmail");
  auto* text = label ? label->Get<eng::TextMesh>() : nullptr;
  if (!text) return false;
  std::size_t shown = eng::Utf8Length(text->text);
  if (shown > 20) return true;
  auto* tc = label->Get<TextController>();
  if (!tc || !tc->oc) return false;
  std::size_t whole = eng::Utf8Length(eng::ToUpperUtf8(Locale::Instance().Get(tc->oc->resource)));
  return shown > 0 && shown >= whole;
}

// A night runs on the phone: its clock ends the night. A level whose overlay
// lacks it keeps the player on the menu rather than in a night without end.
bool NightCanStart() {
  if (Global::Cell) return true;
  static bool told = false;
  if (!told) eng::Log("night: the overlay has no phone (Effects/Cell); no night can start");
  told = true;
  return false;
}

void StopOwned(const char* kind, eng::Node* owner) {
  if (owner && Global::CP) Global::CP->Stop(kind, owner);
}

void LoadScene(const std::string& scene) {
  if (Global::CC) Global::CC->GetWorld().RequestLoad(scene);
}

}  // namespace

eng::Routine SceneController::Process(eng::Node* t) {
  if (!t) co_return;
  // Copies: the tapped node may be destroyed (a jar taken back) or the level
  // reloaded while the rules run.
  const std::string n = t->Name();
  const std::string s = GetNode()->Name();

  if (Has(n, "honey")) honey::TakeBack(t);

  if (s == "screen_bestiary" && n == "label_bestclose") {
    Play("paper");
    Global::CP->Run(Reload().Kind("Reload"));
  }

  if (s == "scene_mail" && Has(n, "ambience") && LetterReadable(*this)) {
    if (Global::Sound) {
      // The ticking of the typewriter and the letter's voice.
      Global::Sound->StopCon("tick");
      Global::Sound->StopCon("voice");
    }
    Play("paper");
    eng::Node* scene = GetNode();
    StopOwned("Doormotel", Utils::FindChild(scene, "light_ind"));
    StopOwned("Doormotel", Utils::FindChild(scene, "light_screen"));
    eng::Node* date = Utils::FindChild(scene, "label_textdate");
    if (date && date->ActiveSelf()) StopOwned("Flash2", date);
    co_await FadeOut("motel_center");
    Hide();
    if (SceneController* yard = Find("motel_center")) yard->Show(false);
    if (eng::Node* cell = Utils::FindChild(Global::Effects, "Cell")) cell->SetActive(true);
    // Only a calendar page shows the year: the coming night is a survival day.
    eng::Node* year = Utils::FindChild(scene, "label_textyear");
    night::Start(year && year->ActiveSelf() ? -1 : selnight);
  }

  if (s == "motel_day") {
    // The settings panel takes its own taps, and every tap while it is open.
    if (settings_panel::Tap(n)) {
      co_await eng::NextFrame();
      co_return;
    }
    if (Has(n, "rot_left") && Global::CC) Global::CC->Flip(1);
    if (Has(n, "rot_right") && Global::CC) Global::CC->Flip(-1);

    if (Has(n, "dver_shop") || Has(n, "frame_shop")) {
      Play("lock");
      co_await FadeOut("screen_bestiary");
      if (SceneController* best = Open(*this, "screen_bestiary")) {
        selbest = 0;
        best->BestSel(0);
      }
    }

    const bool door =
        Has(n, "dver_play") || Has(n, "frame_play") || Has(n, "dver_survival") || Has(n, "frame_survival");
    if (door && !NightCanStart()) {
      Play("locked");
      co_await eng::NextFrame();
      co_return;
    }

    if (Has(n, "dver_play") || Has(n, "frame_play")) {
      if (lvl >= selnight) {
        Play("lock");
        co_await FadeOut("scene_mail");
        const int night = selnight;
        if (SceneController* mail = Open(*this, "scene_mail")) {
          Play("voice" + std::to_string(night));
          Play("tick");
          Global::currentNight = night;
          eng::Node* label = Utils::FindChild(mail->GetNode(), "label_textmail");
          if (auto* tc = label ? label->Get<TextController>() : nullptr) {
            // Typed from its first character: never the whole letter at once.
            labels::TakeOver(tc);
            Global::CP->Run(TextController::Texting(tc, "mail" + std::to_string(night), 0.05f, -1));
          }
          Global::currentMode = "story";
        }
      } else {
        Play("locked");
        labels::ShowInfo("locked");
      }
    }

    if (Has(n, "dver_survival") || Has(n, "frame_survival")) {
      Play("lock");
      co_await FadeOut("scene_mail");
      if (SceneController* mail = Open(*this, "scene_mail")) {
        Play("tick");
        Global::currentNight = 999;
        mail->UpdateSurv(pref::Date());
        // The day blinks on the month's grid.
        if (eng::Node* date = Utils::FindChild(mail->GetNode(), "label_textdate"))
          Global::CP->Run(Flash2(date, 0.25f).Kind("Flash2"), date);
        Global::currentMode = "survival";
      }
    }
  }

  if (s == "screen_win" && Has(n, "ambience")) {
    Play("paper");
    // Only a win of the last night in this run plays the outro; "level" stays
    // past the story's end (the story finished), so closing the game on
    // this screen neither loses the outro's progress nor offers a ninth night.
    if (night::TakeStoryEnd()) {
      Global::CP->Run(Ending().Kind("Ending"));
    } else {
      Global::CP->Run(Reload().Kind("Reload"));
    }
  }

  if (s == "screen_failed" && Has(n, "ambience")) {
    Play("paper");
    Global::CP->Run(Reload().Kind("Reload"));
  }

  night_taps::Switch(*this, t, n);
  night_taps::Appliance(*this, t, n);
  night_taps::Hatch(*this, t, n);
  if (Has(n, "door"))
    co_await GetWorld().Routines().Start(night_taps::Door(*this, t, n).Kind("Door"));
  else
    co_await eng::NextFrame();
}

eng::Routine SceneController::Reload() {
  co_await FadeOut();
  HideAll();
  LoadScene("Level");
}

eng::Routine SceneController::Ending() {
  co_await FadeOut();
  HideAll();
  Global::outro = true;
  LoadScene(OutroScene());
}

}  // namespace game
