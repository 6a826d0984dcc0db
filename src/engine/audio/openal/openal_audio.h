// The sound backend on a real device through OpenAL (OpenAL Soft on the
// desktop, Emscripten's OpenAL on the web).
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace eng {

// Opens the default output device. Returns null when no device can be opened,
// so the caller can fall back to MakeHeadlessAudio().
std::unique_ptr<AudioBackend> MakeOpenAlAudio();

}  // namespace eng
