/*
 * Turns the bytes of a picture file into an Image through stb_image, either whole or with its size
 * alone. Both ways pass through HeaderSize first, so they refuse the same headers, and no pixel
 * memory is allocated for a refused one.
 */
#include "engine/assets/image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace eng {

namespace {
constexpr int kMaxSide = 8192;

// The header's size, or false with the reason: a picture larger than any
// texture the game can draw is refused before a decoder allocates for it.
bool HeaderSize(const std::uint8_t* data, std::size_t size, int& w, int& h, std::string* error) {
  // stb_image takes the length as an int, so the casts here and in DecodeImage are sound only
  // below this limit.
  if (size > INT_MAX) {
    if (error) *error = "file too large";
    return false;
  }
  int channels = 0;
  w = h = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
      w > kMaxSide || h > kMaxSide) {
    // A header that cannot be read usually leaves the sizes at 0 and gives "unknown format"; one
    // of 9000 by 100 gives the other reason.
    if (error) *error = w > kMaxSide || h > kMaxSide ? "larger than the largest texture" : "unknown format";
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<Image> ReadImageSize(const std::uint8_t* data, std::size_t size, std::string* error) {
  int w = 0, h = 0;
  if (!HeaderSize(data, size, w, h, error)) return nullptr;
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  return image;
}

std::shared_ptr<Image> DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  int w = 0, h = 0, channels = 0;
  if (!HeaderSize(data, size, w, h, error)) return nullptr;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // is not used.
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

void ReleasePixels(const Image& image) {
  auto& pixels = const_cast<Image&>(image).rgba;
  // Swapping with an empty temporary frees the memory, where clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels);
}

}  // namespace eng
