// The few browser services the web platform needs beyond Emscripten's html5
// API, each a thin call into the page's JavaScript.
#pragma once

#include <string>
#include <vector>

namespace eng::web {

// One line on the browser's console (console.log). Emscripten sends stderr
// to console.warn; the diagnostic log is not a warning.
void ConsoleLog(const std::string& line);

// Whether the page's address carries the query parameter name ("?trace").
bool QueryHas(const std::string& name);

// navigator.language ("ru-RU", "en-US"); "" when the browser gives none.
std::string BrowserLanguage();

// Holds a screen wake lock while on and the page is visible; the browser
// drops the lock whenever the page is hidden, so it is asked for again on
// return. Does nothing where the Wake Lock API is missing (insecure origins,
// older browsers).
void KeepScreenAwake(bool on);

// Browsers start audio suspended until the user interacts with the page; a
// call from inside a touch, click or key handler resumes it. Cheap to repeat:
// once sound runs, later calls return at once.
void UnlockAudio();
// "running", "suspended", "closed", or "none" without an audio context.
std::string AudioState();

// The page's offset of the canvas, in CSS pixels from the viewport's top left.
void CanvasOffset(double& left, double& top);

// Tells the page that a frame has been drawn: the loading screen goes and the
// rest of the resource folder starts downloading.
void NotifyFirstFrame();
// Shows the player that the game stopped, with the reason on the console.
void NotifyFailure(const std::string& reason);

// Shows or hides the page's prompt to tap to go on after a pause. fn is
// called from inside the handler of the tap on it (sound may start there).
// One handler; a second call replaces the first.
void ShowResumePrompt(bool on);
void OnResumeTapped(void (*fn)());

// Tells the page which files on their way the game has just asked for (paths
// inside the resource folder), so it fetches the packages holding them
// before the others.
void WantFiles(const std::vector<std::string>& paths);
// Shows or hides the page's small sign that pictures are on their way.
void ShowWaiting(bool on);

// Calls fn when the page is being unloaded or put in the back-forward cache
// (pagehide): the last moment to write anything down. One handler; a second
// call replaces the first.
void OnPageHide(void (*fn)());

}  // namespace eng::web
