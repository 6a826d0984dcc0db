#include "engine/audio/ogg_decoder.h"

#include <climits>
#include <cstdlib>

// This file is the only one that compiles the decoder's implementation: its
// many short macros (TRUE, CHECK, ...) stay inside this translation unit.
#include <stb_vorbis.h>

namespace eng {

namespace {

// The decoder trusts the identification header that opens the stream (the
// first page's first packet) for the sizes it allocates by. It is checked
// here as the format lays it down before the decoder gets the bytes:
// "OggS", a page of one packet starting "\x01vorbis", version 0, 1 to 8
// channels, a sane rate, block sizes 2^6..2^13 with the short one no longer
// than the long one, and the framing bit.
bool IdentificationHeaderSound(std::span<const std::uint8_t> b) {
  if (b.size() < 58 || b[0] != 'O' || b[1] != 'g' || b[2] != 'g' || b[3] != 'S') return false;
  const std::size_t segments = b[26];
  const std::size_t packet = 27 + segments;
  if (segments == 0 || b.size() < packet + 30) return false;
  const std::uint8_t* h = b.data() + packet;
  static const char kVorbis[] = "\x01vorbis";
  for (int i = 0; i < 7; ++i)
    if (h[i] != std::uint8_t(kVorbis[i])) return false;
  const std::uint32_t version = h[7] | (h[8] << 8) | (h[9] << 16) | (std::uint32_t(h[10]) << 24);
  const int channels = h[11];
  const std::uint32_t rate = h[12] | (h[13] << 8) | (h[14] << 16) | (std::uint32_t(h[15]) << 24);
  const int shortBlock = h[28] & 0x0F, longBlock = h[28] >> 4;
  return version == 0 && channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 192000 &&
         shortBlock >= 6 && longBlock <= 13 && shortBlock <= longBlock && (h[29] & 1) == 1;
}

// Opens a stream whose identification header is sound and fills the clip's
// name and format; null when the stream cannot be read.
stb_vorbis* OpenOgg(const std::string& name, std::span<const std::uint8_t> bytes, ClipData& clip) {
  if (bytes.empty() || bytes.size() > std::size_t(INT_MAX) || !IdentificationHeaderSound(bytes))
    return nullptr;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
  if (!v) return nullptr;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  clip.name = name;
  clip.channels = info.channels;
  clip.sampleRate = int(info.sample_rate);
  return v;
}

}  // namespace

std::optional<OggFormat> ReadOggFormat(std::span<const std::uint8_t> b) {
  if (!IdentificationHeaderSound(b)) return std::nullopt;
  const std::uint8_t* h = b.data() + 27 + b[26];
  OggFormat f;
  f.channels = h[11];
  f.sampleRate = int(h[12] | (h[13] << 8) | (h[14] << 16) | (std::uint32_t(h[15]) << 24));
  return f;
}

std::optional<ClipData> ReadOggLength(const std::string& name, std::span<const std::uint8_t> bytes) {
  ClipData clip;
  stb_vorbis* v = OpenOgg(name, bytes, clip);
  if (!v) return std::nullopt;
  clip.frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  if (clip.frames == 0 || clip.frames > kMaxClipFrames) return std::nullopt;
  return clip;
}

std::optional<ClipData> DecodeOgg(const std::string& name, std::span<const std::uint8_t> bytes) {
  ClipData clip;
  stb_vorbis* v = OpenOgg(name, bytes, clip);
  if (!v) return std::nullopt;
  const int channels = clip.channels;
  // Decoded a block at a time into storage of our own, which grows by what
  // the stream really holds, never by a length the stream claims.
  short block[4096];
  const int perBlock = int(sizeof block / sizeof block[0]) / channels * channels;
  bool ok = true;
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(v, channels, block, perBlock);
    if (frames <= 0) break;
    clip.samples.insert(clip.samples.end(), block, block + std::size_t(frames) * std::size_t(channels));
    if (clip.samples.size() / std::size_t(channels) > kMaxClipFrames) {
      ok = false;
      break;
    }
  }
  stb_vorbis_close(v);
  if (!ok || clip.samples.empty()) return std::nullopt;
  return clip;
}

}  // namespace eng
