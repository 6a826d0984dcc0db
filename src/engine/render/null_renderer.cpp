// Headless runs without screenshots: textures get ids so that asset code
// behaves as with a GPU, and frames are counted but not drawn.
#include "engine/render/renderer.h"

namespace eng {
namespace {

class NullRenderer final : public Renderer {
 public:
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool) override {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    return ++lastId_;
  }
  void DestroyTexture(TextureId) override {}
  void Render(const FrameDraw& frame) override {
    stats_ = {};
    stats_.quads = int(frame.world.quads.size() + frame.overlay.quads.size());
  }
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
    width = height = 0;
    rgba.clear();
    return false;
  }
  RenderStats LastStats() const override { return stats_; }

 private:
  TextureId lastId_ = 0;
  RenderStats stats_;
};

}  // namespace

std::unique_ptr<Renderer> MakeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace eng
