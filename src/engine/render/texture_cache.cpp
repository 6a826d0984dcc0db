#include "engine/render/texture_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/text/glyph_atlas.h"

namespace eng {
namespace {

// calloc hands out large blocks as untouched zero pages, so a blank page to
// create a texture from costs no resident memory of its own.
struct Blank {
  explicit Blank(std::size_t bytes) : data(static_cast<std::uint8_t*>(std::calloc(bytes, 1))) {}
  ~Blank() { std::free(data); }
  Blank(const Blank&) = delete;
  Blank& operator=(const Blank&) = delete;
  std::uint8_t* data;
};

int NextHeight(int current, int needed, int maxHeight) {
  int h = std::max(current, 1);
  while (h < needed) h *= 2;
  return std::min(h, maxHeight);
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [k, e] : entries_)
    if (e.own) renderer_.DestroyTexture(e.own);
  for (auto& p : pages_) renderer_.DestroyTexture(p->texture);
  if (atlasId_) renderer_.DestroyTexture(atlasId_);
}

TextureRegion TextureCache::RegionOf(const Entry& e) const {
  if (!e.page) return {e.own, {0, 0}, {1, 1}};
  float w = float(options_.pageWidth), h = float(e.page->height);
  float x0 = float(e.slot.x + kPadding), y0 = float(e.slot.y + kPadding);
  return {e.page->texture, {x0 / w, y0 / h}, {(x0 + float(e.width)) / w, (y0 + float(e.height)) / h}};
}

bool TextureCache::Find(const std::shared_ptr<const Image>& image, TextureRegion& region) const {
  if (!image || image->width <= 0 || image->height <= 0) {
    region = {};
    return true;
  }
  auto it = entries_.find(image.get());
  // An entry of another picture at the same address (the old one was
  // released) is as good as none.
  if (it == entries_.end() || it->second.image.lock() != image) return false;
  region = RegionOf(it->second);
  return true;
}

TextureRegion TextureCache::Get(const std::shared_ptr<const Image>& image) {
  TextureRegion region;
  if (Find(image, region)) return region;
  Prepare({image});
  Find(image, region);
  return region;
}

void TextureCache::Prepare(const std::vector<std::shared_ptr<const Image>>& images) {
  group_.clear();
  for (const auto& image : images) {
    TextureRegion region;
    if (Find(image, region)) continue;
    if (auto it = entries_.find(image.get()); it != entries_.end()) {
      Release(it->second);  // an old picture's address reused
      entries_.erase(it);
    }
    Entry& e = entries_[image.get()];
    e.image = image;
    e.width = image->width;
    e.height = image->height;
    bool small = std::int64_t(e.width) * e.height <= options_.maxPictureTexels &&
                 e.width + 2 * kPadding <= options_.pageWidth &&
                 e.height + 2 * kPadding <= options_.pageMaxHeight;
    if (options_.enabled && small && !pagesFail_)
      group_.push_back({image, {}});
    else
      e.own = renderer_.CreateTexture(e.width, e.height, image->rgba.data(), true);
  }
  if (group_.empty()) return;
  // Tallest first packs shelves tightly.
  std::sort(group_.begin(), group_.end(), [](const NewPicture& a, const NewPicture& b) {
    if (a.image->height != b.image->height) return a.image->height > b.image->height;
    return a.image->width > b.image->width;
  });
  if (!PlaceTogether(group_)) {
    // Not on one page: each where it fits, and what fits nowhere alone.
    std::vector<NewPicture> one(1);
    for (NewPicture& n : group_) {
      one[0] = {n.image, {}};
      if (!PlaceTogether(one))
        entries_[n.image.get()].own =
            renderer_.CreateTexture(n.image->width, n.image->height, n.image->rgba.data(), true);
    }
  }
  group_.clear();
}

bool TextureCache::AllocateAll(Page& page, std::vector<NewPicture>& group, int limit) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    const Image& image = *group[i].image;
    auto slot = page.packer.Allocate(image.width + 2 * kPadding, image.height + 2 * kPadding, limit);
    if (!slot) {
      for (std::size_t j = 0; j < i; ++j) page.packer.Release(group[j].slot);
      return false;
    }
    group[i].slot = *slot;
  }
  return true;
}

bool TextureCache::PlaceTogether(std::vector<NewPicture>& group) {
  auto bottom = [&] {
    int b = 0;
    for (const NewPicture& n : group) b = std::max(b, n.slot.y + n.slot.h);
    return b;
  };
  // A page that has room as it is, before one that has to grow, before a new one.
  Page* page = nullptr;
  for (auto& p : pages_)
    if (AllocateAll(*p, group, p->height)) {
      page = p.get();
      break;
    }
  if (!page)
    for (auto& p : pages_)
      if (AllocateAll(*p, group, options_.pageMaxHeight)) {
        if (Grow(*p, bottom())) {
          page = p.get();
          break;
        }
        for (const NewPicture& n : group) p->packer.Release(n.slot);
      }
  if (!page) {
    auto fresh =
        std::make_unique<Page>(Page{0, 0, 0, ShelfPacker(options_.pageWidth, options_.pageMaxHeight)});
    if (pagesFail_ || !AllocateAll(*fresh, group, options_.pageMaxHeight)) return false;
    if (!Grow(*fresh, std::max(options_.pageMinHeight, bottom()))) {
      pagesFail_ = true;  // the renderer makes no page; every picture gets its own texture
      return false;
    }
    page = fresh.get();
    pages_.push_back(std::move(fresh));
  }
  for (const NewPicture& n : group) {
    Entry& e = entries_[n.image.get()];
    if (!Upload(*page, n.slot, *n.image)) {
      page->packer.Release(n.slot);
      e.own = renderer_.CreateTexture(e.width, e.height, n.image->rgba.data(), true);
      continue;
    }
    ++page->pictures;
    e.page = page;
    e.slot = n.slot;
  }
  if (!page->pictures) {  // every upload failed
    renderer_.DestroyTexture(page->texture);
    pages_.erase(std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == page; }));
  }
  return true;
}

bool TextureCache::Grow(Page& page, int height) {
  if (height <= page.height) return true;
  int h = NextHeight(page.height ? page.height : options_.pageMinHeight, height, options_.pageMaxHeight);
  Blank blank(std::size_t(options_.pageWidth) * std::size_t(h) * 4);
  if (!blank.data) return false;
  TextureId grown = renderer_.CreateTexture(options_.pageWidth, h, blank.data, true);
  if (!grown) return false;
  Page bigger{grown, h, 0, ShelfPacker(0, 0)};
  // The pictures already there keep their places; the renderer has no copy
  // between textures, so they are uploaded again from the pictures.
  for (auto& [k, e] : entries_)
    if (e.page == &page)
      if (auto image = e.image.lock()) Upload(bigger, e.slot, *image);
  if (page.texture) renderer_.DestroyTexture(page.texture);
  page.texture = grown;
  page.height = h;
  return true;
}

bool TextureCache::Upload(const Page& page, const PackedRect& slot, const Image& image) {
  // The picture, each edge texel repeated once outward (the corners too),
  // inside a transparent border.
  const int w = image.width, h = image.height, fw = slot.w, fh = slot.h;
  framed_.assign(std::size_t(fw) * std::size_t(fh) * 4, 0);
  const int rim = kPadding - 1;
  for (int y = rim; y < fh - rim; ++y) {
    int sy = std::clamp(y - kPadding, 0, h - 1);
    const std::uint8_t* src = &image.rgba[std::size_t(sy) * std::size_t(w) * 4];
    std::uint8_t* dst = &framed_[(std::size_t(y) * std::size_t(fw) + std::size_t(rim)) * 4];
    std::memcpy(dst, src, 4);
    std::memcpy(dst + 4, src, std::size_t(w) * 4);
    std::memcpy(dst + (std::size_t(w) + 1) * 4, src + (std::size_t(w) - 1) * 4, 4);
  }
  bool ok = renderer_.UpdateTexture(page.texture, slot.x, slot.y, fw, fh, framed_.data());
  if (framed_.capacity() > (std::size_t(1) << 20)) {
    framed_.clear();
    framed_.shrink_to_fit();  // pictures load rarely; keep no large buffer around
  }
  return ok;
}

void TextureCache::Release(Entry& e) {
  if (e.own) renderer_.DestroyTexture(e.own);
  if (!e.page) return;
  e.page->packer.Release(e.slot);
  if (--e.page->pictures > 0) return;
  renderer_.DestroyTexture(e.page->texture);
  auto gone = std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == e.page; });
  pages_.erase(gone);
  e.page = nullptr;
}

TextureId TextureCache::Atlas(const GlyphAtlas& atlas) {
  if (atlasId_ && atlasVersion_ == atlas.Version()) return atlasId_;
  const std::uint8_t* pixels = atlas.Pixels().data();
  // New glyphs in an atlas of the same size: the texture is written over in place.
  if (!atlasId_ || atlasWidth_ != atlas.Width() || atlasHeight_ != atlas.Height() ||
      !renderer_.UpdateTexture(atlasId_, 0, 0, atlas.Width(), atlas.Height(), pixels)) {
    if (atlasId_) renderer_.DestroyTexture(atlasId_);
    atlasId_ = renderer_.CreateTexture(atlas.Width(), atlas.Height(), pixels, true);
    atlasWidth_ = atlas.Width();
    atlasHeight_ = atlas.Height();
  }
  atlasVersion_ = atlas.Version();
  return atlasId_;
}

void TextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.image.expired()) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t TextureCache::TextureBytes() const {
  std::size_t texels = std::size_t(atlasWidth_) * std::size_t(atlasHeight_);
  for (const auto& p : pages_) texels += std::size_t(options_.pageWidth) * std::size_t(p->height);
  for (const auto& [k, e] : entries_)
    if (e.own) texels += std::size_t(e.width) * std::size_t(e.height);
  return texels * 4;
}

}  // namespace eng
