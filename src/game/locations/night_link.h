// What the locations need from the night director (GameController, night/):
// starting a night and whether it has ended. Going through these keeps the
// menus and the ambient effects building while the director is elsewhere.
#pragma once

namespace game::night {

// Night n of the story, or -1 for a survival day.
void Start(int n);
// The night is over: nothing more may happen in it.
bool Ended();
// The last story night was won in this run, so its win screen leads to the
// outro; reading it forgets it.
bool TakeStoryEnd();

}  // namespace game::night
