// A renderer that only keeps its textures' pixels in memory, as uploaded
// (straight alpha), so tests can look at what a texture holds without a GPU.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::test {

class TextureStore final : public Renderer {
 public:
  struct Texture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
  };

  // Textures larger than maxSide on a side are refused, as a GPU's limit would.
  explicit TextureStore(int maxSide = 4096) : maxSide_(maxSide) {}

  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool) override {
    if (width <= 0 || height <= 0 || !rgba || width > maxSide_ || height > maxSide_) return 0;
    Texture& t = textures_[next_];
    t.width = width;
    t.height = height;
    t.rgba.assign(rgba, rgba + std::size_t(width) * height * 4);
    return next_++;
  }
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) override {
    auto it = textures_.find(id);
    if (it == textures_.end() || !rgba || w <= 0 || h <= 0 || x < 0 || y < 0) return false;
    Texture& t = it->second;
    if (x + w > t.width || y + h > t.height) return false;
    for (int row = 0; row < h; ++row)
      std::memcpy(&t.rgba[(std::size_t(y + row) * t.width + x) * 4], rgba + std::size_t(row) * w * 4,
                  std::size_t(w) * 4);
    ++updates_;
    return true;
  }
  void DestroyTexture(TextureId id) override { textures_.erase(id); }
  void Render(const FrameDraw&) override {}
  bool ReadPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
  RenderStats LastStats() const override { return {}; }

  const Texture* Find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
  }
  std::size_t LiveTextures() const { return textures_.size(); }
  int Updates() const { return updates_; }

 private:
  std::map<TextureId, Texture> textures_;
  TextureId next_ = 1;
  int maxSide_;
  int updates_ = 0;
};

}  // namespace eng::test
