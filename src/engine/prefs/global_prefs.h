// The application's preference store, set up once by the application.
#pragma once

#include <memory>

#include "engine/prefs/prefs.h"

namespace eng {

Prefs& GlobalPrefs();
// Replaces the store (the old one flushes as it goes); tests use in-memory stores.
void SetGlobalPrefs(std::unique_ptr<Prefs> prefs);

}  // namespace eng
