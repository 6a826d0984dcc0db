#include "engine/audio/ogg_decoder.h"

#include <climits>
#include <cstdlib>

// This file is the only one that compiles the decoder's implementation: its
// many short macros (TRUE, CHECK, ...) stay inside this translation unit.
#include <stb_vorbis.h>

namespace eng {

std::optional<ClipData> DecodeOgg(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
  int channels = 0;
  int sampleRate = 0;
  short* decoded = nullptr;
  const int frames =
      stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &sampleRate, &decoded);
  if (frames < 0 || decoded == nullptr || channels <= 0 || sampleRate <= 0) {
    std::free(decoded);
    return std::nullopt;
  }
  ClipData clip;
  clip.name = name;
  clip.channels = channels;
  clip.sampleRate = sampleRate;
  clip.samples.assign(decoded, decoded + std::size_t(frames) * std::size_t(channels));
  std::free(decoded);
  return clip;
}

}  // namespace eng
