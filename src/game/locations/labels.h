// Labels the scenes write themselves, and the info panel's hints.
#pragma once

#include "game/core/global.h"
#include "game/core/text_controller.h"

namespace game::labels {

// From here on the code writes the label. A label whose node was inactive
// since the level loaded has not had its own start-up step yet; that step
// must not translate it afresh over what is written now.
inline void TakeOver(TextController* label) {
  if (label && !label->Started()) label->noinit = true;
}

// The info panel with a hint; a tap anywhere hides it again.
inline void ShowInfo(const char* key) {
  if (Global::Info) Global::Info->SetActive(true);
  if (Global::Itext) {
    TakeOver(Global::Itext);
    Global::Itext->Change(key, true, 0.3f);
  }
}

}  // namespace game::labels
