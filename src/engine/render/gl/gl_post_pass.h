// The post material ("Custom/Post"): draws the world's render target to the
// bound framebuffer through the lens, the colour grade and the looks for the
// night vision and the lightning, blending in the frame's layer (a haze over
// the whole scene) as it reads the target. The two keywords are compiled as separate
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
  // A picture blended over the scene as the pass reads it, before the grade:
  // premultiplied texture times color at texture coordinates map (as
  // LayerMap gives them) of the point read. color (0, 0, 0, 0) leaves the
  // scene as it is.
  // boxes: boxCount boxes of the target (x0, y0, x1, y1 in texture units,
  // on texel edges) whose texels have the layer already.
  struct Layer {
    GLuint texture = 0;
    float map[6] = {0, 0, 0, 0, 0, 0};
    float color[4] = {0, 0, 0, 0};  // premultiplied
    int boxCount = 0;
    float boxes[4 * FrameDraw::kMaxLayerBoxes] = {};
  };
  // Covers the whole viewport of width x height pixels, unblended, reading
  // a scene texture of targetWidth x targetHeight texels.
  void Draw(GLuint sceneTexture, int targetWidth, int targetHeight, const Layer& layer,
            const PostSettings& post, int width, int height);

 private:
  struct Variant {
    GLuint program = 0;
    GLint k = -1, invOverscan = -1, luminance = -1, lensRadius = -1, cool = -1, haze = -1;
    GLint brightness = -1, contrast = -1, saturation = -1, lift = -1, time = -1, screen = -1;
    GLint grainScale = -1, grainOffset = -1;
    GLint layerU = -1, layerV = -1, layerColor = -1, boxes = -1, boxCount = -1, targetSize = -1;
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
