// Headless runs without screenshots: textures get ids so that asset code
// behaves as with a GPU, and frames are counted but not drawn. Draw calls are
// counted as the GL renderer would make them, so the drawing budget can be
// checked without a GPU.
#include <algorithm>
#include <cstddef>

#include "engine/render/renderer.h"

namespace eng {
namespace {

// As the GL quad batcher: 16-bit indices address this many quads a call.
constexpr int kMaxQuadsPerCall = 65536 / 4;

class NullRenderer final : public Renderer {
 public:
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool) override {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    sizes_.push_back({width, height});
    liveBytes_ += Bytes(sizes_.back());
    return TextureId(sizes_.size() - 1);
  }
  // Its texels are never looked at: no zeros to make.
  TextureId CreateClearTexture(int width, int height, bool) override {
    if (width <= 0 || height <= 0) return 0;
    sizes_.push_back({width, height});
    liveBytes_ += Bytes(sizes_.back());
    return TextureId(sizes_.size() - 1);
  }
  bool UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override {
    if (!Live(id) || !rgba || width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    return x + width <= sizes_[id].width && y + height <= sizes_[id].height;
  }
  void DestroyTexture(TextureId id) override {
    if (!Live(id)) return;
    liveBytes_ -= Bytes(sizes_[id]);
    sizes_[id] = {};
  }
  void Render(const FrameDraw& frame) override {
    stats_ = {};
    if (frame.width <= 0 || frame.height <= 0) return;
    stats_.quads = int(frame.world.quads.size() + frame.overlay.quads.size());
    stats_.drawCalls =
        Calls(frame.world.quads.data(), frame.world.quads.size()) + 1 +
        Calls(frame.overlay.quads.data(), frame.overlay.quads.size());  // the post pass between the lists
  }
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
    width = height = 0;
    rgba.clear();
    return false;
  }
  RenderStats LastStats() const override {
    RenderStats s = stats_;
    s.textureBytes = liveBytes_;
    return s;
  }

 private:
  struct Size {
    int width = 0, height = 0;
  };
  // As GL_RGBA with unsigned bytes stores them.
  static std::size_t Bytes(const Size& s) { return std::size_t(s.width) * std::size_t(s.height) * 4; }
  bool Live(TextureId id) const { return id > 0 && id < sizes_.size() && sizes_[id].width > 0; }
  // Runs of one texture and one material; ids that are not live all draw the
  // GL renderer's white texel, so they share a run.
  int Calls(const DrawQuad* quads, std::size_t count) const {
    int calls = 0, inRun = 0;
    TextureId texture = 0;
    QuadMaterial material = QuadMaterial::Sprite;
    for (std::size_t i = 0; i < count; ++i) {
      const DrawQuad& q = quads[i];
      TextureId t = Live(q.texture) ? q.texture : 0;
      if (!calls || t != texture || q.material != material || inRun == kMaxQuadsPerCall) {
        ++calls;
        inRun = 0;
        texture = t;
        material = q.material;
      }
      ++inRun;
    }
    return calls;
  }

  std::vector<Size> sizes_{Size{}};  // by id; id 0 is no texture
  RenderStats stats_;
  std::size_t liveBytes_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> MakeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace eng
