// Pictures decoded by the browser (createImageBitmap in a worker, so neither
// the decoding nor the reading back of pixels runs on the page's main
// thread). A browser without workers or OffscreenCanvas decodes with
// createImageBitmap and reads the pixels back on the main thread; one
// without createImageBitmap takes nothing, and the program decodes there and
// then (the web build's WebP pictures then do not show).
#pragma once

#include <memory>

#include "engine/assets/assets.h"

namespace eng::web {

class BrowserImageDecoder final : public ImageDecoder {
 public:
  bool Start(const std::string& file, const std::vector<std::uint8_t>& bytes) override;
  State Take(const std::string& file, std::shared_ptr<Image>& image) override;
  // At the start of each frame: a new frame's share of pictures to hand back
  // (the uploads of the pictures taken in one frame are bounded).
  static void NewFrame();
  // True once after any picture has come back since the last call, or was
  // held back in the last frame: the sprites waiting for one can look again.
  static bool TakeArrivals();
  // Pictures handed over and not yet taken back.
  static int UnderWay();

 private:
  static inline bool heldBackLast_ = false;
};

}  // namespace eng::web
