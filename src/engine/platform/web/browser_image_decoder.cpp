#include "engine/platform/web/browser_image_decoder.h"

#include <emscripten.h>

#include <cstdint>

namespace {

// clang-format off
// The worker's code travels inside the program (a blob address), so the site
// has no file more. Its canvas is premultiplied inside, as any 2D canvas: a
// nearly transparent pixel's colour comes back rounded, as blending would
// round it anyway.
EM_JS(int, nw_decoder_start, (const char* file, const std::uint8_t* bytes, int size), {
  var d = Module['nwDecoder'];
  if (!d) {
    d = Module['nwDecoder'] = {worker: null, results: {}, arrived: 0, usable: false};
    if (typeof Worker === 'function' && typeof OffscreenCanvas === 'function' &&
        typeof createImageBitmap === 'function' && typeof Blob === 'function') {
      var code = 'self.onmessage = function(e) {' +
        '  var m = e.data;' +
        '  createImageBitmap(new Blob([m.bytes]), {premultiplyAlpha: "none", colorSpaceConversion: "none"})' +
        '  .then(function(bitmap) {' +
        '    var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);' +
        '    var g = canvas.getContext("2d", {willReadFrequently: true});' +
        '    g.drawImage(bitmap, 0, 0);' +
        '    var pixels = g.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer;' +
        '    self.postMessage({file: m.file, width: bitmap.width, height: bitmap.height, pixels: pixels}, [pixels]);' +
        '    bitmap.close();' +
        '  }).catch(function(error) { self.postMessage({file: m.file, error: String(error)}); });' +
        '};';
      try {
        var url = URL.createObjectURL(new Blob([code], {type: 'text/javascript'}));
        d.worker = new Worker(url);
        d.usable = true;
        d.worker.onmessage = function(e) {
          if (!d.pending[e.data.file]) return;
          delete d.pending[e.data.file];
          d.results[e.data.file] = e.data;
          d.arrived += 1;
        };
        d.worker.onerror = function(e) {
          // The worker itself broke: everything under way and after is decoded by the program.
          console.log('web: the picture decoder stopped (' + (e.message || 'error') + ')');
          d.usable = false;
          for (var f in d.pending) d.results[f] = {file: f, error: 'decoder stopped'};
          d.pending = {};
          d.arrived += 1;
        };
      } catch (e) {
        d.usable = false;
      }
    }
    d.pending = {};
  }
  var name = UTF8ToString(file);
  if (!d.usable) {
    // Without the worker (Safari before 16.4 has no OffscreenCanvas), the
    // browser still decodes, and this thread only reads the pixels back:
    // the web build's WebP pictures need the browser's decoder.
    if (typeof createImageBitmap !== 'function' || typeof document === 'undefined') return 0;
    d.pending[name] = true;
    var settle = function(result) {
      if (!d.pending[name]) return;
      delete d.pending[name];
      d.results[name] = result;
      d.arrived += 1;
    };
    createImageBitmap(new Blob([HEAPU8.slice(bytes, bytes + size)]), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
    .then(function(bitmap) {
      var canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      var g = canvas.getContext('2d', {willReadFrequently: true});
      g.drawImage(bitmap, 0, 0);
      var pixels = g.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer;
      settle({file: name, width: bitmap.width, height: bitmap.height, pixels: pixels});
      bitmap.close();
    }).catch(function(error) { settle({file: name, error: String(error)}); });
    return 1;
  }
  var copy = HEAPU8.slice(bytes, bytes + size).buffer;
  d.pending[name] = true;
  d.worker.postMessage({file: name, bytes: copy}, [copy]);
  return 1;
});

// 0 under way, 1 done (width and height set), -1 failed.
EM_JS(int, nw_decoder_state, (const char* file, int* width, int* height), {
  var d = Module['nwDecoder'];
  var r = d && d.results[UTF8ToString(file)];
  if (!r) return 0;
  if (r.error || !r.pixels) return -1;
  HEAP32[width >> 2] = r.width;
  HEAP32[height >> 2] = r.height;
  return 1;
});

// Copies the pixels into place (or nowhere, when to is null) and forgets the file.
EM_JS(void, nw_decoder_take, (const char* file, std::uint8_t* to), {
  var d = Module['nwDecoder'];
  var name = UTF8ToString(file);
  var r = d && d.results[name];
  if (r && r.pixels && to) HEAPU8.set(new Uint8Array(r.pixels), to);
  if (d) delete d.results[name];
});

// Decoding, or decoded and not yet taken.
EM_JS(int, nw_decoder_under_way, (), {
  var d = Module['nwDecoder'];
  return d ? Object.keys(d.pending).length + Object.keys(d.results).length : 0;
});

EM_JS(int, nw_decoder_arrived, (), {
  var d = Module['nwDecoder'];
  if (!d || !d.arrived) return 0;
  d.arrived = 0;
  return 1;
});
// clang-format on

// The largest picture the program decodes itself.
constexpr int kMaxSide = 8192;

// Texels handed back in one frame at most, past its first picture: each
// picture taken becomes a texture in the frame that takes it, and those
// uploads were the longest work of a scene's first frame. A picture held
// back is still under way to the caller, so a fade waits for it as before.
constexpr long kTexelsPerFrame = 2L * 1024 * 1024;
long g_takenTexels = 0;  // this frame
bool g_heldBack = false;

}  // namespace

namespace eng::web {

bool BrowserImageDecoder::Start(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  return nw_decoder_start(file.c_str(), bytes.data(), int(bytes.size())) != 0;
}

ImageDecoder::State BrowserImageDecoder::Take(const std::string& file, std::shared_ptr<Image>& image) {
  int width = 0, height = 0;
  int state = nw_decoder_state(file.c_str(), &width, &height);
  if (state == 0) return State::kPending;
  if (state < 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    nw_decoder_take(file.c_str(), nullptr);
    return State::kFailed;
  }
  const long texels = long(width) * long(height);
  if (g_takenTexels > 0 && g_takenTexels + texels > kTexelsPerFrame) {
    g_heldBack = true;
    return State::kPending;
  }
  g_takenTexels += texels;
  auto decoded = std::make_shared<Image>();
  decoded->width = width;
  decoded->height = height;
  decoded->rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  nw_decoder_take(file.c_str(), decoded->rgba.data());
  image = std::move(decoded);
  return State::kDone;
}

void BrowserImageDecoder::NewFrame() {
  g_takenTexels = 0;
  heldBackLast_ = g_heldBack;
  g_heldBack = false;
}

bool BrowserImageDecoder::TakeArrivals() {
  bool held = heldBackLast_;
  heldBackLast_ = false;
  return (nw_decoder_arrived() != 0) || held;
}

int BrowserImageDecoder::UnderWay() { return nw_decoder_under_way(); }

}  // namespace eng::web
