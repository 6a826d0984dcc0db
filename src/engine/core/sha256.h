// SHA-256 of a byte string, as lowercase hex: the hash the resource manifest
// records, the same one a browser's crypto.subtle.digest gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace eng
