#include "engine/render/gl/gl_texture_table.h"

namespace eng::gl {
namespace {

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool smooth) {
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
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return name;
}

}  // namespace

TextureTable::TextureTable() {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
}

TextureTable::~TextureTable() {
  for (const Entry& e : entries_)
    if (e.name) glDeleteTextures(1, &e.name);
  glDeleteTextures(1, &white_);
}

TextureId TextureTable::Create(int width, int height, const std::uint8_t* rgba, bool smooth) {
  if (width <= 0 || height <= 0 || !rgba || width > maxSize_ || height > maxSize_) return 0;
  std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  scratch_.resize(bytes);
  bool opaque = true;
  for (std::size_t i = 0; i < bytes; i += 4) {
    unsigned a = rgba[i + 3];
    opaque = opaque && a == 255;
    // Rounded division by 255, exact for a = 255 and a = 0.
    for (std::size_t c = 0; c < 3; ++c) scratch_[i + c] = std::uint8_t((rgba[i + c] * a + 127) / 255);
    scratch_[i + 3] = std::uint8_t(a);
  }
  while (glGetError() != GL_NO_ERROR) {
  }  // so the check below sees only this upload
  GLuint name = MakeTexture(width, height, scratch_.data(), smooth);
  scratch_.clear();
  scratch_.shrink_to_fit();  // pictures load rarely; keep no large buffer around
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return 0;
  }
  entries_.push_back({name, opaque});
  return TextureId(entries_.size() - 1);
}

void TextureTable::Destroy(TextureId id) {
  if (id == 0 || id >= entries_.size() || !entries_[id].name) return;
  glDeleteTextures(1, &entries_[id].name);
  entries_[id] = {};
}

}  // namespace eng::gl
