// A colour texture with a framebuffer around it, without depth: the world is
// drawn back to front and needs none.
#pragma once

#include <GLES2/gl2.h>

namespace eng::gl {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget() { Release(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Keeps the target when it already has this size. False when the driver
  // cannot make a complete framebuffer of it.
  bool EnsureSize(int width, int height);
  void Bind() const;
  GLuint Texture() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Release();
  GLuint framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace eng::gl
