#include "engine/platform/web/browser_clip_decoder.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/ogg_decoder.h"

namespace {

// clang-format off
// One context per sample rate, made at the clip's own rate so that the
// browser hands back the samples as they are, not resampled. A name handed
// over again while under way or decoded (ahead of its first play) takes the
// same result.
EM_JS(int, nw_clip_start, (const char* name, const std::uint8_t* bytes, int size, int rate), {
  var d = Module['nwClips'];
  if (!d) {
    var Offline = typeof OfflineAudioContext === 'function' ? OfflineAudioContext :
                  typeof webkitOfflineAudioContext === 'function' ? webkitOfflineAudioContext : null;
    d = Module['nwClips'] = {Offline: Offline, contexts: {}, pending: {}, results: {}};
  }
  if (!d.Offline) return 0;
  var key = UTF8ToString(name);
  if (d.pending[key] || d.results[key]) return 1;
  var context = d.contexts[rate];
  if (!context) {
    try {
      context = d.contexts[rate] = new d.Offline(1, 1, rate);
    } catch (e) {
      return 0;
    }
  }
  var copy = HEAPU8.slice(bytes, bytes + size).buffer;
  d.pending[key] = true;
  var settled = false;
  var done = function(buffer) {
    if (settled) return;
    settled = true;
    delete d.pending[key];
    var channels = [];
    for (var c = 0; c < buffer.numberOfChannels; c++) channels.push(buffer.getChannelData(c));
    d.results[key] = {rate: buffer.sampleRate, frames: buffer.length, channels: channels};
  };
  var failed = function(error) {
    if (settled) return;
    settled = true;
    delete d.pending[key];
    d.results[key] = {error: String(error && (error.message || error.name) || error)};
  };
  try {
    // Older Safari has only the callbacks; the others also return a promise.
    var promise = context.decodeAudioData(copy, done, failed);
    if (promise && promise.then) promise.then(done, failed);
  } catch (e) {
    delete d.pending[key];
    return 0;
  }
  return 1;
});

// 0 under way, 1 done (its sizes set), -1 failed or never handed over.
EM_JS(int, nw_clip_state, (const char* name, int* channels, int* rate, int* frames), {
  var d = Module['nwClips'];
  var key = UTF8ToString(name);
  if (d && d.pending[key]) return 0;
  var r = d && d.results[key];
  if (!r || r.error || !r.channels.length) return -1;
  HEAP32[channels >> 2] = r.channels.length;
  HEAP32[rate >> 2] = r.rate;
  HEAP32[frames >> 2] = r.frames;
  return 1;
});

// The samples, channel after channel, into place (or nowhere, when to is
// null); the name is forgotten. A copy, not a loop: the program converts them.
EM_JS(void, nw_clip_take, (const char* name, float* to), {
  var d = Module['nwClips'];
  var key = UTF8ToString(name);
  var r = d && d.results[key];
  if (d) delete d.results[key];
  if (!r || !r.channels || !to) return;
  for (var c = 0; c < r.channels.length; c++) HEAPF32.set(r.channels[c].subarray(0, r.frames), (to >> 2) + c * r.frames);
});
// clang-format on

}  // namespace

namespace eng::web {

bool BrowserClipDecoder::Start(const std::string& name, std::span<const std::uint8_t> bytes) {
  // Only a clip whose header is sound goes to the browser, at the rate it names.
  std::optional<OggFormat> format = ReadOggFormat(bytes);
  if (!format || bytes.size() > std::size_t(INT_MAX)) return false;
  return nw_clip_start(name.c_str(), bytes.data(), int(bytes.size()), format->sampleRate) != 0;
}

ClipDecoder::State BrowserClipDecoder::Take(const std::string& name, ClipData& clip) {
  int channels = 0, rate = 0, frames = 0;
  int state = nw_clip_state(name.c_str(), &channels, &rate, &frames);
  if (state == 0) return State::kPending;
  if (state < 0 || channels < 1 || channels > 8 || rate <= 0 || frames <= 0 ||
      std::size_t(frames) > kMaxClipFrames) {
    nw_clip_take(name.c_str(), nullptr);
    return State::kFailed;
  }
  // Past the frame's first clip, at most about ten seconds of sound a frame.
  constexpr long kFramesPerFrame = 240000;
  if (takenFrames_ > 0 && takenFrames_ + frames > kFramesPerFrame) return State::kPending;
  takenFrames_ += frames;
  const std::size_t n = std::size_t(frames), c = std::size_t(channels);
  std::vector<float> planar(n * c);
  nw_clip_take(name.c_str(), planar.data());
  clip.channels = channels;
  clip.sampleRate = rate;
  clip.samples.resize(n * c);
  for (std::size_t ch = 0; ch < c; ++ch) {
    const float* from = planar.data() + ch * n;
    for (std::size_t i = 0; i < n; ++i) {
      const float v = std::clamp(from[i], -1.0f, 1.0f);
      clip.samples[i * c + ch] = std::int16_t(std::lround(v < 0 ? v * 32768.0f : v * 32767.0f));
    }
  }
  ++decoded_;
  return State::kDone;
}

}  // namespace eng::web
