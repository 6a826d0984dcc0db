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
};

// PNG or JPEG bytes to pixels; null (with the reason in *error when given) if
// the bytes are not a picture we read.
std::shared_ptr<Image> DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

}  // namespace eng
