// Pictures decoded by the browser (createImageBitmap in a worker, so neither
// the decoding nor the reading back of pixels runs on the page's main
// thread). A browser without workers, OffscreenCanvas or createImageBitmap
// takes nothing, and the program decodes there and then.
#pragma once

#include <memory>

#include "engine/assets/assets.h"

namespace eng::web {

class BrowserImageDecoder final : public ImageDecoder {
 public:
  bool Start(const std::string& file, const std::vector<std::uint8_t>& bytes) override;
  State Take(const std::string& file, std::shared_ptr<Image>& image) override;
  // True once after any picture has come back since the last call: the
  // sprites waiting for one can look again.
  static bool TakeArrivals();
  // Pictures handed over whose pixels have not come back yet.
  static int UnderWay();
};

}  // namespace eng::web
