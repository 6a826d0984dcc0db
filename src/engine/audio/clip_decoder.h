// Decodes sound clips elsewhere than in the caller's frame (a browser's own
// audio decoders, off its main thread). Start takes a clip file's bytes; a
// later Take gives back what became of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng {

class ClipDecoder {
 public:
  enum class State { kPending, kDone, kFailed };
  virtual ~ClipDecoder() = default;
  // False when this decoder cannot take the file: the caller decodes it at once.
  virtual bool Start(const std::string& name, std::span<const std::uint8_t> bytes) = 0;
  // kPending while under way; kDone once with the samples in clip (the
  // decoder then forgets the name); kFailed once, and for a name it was
  // never given.
  virtual State Take(const std::string& name, ClipData& clip) = 0;
};

}  // namespace eng
