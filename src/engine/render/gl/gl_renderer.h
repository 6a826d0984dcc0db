// The OpenGL ES 2 renderer (also WebGL 1). Needs a current context when it is
// made, and the same context current in every call and in its destructor.
#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace eng {

struct GlRendererOptions {
  // Draw the screen into a framebuffer of the renderer's own, sized to each
  // frame, instead of the context's default one: for offscreen contexts,
  // where frames of any size must be read back.
  bool ownScreen = false;
};

// Null when the shaders cannot be built on this context.
std::unique_ptr<Renderer> MakeGlRenderer(const GlRendererOptions& options = {});

}  // namespace eng
