/*
 * Passes the post effect's values to the engine's shared settings, with Global::PP naming the
 * component that woke last. Init writes the look as a whole, and the setters change single values
 * afterwards.
 */
#include "game/core/post_process.h"

#include "engine/render/frame_renderer.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"
#include "game/core/settings.h"

namespace game {

void PostProcess::Load(const eng::FieldReader& r) {
  luminance = r.Float("luminance", 0.3f);
  lensRadius = r.Float("lensRadius", 0.6f);
  shift = r.Float("shift", 0.75f);
}

void PostProcess::Awake() {
  Global::PP = this;
  Init();
}

PostProcess::~PostProcess() {
  // Clears the reference only if it is still this one, so a component that woke later keeps its
  // place.
  if (Global::PP == this) Global::PP = nullptr;
}

void PostProcess::Init() {
  eng::PostSettings& s = eng::PostEffect();
  s.luminance = luminance;
  s.lensRadius = lensRadius;
  s.shift = shift;
  s.brightness = 0;
  s.contrast = 1.1f;
  s.saturation = 0.9f;
  s.lift = settings::Lift(pref::Brightness());  // the player's brightness setting
  // Taken from Global, so a lens strength set earlier survives a new level's component.
  s.k = Global::Lens;
}

void PostProcess::SetLens(float k) {
  Global::Lens = k;
  eng::PostEffect().k = k;
}

void PostProcess::SetKeyword(std::string_view keyword, bool on) {
  if (keyword == "NIGHT") eng::PostEffect().night = on;
  if (keyword == "FLASH") eng::PostEffect().flash = on;
}

void PostProcess::SetFloat(std::string_view property, float value) {
  eng::PostSettings& s = eng::PostEffect();
  // The field changes along with the setting, so a later Init does not bring back the loaded
  // value.
  if (property == "_Luminance") s.luminance = luminance = value;
  if (property == "_LensRadius") s.lensRadius = lensRadius = value;
  if (property == "_Shift") s.shift = shift = value;
}

bool PostProcess::Keyword(std::string_view keyword) const {
  if (keyword == "NIGHT") return eng::PostEffect().night;
  if (keyword == "FLASH") return eng::PostEffect().flash;
  return false;
}

}  // namespace game
