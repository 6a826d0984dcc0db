// Sound clips decoded by the browser (decodeAudioData of an
// OfflineAudioContext, which decodes off the page's main thread and needs no
// sound output). A browser without it takes nothing, and one that cannot read
// a clip (older Safari and Ogg Vorbis) fails it: the program decodes those.
#pragma once

#include "engine/audio/clip_decoder.h"

namespace eng::web {

class BrowserClipDecoder final : public ClipDecoder {
 public:
  bool Start(const std::string& name, std::span<const std::uint8_t> bytes) override;
  State Take(const std::string& name, ClipData& clip) override;
  // At the start of each frame: a new frame's share of samples to hand back.
  // Each clip taken becomes a sound buffer in the frame that takes it (its
  // samples converted twice on the main thread), so a frame takes a bounded
  // amount; a clip held back is still under way, and its play waits.
  static void NewFrame() { takenFrames_ = 0; }
  // Clips the browser has decoded so far.
  static int Decoded() { return decoded_; }

 private:
  static inline int decoded_ = 0;
  static inline long takenFrames_ = 0;  // sample frames handed back this frame
};

}  // namespace eng::web
