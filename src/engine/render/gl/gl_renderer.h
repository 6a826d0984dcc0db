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

// The same in two steps, for a caller that must not wait on the driver's
// compiler (a page's main thread): the shaders are handed over at the start
// and the renderer can be used at once for all but drawing (textures,
// targets). Finish, once Done (where the driver can tell; else whenever the
// caller judges it has had time), checks the shaders: false when they
// failed, and the renderer then draws nothing.
class GlRendererStart {
 public:
  virtual ~GlRendererStart() = default;
  virtual Renderer& Get() = 0;
  virtual bool Done() = 0;
  virtual bool Finish() = 0;
};
std::unique_ptr<GlRendererStart> StartGlRenderer(const GlRendererOptions& options = {});

}  // namespace eng
