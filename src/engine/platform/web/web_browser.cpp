/*
 * Carries calls between the game and the page. Functions in eng::web pass plain numbers and C
 * strings to JavaScript; the page answers through two exported C functions, which call the
 * handlers stored in g_pageHide and g_resume. What must outlast a call, such as the wake lock's
 * state or the marks that listeners are attached, is kept on Module or on the audio context.
 */
#include "engine/platform/web/web_browser.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

EM_JS(void, nw_console_log, (const char* line), { console.log(UTF8ToString(line)); });

EM_JS(int, nw_query_has, (const char* name), {
  try {
    // Only presence counts: "?trace" and "?trace=0" both give 1.
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// A JavaScript string handed to C++: malloc'd here, freed by the caller.
// clang-format off
EM_JS(char*, nw_browser_language, (), {
  var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  var size = lengthBytesUTF8(tag) + 1;
  var out = _malloc(size);
  stringToUTF8(tag, out, size);
  return out;
});

// The lock field goes from null to 'pending' to the lock object, and back to null on release or
// refusal.
EM_JS(void, nw_keep_awake, (int on), {
  var state = Module['nwWakeLock'];
  if (!state) {
    state = Module['nwWakeLock'] = {wanted: false, lock: null};
    state.acquire = function() {
      if (!state.wanted || state.lock || document.visibilityState !== 'visible') return;
      if (!('wakeLock' in navigator)) return;
      // Marks the request as under way, so a visibility change before the answer does not start a
      // second one.
      state.lock = 'pending';
      navigator.wakeLock.request('screen').then(function(lock) {
        state.lock = lock;
        // Off then on again may store a new lock before the old one's release event arrives; the
        // comparison keeps that event from clearing the new lock.
        lock.addEventListener('release', function() { if (state.lock === lock) state.lock = null; });
        // Turning off while the request was pending had no lock to release, so that is done here.
        if (!state.wanted) lock.release();
      }, function(e) {
        // Back to null, so the next call or return to the page can ask again.
        state.lock = null;
        console.log('web: no screen wake lock (' + e.name + ')');
      });
    };
    document.addEventListener('visibilitychange', state.acquire);
  }
  state.wanted = !!on;
  if (state.wanted) {
    state.acquire();
  } else if (state.lock && state.lock !== 'pending') {
    state.lock.release();
    state.lock = null;
  }
});

// Emscripten's OpenAL keeps one Web Audio context per OpenAL context.
EM_JS(void, nw_unlock_audio, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
    // A closed context cannot be resumed, and while AL.paused is set none is touched.
    if (!ctx || ctx.state === 'running' || ctx.state === 'closed' || AL.paused) continue;
    // Calls come with every tap; the mark keeps them from each adding a listener, so the unlocking
    // is logged once per context.
    if (!ctx.nwUnlockWatched) {
      ctx.nwUnlockWatched = true;
      ctx.addEventListener('statechange', function once(event) {
        if (event.target.state !== 'running') return;
        event.target.removeEventListener('statechange', once);
        console.log('web: sound unlocked');
      });
    }
    // A refused resume is dropped quietly, as a later gesture tries again.
    ctx.resume().catch(function() {});
  }
});

// With several contexts, the state of the last one visited is returned.
EM_JS(char*, nw_audio_state, (), {
  var state = 'none';
  if (typeof AL !== 'undefined' && AL.contexts) {
    for (var id in AL.contexts) {
      if (AL.contexts[id] && AL.contexts[id].audioCtx) state = AL.contexts[id].audioCtx.state;
    }
  }
  var size = lengthBytesUTF8(state) + 1;
  var out = _malloc(size);
  stringToUTF8(state, out, size);
  return out;
});

// The heap is indexed in doubles, hence the shift by 3: byte address 4096 is element 512. Without
// a canvas both offsets are 0.
EM_JS(void, nw_canvas_offset, (double* left, double* top), {
  var canvas = document.getElementById('canvas');
  var rect = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
  HEAPF64[left >> 3] = rect.left;
  HEAPF64[top >> 3] = rect.top;
});

EM_JS(void, nw_first_frame, (), {
  console.log('web: first frame at ' + Math.round(performance.now()) + ' ms');
  if (Module['onFirstFrame']) Module['onFirstFrame']();
});

EM_JS(void, nw_failure, (const char* reason), {
  var text = UTF8ToString(reason);
  console.error('web: the game stopped: ' + text);
  if (Module['onFailure']) Module['onFailure'](text);
});

// The listener is added once and looks up g_pageHide when the event comes, so a new handler needs
// no new listener.
EM_JS(void, nw_on_page_hide, (), {
  if (Module['nwPageHideHooked']) return;
  Module['nwPageHideHooked'] = true;
  window.addEventListener('pagehide', function() { Module['_nw_web_page_hide'](); });
});
// The prompt is #resume on the page; a touch or a click on it goes on.
EM_JS(void, nw_resume_prompt, (int on), {
  var prompt = document.getElementById('resume');
  if (!prompt) return;
  if (!Module['nwResumeHooked']) {
    Module['nwResumeHooked'] = true;
    var tapped = function(event) {
      // Keeps the browser from following touchend with a click of its own, which would report one
      // tap twice.
      event.preventDefault();
      Module['_nw_web_resume']();
    };
    prompt.addEventListener('touchend', tapped);
    prompt.addEventListener('click', tapped);
  }
  prompt.classList.toggle('shown', !!on);
});
// Paths travel as one string, "a\nb" for two, so no path may contain a newline.
EM_JS(void, nw_want_files, (const char* lines), {
  if (Module['nwWant']) Module['nwWant'](UTF8ToString(lines).split('\n'));
});

EM_JS(void, nw_show_waiting, (int on), {
  var sign = document.getElementById('waiting');
  if (sign) sign.classList.toggle('shown', !!on);
  console.log(on ? 'web: waiting for pictures' : 'web: pictures in place');
});
// clang-format on

void (*g_pageHide)() = nullptr;
void (*g_resume)() = nullptr;

// Frees the JavaScript side's buffer once it is copied; each result may be passed here only once.
std::string Take(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

// The page calls this by name as Module['_nw_web_page_hide'], so a rename must be made in both
// places.
extern "C" EMSCRIPTEN_KEEPALIVE void nw_web_page_hide() {
  if (g_pageHide) g_pageHide();
}

extern "C" EMSCRIPTEN_KEEPALIVE void nw_web_resume() {
  if (g_resume) g_resume();
}

namespace eng::web {

void ConsoleLog(const std::string& line) { nw_console_log(line.c_str()); }
bool QueryHas(const std::string& name) { return nw_query_has(name.c_str()) != 0; }
std::string BrowserLanguage() { return Take(nw_browser_language()); }
void KeepScreenAwake(bool on) { nw_keep_awake(on ? 1 : 0); }
void UnlockAudio() { nw_unlock_audio(); }
std::string AudioState() { return Take(nw_audio_state()); }
void CanvasOffset(double& left, double& top) { nw_canvas_offset(&left, &top); }
void NotifyFirstFrame() { nw_first_frame(); }
void NotifyFailure(const std::string& reason) { nw_failure(reason.c_str()); }

void OnPageHide(void (*fn)()) {
  g_pageHide = fn;
  nw_on_page_hide();
}

void WantFiles(const std::vector<std::string>& paths) {
  std::string lines;
  for (const std::string& p : paths) lines += (lines.empty() ? "" : "\n") + p;
  nw_want_files(lines.c_str());
}
void ShowWaiting(bool on) { nw_show_waiting(on ? 1 : 0); }

void ShowResumePrompt(bool on) { nw_resume_prompt(on ? 1 : 0); }
// Stores the handler only; the prompt's listeners are attached by the first ShowResumePrompt that
// finds the element.
void OnResumeTapped(void (*fn)()) { g_resume = fn; }

}  // namespace eng::web
