// The settings panel of the day menu: sound and music volume, brightness
// and captions (game/core/settings.h). The menu's gear "settings_open" opens
// the panel "settings"; its "settings_close" and a tap beside the board
// ("settings_shade") close it. Each value has a "less" and a "more" button
// and five pips; captions have one button that turns them on and off.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace game {

class SceneController;

namespace settings_panel {

// The panel below the day menu, or null.
eng::Node* Panel();
bool IsOpen();
// Sizes the panel for the screen's shape: at opening, and again whenever the
// screen changes its size.
void PlaceForScreen();
// A tap on the day menu's node named n; true when it was the panel's.
bool Tap(const std::string& n);
// The pips, buttons and captions label show the saved values.
void Refresh();

}  // namespace settings_panel
}  // namespace game
