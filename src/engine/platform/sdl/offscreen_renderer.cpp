// The GL renderer on a context of SDL's offscreen video driver (EGL over
// Mesa), which needs no display: screenshots from headless runs and tests.
#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_gl_window.h"
#include "engine/render/gl/gl_renderer.h"

namespace eng {
namespace {

class OffscreenRenderer final : public Renderer {
 public:
  ~OffscreenRenderer() override {
    if (gl_) {
      Current current(*this);
      gl_.reset();
    }
    DestroyGlEsWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      // Overrides SDL_VIDEODRIVER from the environment for this start only,
      // so that a window opened later in the process gets the usual driver.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      if (!ok) {
        Logf("offscreen renderer: %s", SDL_GetError());
        return false;
      }
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return false;
    }
    videoStarted_ = true;
    std::string error;
    if (!CreateGlEsWindow("offscreen", width, height, SDL_WINDOW_HIDDEN, window_, error)) {
      Logf("offscreen renderer: %s", error.c_str());
      return false;
    }
    Current current(*this);
    GlRendererOptions options;
    options.ownScreen = true;
    gl_ = MakeGlRenderer(options);
    return gl_ != nullptr;
  }

  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool smooth) override {
    Current current(*this);
    return gl_->CreateTexture(width, height, rgba, smooth);
  }
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) override {
    Current current(*this);
    return gl_->UpdateTexture(id, x, y, w, h, rgba);
  }
  void DestroyTexture(TextureId id) override {
    Current current(*this);
    gl_->DestroyTexture(id);
  }
  void Render(const FrameDraw& frame) override {
    Current current(*this);
    gl_->Render(frame);
  }
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
    Current current(*this);
    return gl_->ReadPixels(width, height, rgba);
  }
  RenderStats LastStats() const override { return gl_->LastStats(); }

 private:
  // Makes this renderer's context current for one call and gives the
  // previous one back, so it can live beside a window's context.
  class Current {
   public:
    explicit Current(const OffscreenRenderer& r)
        : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {
      mine_ = context_ == r.window_.context;
      if (!mine_) SDL_GL_MakeCurrent(r.window_.window, r.window_.context);
    }
    ~Current() {
      if (!mine_ && context_) SDL_GL_MakeCurrent(window_, context_);
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

   private:
    SDL_Window* window_;
    SDL_GLContext context_;
    bool mine_ = false;
  };

  SdlGlWindow window_;
  std::unique_ptr<Renderer> gl_;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<Renderer> MakeOffscreenRenderer(int width, int height) {
  auto renderer = std::make_unique<OffscreenRenderer>();
  if (!renderer->Open(width, height)) return nullptr;
  return renderer;
}

}  // namespace eng
