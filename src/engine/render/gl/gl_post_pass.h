// The post material ("Custom/Post"): draws the world's render target to the
// bound framebuffer through the lens, the colour grade and the looks for the
// night vision and the lightning. The two keywords are compiled as separate
// programs, so a frame pays only for the look it shows.
#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_program.h"

namespace eng::gl {

class PostPass {
 public:
  // Needs a current context. The shaders are handed to the driver here and
  // checked by Finish (at once unless deferred).
  explicit PostPass(bool defer = false);
  ~PostPass();
  PostPass(const PostPass&) = delete;
  PostPass& operator=(const PostPass&) = delete;

  bool Ok() const { return ok_; }
  // Whether the driver is done with the shaders, where it can tell.
  bool Done() const;
  void Finish();
  const std::string& Error() const { return error_; }
  // Covers the whole viewport of width x height pixels, unblended.
  void Draw(GLuint sceneTexture, const PostSettings& post, int width, int height);

 private:
  struct Variant {
    GLuint program = 0;
    GLint k = -1, invOverscan = -1, luminance = -1, lensRadius = -1, cool = -1, haze = -1;
    GLint brightness = -1, contrast = -1, saturation = -1, lift = -1, time = -1, screen = -1;
    GLint grainScale = -1, grainOffset = -1;
  };
  bool Build(Variant& v, bool night, bool flash, bool bounded);
  static PendingProgram Start(bool night, bool flash, bool bounded);
  bool Finish(Variant& v, PendingProgram& pending);

  // [night][flash][bounded]. The game always draws its target with the
  // lens's full overscan, so the bounded programs are built on first use.
  Variant variants_[2][2][2];
  PendingProgram pending_[2][2];  // [night][flash], of the unbounded programs
  GLuint quadBuffer_ = 0;
  bool ok_ = false;
  std::string error_;
};

}  // namespace eng::gl
