// Decoding of Ogg Vorbis files into 16-bit clips.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng {

// The whole file decoded at once; the game's clips are short. Empty when the
// bytes are not a readable Ogg Vorbis stream.
std::optional<ClipData> DecodeOgg(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace eng
