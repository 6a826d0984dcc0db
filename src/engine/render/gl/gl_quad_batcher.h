// Draws a list of quads with as few draw calls as the textures allow: runs of
// consecutive quads on one texture become one call. The material travels in
// the vertices, so switching between sprite and flat quads does not break a
// run. A run whose quads are all opaque is drawn without blending, which
// costs far less fill on slow GPUs (backgrounds are the largest quads).
// Buffers only grow, so a steady frame allocates nothing.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_texture_table.h"
#include "engine/render/renderer.h"

namespace eng::gl {

class QuadBatcher {
 public:
  QuadBatcher();  // needs a current context
  ~QuadBatcher();
  QuadBatcher(const QuadBatcher&) = delete;
  QuadBatcher& operator=(const QuadBatcher&) = delete;

  bool Ok() const { return program_ != 0; }
  const std::string& Error() const { return error_; }
  // Into the bound framebuffer and viewport, blended over what is there.
  void Draw(const DrawList& list, const TextureTable& textures, RenderStats& stats);

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t color[4];
    std::uint8_t flat[4];  // x: 255 for the flat material; the rest pads to 4 bytes
  };
  struct Batch {
    GLuint texture;
    int firstQuad, quads;
    bool opaque;  // every quad covers what is below it, so blending can be off
  };
  void Build(const DrawList& list, const TextureTable& textures);
  void Upload();

  std::string error_;
  GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  GLint viewProjLocation_ = -1;
  std::size_t bufferBytes_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace eng::gl
