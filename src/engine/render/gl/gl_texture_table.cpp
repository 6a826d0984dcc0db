#include "engine/render/gl/gl_texture_table.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace eng::gl {
namespace {

// Pixels are premultiplied through a buffer of at most this many texels, a
// band of rows at a time, so a large texture never needs a second copy of
// itself in memory.
constexpr std::size_t kBandTexels = 64 * 1024;

GLuint MakeTexture(int width, int height, bool smooth) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Clamped and without mipmaps: the only way OpenGL ES 2 samples
  // non-power-of-two sizes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return name;
}

[[maybe_unused]] void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

TextureTable::TextureTable() {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, false);
  Upload(0, 0, 1, 1, white);
}

TextureTable::~TextureTable() {
  for (const Entry& e : entries_)
    if (e.name) glDeleteTextures(1, &e.name);
  glDeleteTextures(1, &white_);
}

bool TextureTable::Upload(int x, int y, int width, int height, const std::uint8_t* rgba) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  int bandRows = int(std::clamp<std::size_t>(kBandTexels / std::size_t(width), 1, std::size_t(height)));
  scratch_.resize(std::size_t(width) * std::size_t(bandRows) * 4);
  bool opaque = true;
  for (int row = 0; row < height; row += bandRows) {
    int rows = std::min(bandRows, height - row);
    const std::uint8_t* from = rgba + std::size_t(row) * std::size_t(width) * 4;
    std::size_t bytes = std::size_t(width) * std::size_t(rows) * 4;
    for (std::size_t i = 0; i < bytes; i += 4) {
      unsigned a = from[i + 3];
      opaque = opaque && a == 255;
      // Rounded division by 255, exact for a = 255 and a = 0.
      for (std::size_t c = 0; c < 3; ++c) scratch_[i + c] = std::uint8_t((from[i + c] * a + 127) / 255);
      scratch_[i + 3] = std::uint8_t(a);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  }
  return opaque;
}

// Errors are asked for only where a texture's storage is allocated, the one
// call that fails on a sound program (out of memory): each glGetError waits
// for the GPU to finish all that was queued before it, and asking after every
// upload made a scene's first frame wait on each picture in turn. WebGL
// never asks: there each is a round trip to the browser's GPU process, and
// running out of memory loses the context (which the web platform handles).
TextureId TextureTable::Create(int width, int height, const std::uint8_t* rgba, bool smooth) {
  if (width <= 0 || height <= 0 || !rgba || width > maxSize_ || height > maxSize_) return 0;
#ifdef __EMSCRIPTEN__
  GLuint name = MakeTexture(width, height, smooth);
#else
  ClearErrors();  // so the check below sees only this allocation
  GLuint name = MakeTexture(width, height, smooth);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return 0;
  }
#endif
  bool opaque = Upload(0, 0, width, height, rgba);
  entries_.push_back({name, opaque, width, height});
  bytes_ += std::size_t(width) * std::size_t(height) * 4;
  return TextureId(entries_.size() - 1);
}

TextureId TextureTable::CreateClear(int width, int height, bool smooth) {
#ifdef __EMSCRIPTEN__
  if (width <= 0 || height <= 0 || width > maxSize_ || height > maxSize_) return 0;
  GLuint name = MakeTexture(width, height, smooth);
  entries_.push_back({name, false, width, height});
  bytes_ += std::size_t(width) * std::size_t(height) * 4;
  return TextureId(entries_.size() - 1);
#else
  // OpenGL ES leaves a new texture's storage undefined. calloc hands out
  // large blocks as untouched zero pages: no resident memory of their own.
  if (width <= 0 || height <= 0) return 0;
  std::unique_ptr<std::uint8_t, void (*)(void*)> zeros(
      static_cast<std::uint8_t*>(std::calloc(std::size_t(width) * std::size_t(height) * 4, 1)), std::free);
  return zeros ? Create(width, height, zeros.get(), smooth) : 0;
#endif
}

bool TextureTable::Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) {
  if (id == 0 || id >= entries_.size() || !entries_[id].name || !rgba) return false;
  Entry& e = entries_[id];
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x > e.width - width || y > e.height - height)
    return false;
  glBindTexture(GL_TEXTURE_2D, e.name);
  bool opaque = Upload(x, y, width, height, rgba);
  // The rest of the texture is unknown here, so a block can only take
  // opacity away.
  e.opaque = e.opaque && opaque;
  return true;
}

void TextureTable::Destroy(TextureId id) {
  if (id == 0 || id >= entries_.size() || !entries_[id].name) return;
  glDeleteTextures(1, &entries_[id].name);
  bytes_ -= std::size_t(entries_[id].width) * std::size_t(entries_[id].height) * 4;
  entries_[id] = {};
}

}  // namespace eng::gl
