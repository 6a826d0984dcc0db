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
// The clip without its samples: its channels, rate and length in frames, as
// the stream's last page gives it (what decoding the whole stream yields);
// empty where DecodeOgg refuses the headers or the stream holds nothing.
std::optional<ClipData> ReadOggLength(const std::string& name, std::span<const std::uint8_t> bytes);

// What the stream's identification header says, once it is found sound (the
// checks DecodeOgg makes before it decodes); empty otherwise.
struct OggFormat {
  int channels = 0;
  int sampleRate = 0;
};
std::optional<OggFormat> ReadOggFormat(std::span<const std::uint8_t> bytes);

// The most sample frames a clip may hold, whoever decodes it.
constexpr std::size_t kMaxClipFrames = std::size_t(48000) * 60 * 10;

}  // namespace eng
