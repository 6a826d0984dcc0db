/*
 * Turns taps on a menu panel's buttons into changes of the saved settings and redraws the panel
 * from them. Tap reads the saved values, hands the changed one to its setter, and Refresh then
 * reads everything again to colour the pips, buttons and captions. The file keeps no copy of the
 * values or of the open state: both are looked up when needed, and without a panel these functions
 * do nothing.
 */
#include "game/locations/settings_panel.h"

#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/settings.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"

namespace game::settings_panel {

namespace {

constexpr eng::Color kPipOff{0.22f, 0.27f, 0.38f, 1};
constexpr eng::Color kCaptionsOn{0.47f, 1, 0.59f, 1};
constexpr eng::Color kCaptionsOff{0.55f, 0.6f, 0.7f, 1};

void Play(const char* name) {
  if (Global::Sound) Global::Sound->Play(name);
}

void Colour(eng::Node* panel, const std::string& name, eng::Color c) {
  if (eng::Node* n = Utils::FindChild(panel, name))
    if (auto* oc = n->Get<ObjectController>()) oc->SetColor(c);
}

// A value's row: its pips lit up to the value, its buttons dimmed at the ends.
void ShowRow(eng::Node* panel, const std::string& row, float value) {
  // With five steps, a value at step 3 lights pips 1 to 3 and leaves 4 and 5 in the off colour.
  // Dimming an end button only changes its colour; Tap does not check it.
  const int step = settings::Step(value);
  for (int i = 1; i <= settings::kSteps; ++i)
    Colour(panel, "settings_" + row + "_pip" + std::to_string(i), i <= step ? Utils::ycol : kPipOff);
  const eng::Color on{1, 1, 1, 1}, end{1, 1, 1, 0.35f};
  Colour(panel, "settings_" + row + "_less", step > 0 ? on : end);
  Colour(panel, "settings_" + row + "_more", step < settings::kSteps ? on : end);
}

// Moves from the nearest step, not from the raw value: with five steps, step 3 and dir 1 give 4 /
// 5 = 0.8.
float Stepped(float value, float dir) { return (float(settings::Step(value)) + dir) / settings::kSteps; }

void SetOpen(bool open) {
  if (eng::Node* panel = Panel()) {
    // Size and values are set in the same call that shows the panel, so it opens fitted and up to
    // date.
    PlaceForScreen();
    panel->SetActive(open);
    if (open) Refresh();
  }
}

}  // namespace

eng::Node* Panel() {
  SceneController* menu = SceneController::Find("motel_day");
  return menu ? Utils::FindChild(menu->GetNode(), "settings") : nullptr;
}

void PlaceForScreen() {
  eng::Node* panel = Panel();
  if (!panel) return;
  // The same size on the screen whatever its shape: a screen narrower than
  // 16:9 shows more of the menu's height (the whole width stays in view),
  // and the panel grows with it, so its buttons stay a finger apart.
  float aspect = Global::Camera ? Global::Camera->aspect : Global::width / Global::height;
  // For a 16:9 design, a 4:3 screen gives 1.78 / 1.33, a scale of about 1.33; wider screens stay
  // at 1.
  float s = aspect < Global::width / Global::height ? Global::width / aspect / Global::height : 1.0f;
  panel->localScale = {s, s, 1};
}

bool IsOpen() {
  eng::Node* panel = Panel();
  // The parents count too: a panel below an inactive node is not open.
  return panel && panel->ActiveInHierarchy();
}

void Refresh() {
  eng::Node* panel = Panel();
  if (!panel) return;
  const settings::Values v = settings::Read();
  ShowRow(panel, "sound", v.sound);
  ShowRow(panel, "music", v.music);
  ShowRow(panel, "bright", v.brightness);
  Colour(panel, "settings_captions", v.captions ? kCaptionsOn : kCaptionsOff);
  if (eng::Node* label = Utils::FindChild(panel, "label_settings_captions_state"))
    if (auto* tc = label->Get<TextController>()) tc->Change(v.captions ? "set_on" : "set_off", true);
}

bool Tap(const std::string& n) {
  if (n == "settings_open") {
    Play("paper");
    SetOpen(true);
    return true;
  }
  // The search is pinned to position 0, so this tests how the name begins. Other names are left to
  // the caller even while the panel is open.
  if (!IsOpen() || n.rfind("settings", 0) != 0) return false;
  const settings::Values v = settings::Read();
  if (n == "settings_close" || n == "settings_shade") {
    Play("paper");
    SetOpen(false);
  } else if (n == "settings_sound_less" || n == "settings_sound_more") {
    settings::SetSound(Stepped(v.sound, n == "settings_sound_more" ? 1.0f : -1.0f));
    // Heard at the new volume.
    Play("beep");
  } else if (n == "settings_music_less" || n == "settings_music_more") {
    settings::SetMusic(Stepped(v.music, n == "settings_music_more" ? 1.0f : -1.0f));
    Play("switch");
  } else if (n == "settings_bright_less" || n == "settings_bright_more") {
    settings::SetBrightness(Stepped(v.brightness, n == "settings_bright_more" ? 1.0f : -1.0f));
    Play("switch");
  } else if (n == "settings_captions") {
    settings::SetCaptions(!v.captions);
    Play("switch");
  }
  // Reached also by names no branch handles, such as a pip: the tap is still taken and changes
  // nothing.
  Refresh();
  return true;
}

}  // namespace game::settings_panel
