// Draws a list of quads with as few draw calls as the list allows: runs of
// consecutive quads with one texture and one material become one call. A run
// whose quads are all opaque is drawn without blending, which
// costs far less fill on slow GPUs (backgrounds are the largest quads).
// Buffers only grow, so a steady frame allocates nothing.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_texture_table.h"
#include "engine/render/renderer.h"

namespace eng::gl {

class QuadBatcher {
 public:
  // Needs a current context. The shaders are handed to the driver here and
  // checked by Finish (at once unless deferred).
  explicit QuadBatcher(bool defer = false);
  ~QuadBatcher();
  QuadBatcher(const QuadBatcher&) = delete;
  QuadBatcher& operator=(const QuadBatcher&) = delete;

  bool Ok() const { return programs_[kMaterials - 1].name != 0; }
  // Whether the driver is done with the shaders, where it can tell.
  bool Done() const;
  void Finish();
  const std::string& Error() const { return error_; }
  // Into the bound framebuffer and viewport, blended over what is there.
  void Draw(const DrawList& list, const TextureTable& textures, RenderStats& stats);

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t color[4];
  };
  struct Batch {
    GLuint texture;
    int material;  // index into programs_
    int firstQuad, quads;
    bool opaque;  // every quad covers what is below it, so blending can be off
  };
  void Build(const DrawList& list, const TextureTable& textures);
  void Upload();

  struct Program {
    GLuint name = 0;
    GLint viewProj = -1;
  };
  static constexpr int kMaterials = 2;  // QuadMaterial::Sprite, QuadMaterial::Flat

  std::string error_;
  Program programs_[kMaterials];
  PendingProgram pending_[kMaterials];
  GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
  std::size_t bufferBytes_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace eng::gl
