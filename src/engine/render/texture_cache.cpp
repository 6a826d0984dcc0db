#include "engine/render/texture_cache.h"

#include "engine/text/glyph_atlas.h"

namespace eng {

TextureCache::~TextureCache() {
  for (auto& [k, e] : entries_) renderer_.DestroyTexture(e.id);
  if (atlasId_) renderer_.DestroyTexture(atlasId_);
}

TextureId TextureCache::Get(const std::shared_ptr<const Image>& image) {
  if (!image || image->width <= 0) return 0;
  auto it = entries_.find(image.get());
  if (it != entries_.end()) {
    if (it->second.image.lock() == image) return it->second.id;
    renderer_.DestroyTexture(it->second.id);  // an old picture's address reused
    entries_.erase(it);
  }
  TextureId id = renderer_.CreateTexture(image->width, image->height, image->rgba.data(), true);
  entries_[image.get()] = {image, id};
  return id;
}

TextureId TextureCache::Atlas(const GlyphAtlas& atlas) {
  if (atlasId_ && atlasVersion_ == atlas.Version()) return atlasId_;
  if (atlasId_) renderer_.DestroyTexture(atlasId_);
  atlasId_ = renderer_.CreateTexture(atlas.Width(), atlas.Height(), atlas.Pixels().data(), true);
  atlasVersion_ = atlas.Version();
  return atlasId_;
}

void TextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.image.expired()) {
      renderer_.DestroyTexture(it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
