// The renderer's textures by id. Pixels are stored with premultiplied alpha so
// that linear filtering never bleeds the colour of transparent texels into a
// sprite's edge; the quad shader and the blend function expect that.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng::gl {

class TextureTable {
 public:
  TextureTable();  // needs a current context
  ~TextureTable();
  TextureTable(const TextureTable&) = delete;
  TextureTable& operator=(const TextureTable&) = delete;

  // Rows from the top, so texture coordinate (0, 0) is the image's top left.
  TextureId Create(int width, int height, const std::uint8_t* rgba, bool smooth);
  // Transparent black; WebGL clears a new texture's storage itself, so there
  // nothing is uploaded.
  TextureId CreateClear(int width, int height, bool smooth);
  // A block of a texture, premultiplied as Create does.
  bool Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba);
  void Destroy(TextureId id);
  // Id 0 and ids that were never made or are destroyed give a white texel,
  // so such a quad still shows its colour.
  struct Entry {
    GLuint name = 0;
    bool opaque = false;  // every texel has alpha 1, so the quad may skip blending
    int width = 0, height = 0;
  };
  // Bytes of the live textures (4 a texel), the white one aside.
  std::size_t Bytes() const { return bytes_; }
  Entry Lookup(TextureId id) const {
    return id < entries_.size() && entries_[id].name ? entries_[id] : Entry{white_, true, 1, 1};
  }

 private:
  // By id; ids are never reused, so a stale id cannot show another picture.
  // Premultiplies rgba into the bound texture's block; true when every texel is opaque.
  bool Upload(int x, int y, int width, int height, const std::uint8_t* rgba);

  std::vector<Entry> entries_{Entry{}};
  std::vector<std::uint8_t> scratch_;
  GLuint white_ = 0;
  GLint maxSize_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace eng::gl
