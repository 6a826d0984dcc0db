#include "engine/assets/image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace eng {

std::shared_ptr<Image> DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  if (size > INT_MAX) {
    if (error) *error = "file too large";
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown format";
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  image->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace eng
