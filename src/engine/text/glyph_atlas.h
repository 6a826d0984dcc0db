// The texture that all text draws from: white RGBA pixels whose alpha is the
// glyph coverage, rows from the top. Glyphs are packed on shelves as they are
// first used; when a glyph no longer fits, the atlas doubles (up to its
// largest size) and keeps every glyph where it was.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, origin top left
};

class GlyphAtlas {
 public:
  GlyphAtlas(int initialSize, int maxSize);

  // Room for a width x height block; false when even the largest atlas is full.
  bool Allocate(int width, int height, AtlasRect& rect);
  // Writes coverage (one byte a pixel, rows stride apart) into the alpha of rect.
  void Write(const AtlasRect& rect, const std::uint8_t* coverage, int stride);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Changes whenever the pixels do: the texture needs uploading again.
  std::uint32_t Version() const { return version_; }
  // Changes whenever the size does: atlas coordinates from before no longer
  // hold, so text laid out earlier has to be laid out again.
  std::uint32_t Generation() const { return generation_; }

 private:
  struct Shelf {
    int y, height, nextX;
  };
  bool Grow();

  int width_, height_, maxSize_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::uint32_t version_ = 1, generation_ = 1;
};

}  // namespace eng
