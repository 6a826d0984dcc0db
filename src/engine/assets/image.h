// A decoded picture: 8-bit RGBA, rows from the top, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // The pixels are here (they may have gone to a texture; see ReleasePixels).
  bool HasPixels() const {
    return rgba.size() == std::size_t(width) * std::size_t(height) * 4 && !rgba.empty();
  }
};

// Lets go of a picture's pixels once a texture holds them, so that the texture
// is its only copy; its width and height stay. Pictures are made as
// modifiable objects and shared as const ones: this is the one change made to
// a picture after it is decoded, and only the texture cache that uploaded it
// makes it.
void ReleasePixels(const Image& image);

// PNG or JPEG bytes to pixels; null (with the reason in *error when given) if
// the bytes are not a picture we read.
std::shared_ptr<Image> DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
// The picture's width and height from its header, without its pixels: null
// (and the reason) for a header that DecodeImage refuses.
std::shared_ptr<Image> ReadImageSize(const std::uint8_t* data, std::size_t size,
                                     std::string* error = nullptr);

}  // namespace eng
