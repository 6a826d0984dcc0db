/*
 * Makes a window and its OpenGL ES 2 context as one step and takes both down together. An attempt
 * sets the attributes, creates the window, then the context; if it fails, a second one may run
 * with SDL's ES driver hint set.
 */
#include "engine/platform/sdl/sdl_gl_window.h"

namespace eng {
namespace {

void SetEsAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  // Everything is drawn back to front; no depth or stencil buffer is used.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool TryCreate(const char* title, int width, int height, Uint32 flags, SdlGlWindow& out, std::string& error) {
  // SDL chooses the window's pixel format from these attributes, so they come before
  // SDL_CreateWindow.
  SetEsAttributes();
  out.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags | SDL_WINDOW_OPENGL);
  if (!out.window) {
    error = std::string("window: ") + SDL_GetError();
    return false;
  }
  out.context = SDL_GL_CreateContext(out.window);
  if (!out.context) {
    error = std::string("OpenGL ES 2 context: ") + SDL_GetError();
    // The error text is read first, since SDL calls may replace it; the window then goes, so a
    // retry starts without one.
    SDL_DestroyWindow(out.window);
    out.window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

bool CreateGlEsWindow(const char* title, int width, int height, Uint32 flags, SdlGlWindow& out,
                      std::string& error) {
  if (TryCreate(title, width, height, flags, out, error)) return true;
  const char* before = SDL_GetHint(SDL_HINT_OPENGL_ES_DRIVER);
  // With the hint already "1" the first attempt went that way, so its error stands.
  if (before && SDL_strcmp(before, "1") == 0) return false;
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  return TryCreate(title, width, height, flags, out, error);
}

void DestroyGlEsWindow(SdlGlWindow& window) {
  // The context goes before its window.
  if (window.context) SDL_GL_DeleteContext(window.context);
  if (window.window) SDL_DestroyWindow(window.window);
  window = {};
}

}  // namespace eng
