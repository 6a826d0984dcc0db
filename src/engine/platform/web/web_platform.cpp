// The browser: the page's canvas with a WebGL 1 context, a touch or the mouse
// as the pointer, Emscripten's OpenAL for sound. Frames follow the browser's
// animation frames; none run while the page is hidden or the screen is held
// upright (the page shows its prompt to turn the phone then). While the game
// holds on pause (a night), losing focus pauses too, and a pause lasts until
// the player taps the page's prompt to go on.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/openal/openal_audio.h"
#include "engine/core/language.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/frame_clock.h"
#include "engine/platform/sdl/pointer_tracker.h"
#include "engine/platform/web/browser_image_decoder.h"
#include "engine/platform/web/web_browser.h"
#include "engine/prefs/global_prefs.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";
// The canvas draws at the screen's own pixels up to this many: a 6.1-inch
// phone held sideways (844 x 390 CSS pixels at 3 device pixels each, 2532 x
// 1170) draws at its full size, so labels and edges are not scaled up. A frame
// shades about 2.3 times the screen before any sprite (the lens's target with
// its overscan, then the post pass) and up to 3 times with them: 9 million
// pixels, 0.53 billion a second at 60 frames, within what the GPUs of the
// phones with such screens fill. Larger screens (tablets, desktop monitors;
// a 2732 x 2048 tablet has 5.6 million pixels, 4K 8.3 million) are drawn at
// this many and scaled up: their GPUs are seldom faster than a phone's, and
// the pictures have no more detail to show.
constexpr double kMaxBackingPixels = 3.0e6;

class WebPlatform final : public Platform {
 public:
  ~WebPlatform() override {
    if (instance_ == this) instance_ = nullptr;
    if (context_ > 0) {
      emscripten_webgl_make_context_current(context_);
      start_.reset();
      emscripten_webgl_destroy_context(context_);
    }
  }

  bool Open(const PlatformOptions&) {
    // The canvas takes its size before the context exists, so the context's
    // drawing buffer is made once, at that size.
    UpdateSize();
    resized_ = false;  // the first frame lays out for the screen anyway
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Everything is drawn back to front onto an opaque screen.
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    // The renderer is plain WebGL 1. Emscripten otherwise asks for every
    // extension the browser offers as it makes the context, each a round trip
    // to the GPU process, tens of milliseconds of the start's longest task.
    attrs.enableExtensionsByDefault = false;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
      Logf("web: no WebGL 1 context (%d)", int(context_));
      return false;
    }
    emscripten_webgl_make_context_current(context_);
    gl::SetParallelCompile(emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile"));
    start_ = StartGlRenderer();
    Listen();
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
      hidden_ = visibility.hidden;
    web::KeepScreenAwake(true);
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // The shaders go to the browser with the context and are checked here
  // once it has compiled them: KHR_parallel_shader_compile says when; where
  // a browser cannot say, the programs are waited for a few at a time, after
  // the start's other steps have given the compiler (in the GPU process) time.
  bool Prepare() override {
    if (shadersChecked_) return true;
    if (gl::ParallelCompile()) {
      if (!start_->Done() && ++calls_ < kMaxShaderCalls) return false;
    } else {
      // Without the extension each program's first question waits for its
      // compiler: a few programs a call, so no one task waits for them all.
      const double until = emscripten_get_now() + kShaderWaitMs;
      while (gl::AwaitNextProgram())
        if (emscripten_get_now() > until) return false;
    }
    shadersChecked_ = true;
    if (!start_->Finish()) web::NotifyFailure("this browser cannot draw the game with WebGL 1");
    return true;
  }

  Renderer& GetRenderer() override { return start_->Get(); }

  // Made at the first call, a task after the context's: starting Web Audio
  // takes a while of its own.
  AudioBackend& GetAudio() override {
    if (!audio_) {
      audio_ = MakeOpenAlAudio();
      if (!audio_) {
        Log("web: no audio output, running silent");
        audio_ = MakeHeadlessAudio();
      }
      audio_->SetPaused(paused_);
    }
    return *audio_;
  }
  std::string Language() const override { return LanguageFromLocale(web::BrowserLanguage()); }
  void SetKeepAwake(bool on) override { web::KeepScreenAwake(on); }

  void SetTargetFps(int fps) override {
    // Animation frames come at the display's rate; a lower target skips some.
    interval_ = fps > 0 ? std::max(1, int(std::lround(60.0 / fps))) : 1;
  }

  // Never returns: the browser calls Step for every animation frame from
  // here on. Emscripten unwinds the caller's stack without running its
  // destructors and keeps that stack's memory, so what main() holds stays
  // alive.
  void Run(FrameFn frame) override {
    while (!Prepare()) {
    }
    frame_ = std::move(frame);
    clock_.Resume();
    paused_ = Paused();
    GetAudio().SetPaused(paused_);
    running_ = true;
    emscripten_set_main_loop_arg(&WebPlatform::StepThunk, this, 0, true);
  }

  void FlushStorage() override { GlobalPrefs().Flush(); }

  void SetHoldOnPause(bool on) override {
    if (on == hold_) return;
    hold_ = on;
    Apply();
  }

 private:
  bool Paused() const { return hidden_ || upright_ || lost_ || waiting_ || (hold_ && unfocused_); }

  static void StepThunk(void* self) { static_cast<WebPlatform*>(self)->Step(); }

  void Step() {
    if (timing_ != interval_) {
      timing_ = interval_;
      emscripten_set_main_loop_timing(EM_TIMING_RAF, interval_);
    }
    UpdateSize();
    if (Paused()) {
      emscripten_pause_main_loop();
      return;
    }
    FrameInput input;
    input.pointer = pointer_.TakeFrame();
    input.resized = resized_;
    resized_ = false;
    input.width = width_;
    input.height = height_;
    double dt = clock_.Tick(emscripten_get_now() / 1000.0);
    if (!frame_(input, dt)) {
      emscripten_cancel_main_loop();
      running_ = false;
      FlushStorage();
      return;
    }
    // The loading screen stays until the first frame shows its pictures.
    if (!firstFrame_ && web::BrowserImageDecoder::UnderWay() == 0) {
      firstFrame_ = true;
      web::NotifyFirstFrame();
    }
    AskForArriving();
  }

  // What the frame looked for and is still on its way: the page fetches it
  // first, and pictures the player is waiting for show the waiting sign.
  void AskForArriving() {
    std::vector<std::string> wanted = GlobalAssets().TakeWanted();
    if (!wanted.empty() && wanted != wanted_) web::WantFiles(wanted);
    bool pictures = std::any_of(wanted.begin(), wanted.end(),
                                [](const std::string& p) { return p.rfind("Pictures/", 0) == 0; });
    if (pictures != waitingSign_) {
      waitingSign_ = pictures;
      web::ShowWaiting(pictures);
    }
    wanted_ = std::move(wanted);
  }

  void SetPaused(bool hidden, bool upright, bool lost) {
    hidden_ = hidden;
    upright_ = upright;
    lost_ = lost;
    Apply();
  }

  // Starts or ends the pause when its reasons change. A pause that begins
  // while the game holds asks for the tap that ends it.
  void Apply() {
    bool now = Paused();
    if (now == paused_) return;
    paused_ = now;
    // Open measures the screen before the audio exists; Run applies the state.
    if (audio_) audio_->SetPaused(now);
    if (now) {
      if (hold_ && !waiting_) {
        waiting_ = true;
        web::ShowResumePrompt(true);
      }
      pointer_.Cancel(emscripten_get_now() / 1000.0);
      if (running_) emscripten_pause_main_loop();
      Log(hidden_      ? "web: paused, the page is hidden"
          : upright_   ? "web: paused, the screen is upright"
          : unfocused_ ? "web: paused, the window lost focus"
                       : "web: paused");
    } else {
      clock_.Resume();
      if (running_) emscripten_resume_main_loop();
      Log("web: resumed");
    }
  }

  // The tap on the prompt; sound may start from inside its handler.
  static void OnResumeTapped() {
    WebPlatform* p = instance_;
    if (!p || !p->waiting_) return;
    p->waiting_ = false;
    web::ShowResumePrompt(false);
    web::UnlockAudio();
    p->Apply();
  }

  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    p.unfocused_ = type == EMSCRIPTEN_EVENT_BLUR;
    p.Apply();
    if (!p.unfocused_ && p.waiting_ && !p.hidden_ && !p.upright_) Log("web: waiting for a tap to go on");
    return EM_FALSE;
  }

  // The canvas's backing store follows its CSS size times the device's pixel
  // ratio, down to the pixel cap above (never below one pixel per CSS pixel).
  void UpdateSize() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 ||
        cssH < 1)
      return;
    double scale = emscripten_get_device_pixel_ratio();
    scale = std::min(scale, std::max(std::sqrt(kMaxBackingPixels / (cssW * cssH)), 1.0));
    int w = std::max(1, int(std::lround(cssW * scale)));
    int h = std::max(1, int(std::lround(cssH * scale)));
    if (w != width_ || h != height_) {
      emscripten_set_canvas_element_size(kCanvas, w, h);
      width_ = w;
      height_ = h;
      resized_ = true;
    }
    cssW_ = cssW;
    cssH_ = cssH;
    web::CanvasOffset(cssLeft_, cssTop_);
    bool upright = cssH > cssW;
    if (upright != upright_) SetPaused(hidden_, upright, lost_);
  }

  // Client coordinates (CSS pixels from the viewport's top left) to canvas
  // pixels with the origin at the bottom left.
  Vec2 PixelsFromClient(double x, double y) const {
    double sx = cssW_ > 0 ? width_ / cssW_ : 1.0;
    double sy = cssH_ > 0 ? height_ / cssH_ : 1.0;
    return {float((x - cssLeft_) * sx), float(height_ - (y - cssTop_) * sy)};
  }

  void Listen() {
    emscripten_set_touchstart_callback(kCanvas, this, false, &WebPlatform::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, false, &WebPlatform::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, false, &WebPlatform::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, false, &WebPlatform::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, false, &WebPlatform::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, false, &WebPlatform::OnMouse);
    // A button let go outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPlatform::OnMouse);
    emscripten_set_visibilitychange_callback(this, false, &WebPlatform::OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPlatform::OnResize);
    emscripten_set_webglcontextlost_callback(kCanvas, this, false, &WebPlatform::OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, false, &WebPlatform::OnContextRestored);
    web::OnPageHide([] { GlobalPrefs().Flush(); });
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPlatform::OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPlatform::OnFocus);
    instance_ = this;
    web::OnResumeTapped(&WebPlatform::OnResumeTapped);
  }

  // An event's timeStamp, in seconds on the clock of emscripten_get_now (both
  // count from the page's time origin). A browser that stamps events on
  // another clock (the epoch, as some once did) gets the time of handling.
  static double EventTime(double stampMs) {
    double now = emscripten_get_now();
    return (std::fabs(now - stampMs) < 60000 ? stampMs : now) / 1000.0;
  }

  // Handled touches are kept from the browser (returning true prevents the
  // default): no scrolling, pull-to-refresh, double-tap zoom, long-press menu
  // or the mouse events a browser makes up from a tap.
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      Vec2 pos = p.PixelsFromClient(double(t.clientX), double(t.clientY));
      double time = EventTime(e->timestamp);
      auto id = PointerTracker::Source(t.identifier);
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
          p.pointer_.Down(id, pos, time);
          break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
          p.pointer_.Move(id, pos, time);
          break;
        default:  // end and cancel
          p.pointer_.Up(id, pos, time);
          break;
      }
    }
    // Chrome lets audio start from touchend, not from touchstart.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) web::UnlockAudio();
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    Vec2 pos = p.PixelsFromClient(double(e->clientX), double(e->clientY));
    double time = EventTime(e->timestamp);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0) return EM_FALSE;
        p.pointer_.Down(PointerTracker::kMouse, pos, time);
        web::UnlockAudio();
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0) return EM_FALSE;
        p.pointer_.Up(PointerTracker::kMouse, pos, time);
        web::UnlockAudio();
        return EM_FALSE;  // the window's other listeners still see it
      default:
        p.pointer_.Move(PointerTracker::kMouse, pos, time);
        return EM_FALSE;
    }
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    // A hidden page may be discarded without another word: write now.
    if (e->hidden) p.FlushStorage();
    p.SetPaused(e->hidden, p.upright_, p.lost_);
    if (!e->hidden && p.waiting_ && !p.upright_) Log("web: waiting for a tap to go on");
    return EM_FALSE;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebPlatform*>(self)->UpdateSize();
    return EM_FALSE;
  }

  // Textures and shaders die with the context; the renderer has no way to
  // make them again, so a restored context reloads the page (preferences are
  // written first).
  static EM_BOOL OnContextLost(int, const void*, void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    Log("web: the WebGL context was lost");
    p.FlushStorage();
    p.SetPaused(p.hidden_, p.upright_, true);
    return EM_TRUE;  // asks the browser to restore it
  }

  static EM_BOOL OnContextRestored(int, const void*, void*) {
    Log("web: the WebGL context is back; reloading");
    emscripten_run_script("location.reload()");
    return EM_TRUE;
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<GlRendererStart> start_;
  bool shadersChecked_ = false;
  int calls_ = 0;
  // Where the browser tells when the shaders are compiled, calls to Prepare
  // at most before the check waits for them.
  static constexpr int kMaxShaderCalls = 300;
  // Where it cannot, milliseconds of one call spent waiting for programs.
  static constexpr double kShaderWaitMs = 20;
  std::unique_ptr<AudioBackend> audio_;
  FrameFn frame_;
  PointerTracker pointer_;
  FrameClock clock_;
  bool running_ = false, resized_ = false, firstFrame_ = false;
  bool hidden_ = false, upright_ = false, lost_ = false;
  // hold_: the game asks for the prompt; waiting_: the prompt is up;
  // paused_: the pause as last applied.
  bool unfocused_ = false, hold_ = false, waiting_ = false, paused_ = false;
  static inline WebPlatform* instance_ = nullptr;
  std::vector<std::string> wanted_;  // the last frame's arriving files
  bool waitingSign_ = false;
  int width_ = 0, height_ = 0, interval_ = 1, timing_ = 1;
  double cssW_ = 0, cssH_ = 0, cssLeft_ = 0, cssTop_ = 0;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(const PlatformOptions& options) {
  auto platform = std::make_unique<WebPlatform>();
  if (!platform->Open(options)) return nullptr;
  return platform;
}

}  // namespace eng
