// One interface over the three ways the game runs: a desktop window (SDL2),
// a browser page (Emscripten) and headless (tests, benchmarks, screenshots).
// The frame function is the same for all; only who calls it differs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {

// One change of the pointer as the device reported it, with the device's own
// time of it: a fling that spans a single slow frame is still a fling.
struct PointerEvent {
  enum Kind { kDown, kMove, kUp };
  Kind kind = kMove;
  Vec2 pos;         // pixels, origin at the bottom left of the screen
  double time = 0;  // seconds on the platform's clock; only differences count
};

// The one pointer (a touch or the mouse's first button) as seen by one frame.
// A press and a release that both happen between two frames are both reported.
struct PointerFrame {
  bool pressed = false;   // went down since the previous frame
  bool released = false;  // went up since the previous frame
  bool held = false;      // down at the end of the frame's input (true in the frame of the press)
  Vec2 pos;               // pixels, origin at the bottom left of the screen
  // Every press, movement while down and release since the previous frame, in
  // order. Movements of a pointer that is up (the mouse hovering) are not here.
  std::vector<PointerEvent> events;
};

struct FrameInput {
  PointerFrame pointer;
  bool resized = false;  // the screen changed size since the previous frame
  int width = 0, height = 0;
};

struct PlatformOptions {
  int width = 1280, height = 720;  // initial window / offscreen size
  bool fullscreen = false;
  std::string title = "Nightwatch Motel";
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual Renderer& GetRenderer() = 0;
  virtual AudioBackend& GetAudio() = 0;
  // Language of the device as an ISO 639-1 code ("en", "ru", "uk", ...).
  virtual std::string Language() const = 0;
  virtual void SetKeepAwake(bool on) = 0;
  virtual void SetTargetFps(int fps) = 0;
  // Runs frames until the frame function returns false or the user quits.
  // dt is the frame time in seconds: paused time (minimised, hidden, focus
  // lost) is not counted and one frame never exceeds 1/3 s.
  using FrameFn = std::function<bool(const FrameInput& input, double dt)>;
  virtual void Run(FrameFn frame) = 0;
  // Asks that buffered persistent data (preferences) be written out now.
  virtual void FlushStorage() {}
  // While on, the game is in a stretch that must not go on unwatched: losing
  // the window's focus pauses it as hiding does, and a pause then lasts until
  // the player taps the platform's prompt to go on, not merely until the page
  // or window is back. Platforms without such a prompt ignore it.
  virtual void SetHoldOnPause(bool on) { (void)on; }
  // Start-up work that a platform spreads over several calls, each short:
  // call until true before Run. (The browser's renderer compiles its shaders
  // meanwhile, without holding the page; until then it serves for all but
  // drawing.)
  virtual bool Prepare() { return true; }
};

std::unique_ptr<Platform> MakeDesktopPlatform(const PlatformOptions& options);  // platform/sdl
std::unique_ptr<Platform> MakeWebPlatform(const PlatformOptions& options);      // platform/web
// An offscreen OpenGL ES 2 renderer (SDL's offscreen video driver over Mesa),
// for screenshots without a display. Returns null when no context can be made.
std::unique_ptr<Renderer> MakeOffscreenRenderer(int width, int height);  // platform/sdl

}  // namespace eng
