// Uploads pictures to the renderer once and frees their textures when the
// pictures are released, plus the font atlas, re-uploaded when it changes.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/assets/image.h"
#include "engine/render/renderer.h"

namespace eng {

class GlyphAtlas;

class TextureCache {
 public:
  explicit TextureCache(Renderer& r) : renderer_(r) {}
  ~TextureCache();
  TextureId Get(const std::shared_ptr<const Image>& image);
  TextureId Atlas(const GlyphAtlas& atlas);
  // Frees textures whose pictures nobody holds any more.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<const Image> image;
    TextureId id;
  };
  Renderer& renderer_;
  std::unordered_map<const Image*, Entry> entries_;
  TextureId atlasId_ = 0;
  std::uint32_t atlasVersion_ = 0;
};

}  // namespace eng
