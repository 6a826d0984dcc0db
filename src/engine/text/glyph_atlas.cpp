#include "engine/text/glyph_atlas.h"

#include <algorithm>

namespace eng {
namespace {

// Empty texels are white with zero alpha, so bilinear filtering at glyph
// edges blends towards transparent white instead of darkening the rim.
void FillTransparentWhite(std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    pixels[i + 3] = 0;
  }
}

}  // namespace

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : width_(std::min(initialSize, maxSize)), height_(width_), maxSize_(maxSize) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  FillTransparentWhite(pixels_);
}

bool GlyphAtlas::Allocate(int width, int height, AtlasRect& rect) {
  if (width <= 0 || height <= 0 || width > maxSize_ || height > maxSize_) return false;
  for (;;) {
    // The lowest shelf that takes the block without wasting more than a third
    // of its height; glyphs of one face are alike enough that few shelves form.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
      if (s.height >= height && s.height * 2 <= height * 3 && s.nextX + width <= width_ &&
          (!best || s.height < best->height))
        best = &s;
    }
    if (best) {
      rect = {best->nextX, best->y, width, height};
      best->nextX += width;
      return true;
    }
    if (nextShelfY_ + height <= height_ && width <= width_) {
      shelves_.push_back({nextShelfY_, height, width});
      rect = {0, nextShelfY_, width, height};
      nextShelfY_ += height;
      return true;
    }
    if (!Grow()) return false;
  }
}

// Doubles the narrower side, so the atlas stays square or twice as wide as
// high; shelves simply become longer when the width grows.
bool GlyphAtlas::Grow() {
  const int newWidth = width_ <= height_ ? width_ * 2 : width_;
  const int newHeight = width_ <= height_ ? height_ : height_ * 2;
  if (newWidth > maxSize_ || newHeight > maxSize_) return false;
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(newWidth) * newHeight * 4);
  FillTransparentWhite(grown);
  for (int row = 0; row < height_; ++row)
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_ * 4, width_ * 4,
                grown.begin() + static_cast<std::ptrdiff_t>(row) * newWidth * 4);
  pixels_.swap(grown);
  width_ = newWidth;
  height_ = newHeight;
  ++version_;
  ++generation_;
  return true;
}

void GlyphAtlas::Write(const AtlasRect& rect, const std::uint8_t* coverage, int stride) {
  for (int row = 0; row < rect.height; ++row) {
    std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(rect.y + row) * width_ + rect.x) * 4;
    const std::uint8_t* src = coverage + static_cast<std::size_t>(row) * stride;
    for (int col = 0; col < rect.width; ++col) dst[col * 4 + 3] = src[col];
  }
  ++version_;
}

}  // namespace eng
