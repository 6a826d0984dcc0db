// The desktop: one resizable SDL window with an OpenGL ES 2 context, the
// mouse or a touch as the pointer, OpenAL sound. Frames follow the display's
// refresh; nothing runs while the window is minimised or has lost focus.
#include <SDL.h>

#include <string>

#include "engine/audio/openal/openal_audio.h"
#include "engine/core/language.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/frame_clock.h"
#include "engine/platform/sdl/pointer_tracker.h"
#include "engine/platform/sdl/sdl_gl_window.h"
#include "engine/render/gl/gl_renderer.h"

namespace eng {
namespace {

class DesktopPlatform final : public Platform {
 public:
  ~DesktopPlatform() override {
    if (renderer_) {
      SDL_GL_MakeCurrent(window_.window, window_.context);
      renderer_.reset();
    }
    DestroyGlEsWindow(window_);
    audio_.reset();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool Open(const PlatformOptions& options) {
    // One touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Logf("desktop: %s", SDL_GetError());
      return false;
    }
    started_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string error;
    if (!CreateGlEsWindow(options.title.c_str(), options.width, options.height, flags, window_, error)) {
      Logf("desktop: %s", error.c_str());
      return false;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) Log("desktop: no vsync, frames are capped by time");
    renderer_ = MakeGlRenderer();
    if (!renderer_) return false;
    audio_ = MakeOpenAlAudio();
    if (!audio_) {
      Log("desktop: no audio device, running silent");
      audio_ = MakeHeadlessAudio();
    }
    SDL_DisableScreenSaver();
    UpdateSize();
    resized_ = false;  // the first frame lays out for the screen anyway
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Renderer& GetRenderer() override { return *renderer_; }
  AudioBackend& GetAudio() override { return *audio_; }
  std::string Language() const override { return DesktopLanguage(); }
  void SetKeepAwake(bool on) override { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); }
  void SetTargetFps(int fps) override { targetFps_ = fps; }

  void Run(FrameFn frame) override {
    quit_ = false;
    clock_.Resume();
    while (!quit_) {
      Uint64 start = SDL_GetPerformanceCounter();
      SDL_Event event;
      // While paused, block on the event queue: no frames, no busy loop.
      if (Paused() && SDL_WaitEvent(&event)) Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
      if (quit_) break;
      if (Paused()) continue;

      FrameInput input;
      input.pointer = pointer_.TakeFrame();
      input.resized = resized_;
      resized_ = false;
      input.width = width_;
      input.height = height_;
      double dt = clock_.Tick(Seconds(start));
      // The game host advances the audio clock with the frame it runs.
      if (!frame(input, dt)) break;
      SDL_GL_SwapWindow(window_.window);
      CapFrame(start);
    }
  }

 private:
  bool Paused() const { return minimised_ || !focused_ || background_; }

  static double Seconds(Uint64 counter) { return double(counter) / double(SDL_GetPerformanceFrequency()); }
  // The pointer's clock: SDL stamps each event in milliseconds of SDL_GetTicks
  // when it is queued (as it arrives on a phone; on a desktop, when the queue
  // is pumped).
  static double EventTime(const SDL_Event& e) { return double(e.common.timestamp) / 1000.0; }
  static double Now() { return double(SDL_GetTicks()) / 1000.0; }

  // Vsync paces the loop where the driver honours it; a driver that ignores
  // it, or a target below the display's rate, is met by sleeping.
  void CapFrame(Uint64 start) {
    if (targetFps_ <= 0) return;
    double left = 1.0 / targetFps_ - (Seconds(SDL_GetPerformanceCounter()) - Seconds(start));
    if (left > 0.001) SDL_Delay(Uint32(left * 1000.0));
  }

  void SetPaused(bool minimised, bool focused, bool background) {
    bool was = Paused();
    minimised_ = minimised;
    focused_ = focused;
    background_ = background;
    bool now = Paused();
    if (now == was) return;
    audio_->SetPaused(now);
    if (now) {
      pointer_.Cancel(Now());
    } else {
      clock_.Resume();
      UpdateSize();
    }
  }

  void UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.window, &w, &h);
    if (w != width_ || h != height_) resized_ = true;
    width_ = w;
    height_ = h;
  }

  // Window coordinates (points, origin at the top left) to drawable pixels
  // with the origin at the bottom left.
  Vec2 PixelsFromWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.window, &ww, &wh);
    float sx = ww > 0 ? float(width_) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(height_) / float(wh) : 1.0f;
    return {float(x) * sx, float(height_) - float(y) * sy};
  }
  Vec2 PixelsFromTouch(float x, float y) const { return {x * float(width_), (1.0f - y) * float(height_)}; }

  bool FullScreen() const { return SDL_GetWindowFlags(window_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

  void ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_.window, FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateSize();
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        // Escape leaves full screen first, as players expect of a window;
        // in a window it (and a phone's back key) closes the game.
        if (e.key.keysym.sym == SDLK_ESCAPE && FullScreen())
          ToggleFullscreen();
        else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          quit_ = true;
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        break;
      case SDL_WINDOWEVENT:
        HandleWindow(e.window);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(minimised_, focused_, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(minimised_, focused_, false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer_.Down(PointerTracker::kMouse, PixelsFromWindow(e.button.x, e.button.y), EventTime(e));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer_.Up(PointerTracker::kMouse, PixelsFromWindow(e.button.x, e.button.y), EventTime(e));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          pointer_.Move(PointerTracker::kMouse, PixelsFromWindow(e.motion.x, e.motion.y), EventTime(e));
        break;
      case SDL_FINGERDOWN:
        pointer_.Down(e.tfinger.fingerId, PixelsFromTouch(e.tfinger.x, e.tfinger.y), EventTime(e));
        break;
      case SDL_FINGERUP:
        pointer_.Up(e.tfinger.fingerId, PixelsFromTouch(e.tfinger.x, e.tfinger.y), EventTime(e));
        break;
      case SDL_FINGERMOTION:
        pointer_.Move(e.tfinger.fingerId, PixelsFromTouch(e.tfinger.x, e.tfinger.y), EventTime(e));
        break;
      default:
        break;
    }
  }

  void HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateSize();
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        SetPaused(true, focused_, background_);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        SetPaused(false, focused_, background_);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        SetPaused(minimised_, false, background_);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetPaused(minimised_, true, background_);
        break;
      default:
        break;
    }
  }

  SdlGlWindow window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioBackend> audio_;
  PointerTracker pointer_;
  FrameClock clock_;
  bool started_ = false, quit_ = false, resized_ = false;
  bool minimised_ = false, focused_ = true, background_ = false;
  int width_ = 0, height_ = 0, targetFps_ = 60;
};

}  // namespace

std::unique_ptr<Platform> MakeDesktopPlatform(const PlatformOptions& options) {
  auto platform = std::make_unique<DesktopPlatform>();
  if (!platform->Open(options)) return nullptr;
  return platform;
}

}  // namespace eng
