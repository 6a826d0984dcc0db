// An SDL window with an OpenGL ES 2 context made current on it.
#pragma once

#include <SDL.h>

#include <string>

namespace eng {

struct SdlGlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// flags: SDL window flags besides SDL_WINDOW_OPENGL. Tries the platform's
// usual GL library first and EGL second (some desktop drivers give ES
// contexts only through EGL). False with error filled when neither works.
bool CreateGlEsWindow(const char* title, int width, int height, Uint32 flags, SdlGlWindow& out,
                      std::string& error);
void DestroyGlEsWindow(SdlGlWindow& window);

}  // namespace eng
