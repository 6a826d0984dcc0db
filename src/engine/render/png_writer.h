// Writes screenshots and generated pictures.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

// rgba: width * height * 4 bytes, rows from the top. False when the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace eng
