#include "engine/render/gl/gl_quad_batcher.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/gl/gl_program.h"

namespace eng::gl {
namespace {

// 16-bit indices (all OpenGL ES 2 guarantees) address 65536 vertices.
constexpr int kMaxQuadsPerCall = 65536 / 4;

enum : GLuint { kPos = 0, kUv = 1, kColor = 2 };

// The colour is premultiplied here, once a vertex, which leaves the pixels
// only a multiply: fill rate is what slow GPUs run out of.
const char* kVertexShader = R"(
uniform mat4 u_viewProj;
attribute vec3 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// Textures hold premultiplied alpha and the results are premultiplied too.
// Sprite: texture times colour.
const char* kSpriteShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Flat: the colour alone, its alpha times the texture's alpha.
const char* kFlatShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_FragColor = v_color * texture2D(u_texture, v_uv).a;
}
)";

std::uint8_t ToByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

QuadBatcher::QuadBatcher(bool defer) {
  const AttributeBindings attributes = {{kPos, "a_pos"}, {kUv, "a_uv"}, {kColor, "a_color"}};
  const char* fragments[kMaterials] = {kSpriteShader, kFlatShader};
  for (int m = 0; m < kMaterials; ++m) pending_[m] = StartProgram(kVertexShader, fragments[m], attributes);

  std::vector<GLushort> indices(std::size_t(kMaxQuadsPerCall) * 6);
  for (int q = 0; q < kMaxQuadsPerCall; ++q) {
    // Corners run bottom left, bottom right, top right, top left.
    GLushort b = GLushort(q * 4);
    GLushort* i = &indices[std::size_t(q) * 6];
    i[0] = b;
    i[1] = GLushort(b + 1);
    i[2] = GLushort(b + 2);
    i[3] = GLushort(b + 2);
    i[4] = GLushort(b + 3);
    i[5] = b;
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
  if (!defer) Finish();
}

bool QuadBatcher::Done() const {
  return std::all_of(std::begin(pending_), std::end(pending_),
                     [](const PendingProgram& p) { return ProgramDone(p); });
}

void QuadBatcher::Finish() {
  bool ok = true;
  for (int m = 0; m < kMaterials; ++m) {
    if (!pending_[m].program) continue;
    std::string error;
    GLuint name = FinishProgram(pending_[m], error);
    if (!name) {
      if (ok) error_ = error;
      ok = false;
      continue;
    }
    Program& p = programs_[m];
    p.name = name;
    p.viewProj = glGetUniformLocation(p.name, "u_viewProj");
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "u_texture"), 0);
  }
  if (ok) return;
  for (Program& p : programs_)
    if (p.name) {
      glDeleteProgram(p.name);
      p.name = 0;
    }
}

QuadBatcher::~QuadBatcher() {
  for (PendingProgram& p : pending_)
    if (p.program) {
      std::string ignored;
      if (GLuint name = FinishProgram(p, ignored)) glDeleteProgram(name);
    }
  for (const Program& p : programs_)
    if (p.name) glDeleteProgram(p.name);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void QuadBatcher::Build(const DrawList& list, const TextureTable& textures) {
  vertices_.clear();
  batches_.clear();
  for (const DrawQuad& q : list.quads) {
    TextureTable::Entry texture = textures.Lookup(q.texture);
    int material = q.material == QuadMaterial::Flat ? 1 : 0;
    if (batches_.empty() || batches_.back().texture != texture.name || batches_.back().material != material ||
        batches_.back().quads == kMaxQuadsPerCall)
      batches_.push_back({texture.name, material, int(vertices_.size() / 4), 0, true});
    Batch& batch = batches_.back();
    ++batch.quads;
    Vertex v{};
    v.color[0] = ToByte(q.color.r);
    v.color[1] = ToByte(q.color.g);
    v.color[2] = ToByte(q.color.b);
    v.color[3] = ToByte(q.color.a);
    // Either material is opaque on an opaque texture at full colour alpha.
    batch.opaque = batch.opaque && texture.opaque && v.color[3] == 255;
    for (int c = 0; c < 4; ++c) {
      v.x = q.corner[c].x;
      v.y = q.corner[c].y;
      v.z = q.corner[c].z;
      v.u = q.uv[c].x;
      v.v = q.uv[c].y;
      vertices_.push_back(v);
    }
  }
}

void QuadBatcher::Upload() {
  std::size_t bytes = vertices_.size() * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
  // Respecifying the store lets the driver hand out fresh memory instead of
  // waiting for draws that still read the previous contents.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
}

void QuadBatcher::Draw(const DrawList& list, const TextureTable& textures, RenderStats& stats) {
  if (!Ok() || list.quads.empty()) return;
  Build(list, textures);
  Upload();

  for (const Program& p : programs_) {
    glUseProgram(p.name);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, list.viewProj.m);
  }
  int current = kMaterials - 1;  // the program just made current
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  for (GLuint a : {kPos, kUv, kColor}) glEnableVertexAttribArray(a);
  for (const Batch& b : batches_) {
    // Each call starts its vertices at index 0, so the attribute pointers
    // move to the batch instead of the indices.
    std::size_t base = std::size_t(b.firstQuad) * 4 * sizeof(Vertex);
    auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
    GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
    if (b.material != current) {
      current = b.material;
      glUseProgram(programs_[current].name);
    }
    if (b.opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
  }
  for (GLuint a : {kUv, kColor}) glDisableVertexAttribArray(a);
  stats.quads += int(list.quads.size());
}

}  // namespace eng::gl
