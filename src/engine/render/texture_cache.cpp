/*
 * Gives a picture a place in a texture when it is first needed and takes the place back once the
 * picture has expired. Entries are keyed by image address and hold either a texture of their own
 * or a slot on a shared page. New pictures pass through Admit into group_, PlaceGroup finds them
 * slots, and Commit uploads them and records the place. Collect releases expired entries before it
 * repacks sparse pages, which changes regions, so a region fetched before Collect must be fetched
 * again afterwards.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/text/glyph_atlas.h"

namespace eng {
namespace {

long Texels(const PackedRect& r) { return long(r.w) * r.h; }

// Checks the alpha bytes, the fourth of each texel. A pixel buffer shorter than the size calls for
// counts as not opaque, so this must run while the pixels are still held.
bool AllOpaque(const Image& image) {
  const std::size_t n = std::size_t(image.width) * std::size_t(image.height) * 4;
  if (image.rgba.size() < n) return false;
  for (std::size_t i = 3; i < n; i += 4)
    if (image.rgba[i] != 255) return false;
  return true;
}

}  // namespace

// Pictures on pages need no step of their own, since their texels go with the page's texture. The
// renderer must outlive the cache.
TextureCache::~TextureCache() {
  for (auto& [k, e] : entries_)
    if (e.own) renderer_.DestroyTexture(e.own);
  for (auto& p : pages_) renderer_.DestroyTexture(p->texture);
  if (atlasId_) renderer_.DestroyTexture(atlasId_);
}

// Divides by the height of the page's texture, not the height its packer spans. A 100 x 50 picture
// with its slot at (0, 0) of a 2048 x 128 page gives (2/2048, 2/128) to (102/2048, 52/128), which
// leaves the frame out.
TextureRegion TextureCache::RegionOf(const Entry& e) const {
  if (!e.page) return {e.own, {0, 0}, {1, 1}};
  float w = float(options_.pageWidth), h = float(e.page->height);
  float x0 = float(e.slot.x + kPadding), y0 = float(e.slot.y + kPadding);
  return {e.page->texture, {x0 / w, y0 / h}, {(x0 + float(e.width)) / w, (y0 + float(e.height)) / h}};
}

bool TextureCache::Find(const std::shared_ptr<const Image>& image, TextureRegion& region) const {
  // A null or sizeless picture counts as found, with texture 0, so callers don't try to place it.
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
  // When the picture could not be admitted, this fails too and leaves the region at its default,
  // texture 0.
  Find(image, region);
  return region;
}

// The product is taken in 64 bits so that large sides cannot overflow. With the default options a
// 1024 x 1024 picture still passes, and no side may exceed 2044. Once pagesFail_ is set, the
// answer stays false.
bool TextureCache::ForPage(const Image& image) const {
  return options_.enabled && !pagesFail_ &&
         std::int64_t(image.width) * image.height <= options_.maxPictureTexels &&
         image.width + 2 * kPadding <= options_.pageWidth &&
         image.height + 2 * kPadding <= options_.pageMaxHeight;
}

// The list holds shared pointers, so a deferred picture stays alive until the next Prepare even if
// its loader lets go of it.
void TextureCache::Defer(const std::vector<std::shared_ptr<const Image>>& images) {
  for (const auto& image : images) {
    TextureRegion region;
    if (Find(image, region) || !image->HasPixels()) continue;
    if (!ForPage(*image))
      Admit(image);  // a texture of its own goes at once
    else if (std::find(deferred_.begin(), deferred_.end(), image) == deferred_.end())
      deferred_.push_back(image);
  }
}

void TextureCache::Admit(const std::shared_ptr<const Image>& image) {
  TextureRegion region;
  if (Find(image, region) || !image->HasPixels()) return;
  if (auto it = entries_.find(image.get()); it != entries_.end()) {
    Release(it->second);  // an old picture's address reused
    entries_.erase(it);
  }
  // The entry exists before it has a place, so a picture listed twice in one batch is found the
  // second time and joins the group once. Until it is placed, its region has texture 0.
  Entry& e = entries_[image.get()];
  e.image = image;
  e.width = image->width;
  e.height = image->height;
  if (ForPage(*image))
    group_.push_back({image, {}});
  else
    OwnTexture(e, *image);
}

void TextureCache::Prepare(const std::vector<std::shared_ptr<const Image>>& images) {
  group_.clear();
  for (const auto& image : deferred_) Admit(image);
  deferred_.clear();
  for (const auto& image : images) Admit(image);
  if (group_.empty()) return;
  // Tallest first packs shelves tightly.
  std::sort(group_.begin(), group_.end(), [](const NewPicture& a, const NewPicture& b) {
    if (a.image->height != b.image->height) return a.image->height > b.image->height;
    return a.image->width > b.image->width;
  });
  PlaceGroup(group_);
  group_.clear();
}

// All or nothing: when one picture does not fit, the slots taken before it are given back, leaving
// the packer free for other groups.
bool TextureCache::AllocateAll(ShelfPacker& packer, std::vector<NewPicture>& group, int limit) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    const Image& image = *group[i].image;
    auto slot = packer.Allocate(image.width + 2 * kPadding, image.height + 2 * kPadding, limit);
    if (!slot) {
      for (std::size_t j = 0; j < i; ++j) packer.Release(group[j].slot);
      return false;
    }
    group[i].slot = *slot;
  }
  return true;
}

void TextureCache::PlaceGroup(std::vector<NewPicture>& group) {
  // All on a page that has room for them as it is...
  for (auto& p : pages_)
    if (AllocateAll(p->packer, group, p->height)) {
      Commit(*p, group);
      return;
    }
  // ...or on new pages, each taking as many of the rest as it can.
  std::vector<NewPicture> rest = std::move(group), part, left;
  while (!rest.empty()) {
    ShelfPacker packer(options_.pageWidth, options_.pageMaxHeight);
    part.clear();
    left.clear();
    for (NewPicture& n : rest) {
      auto slot = packer.Allocate(n.image->width + 2 * kPadding, n.image->height + 2 * kPadding,
                                  options_.pageMaxHeight);
      if (slot) n.slot = *slot;
      (slot ? part : left).push_back(n);
    }
    // The pictures in part are copies, so rest still lists the whole remainder, and none is lost
    // if the page cannot be made.
    Page* page = part.empty() ? nullptr : NewPage(std::move(packer));
    if (!page) {
      pagesFail_ = true;  // the renderer makes no pages: every picture gets its own texture
      for (const NewPicture& n : rest) OwnTexture(entries_[n.image.get()], *n.image);
      return;
    }
    Commit(*page, part);
    rest.swap(left);
  }
}

TextureCache::Page* TextureCache::NewPage(ShelfPacker packer) {
  const int step = std::max(1, options_.pageHeightStep);
  // Rounds up to a whole step: 130 used rows with a step of 128 give (130 + 127) / 128 = 2 steps,
  // so 256 rows, capped at the largest page height.
  int h = std::clamp((packer.UsedHeight() + step - 1) / step * step, step, options_.pageMaxHeight);
  TextureId texture = renderer_.CreateClearTexture(options_.pageWidth, h, true);
  if (!texture) return nullptr;
  pages_.push_back(std::make_unique<Page>(Page{texture, h, 0, 0, std::move(packer)}));
  return pages_.back().get();
}

void TextureCache::Commit(Page& page, const std::vector<NewPicture>& placed) {
  for (const NewPicture& n : placed) {
    Entry& e = entries_[n.image.get()];
    // A failed upload gives the slot back and falls back to a texture of its own. If no picture
    // ends up on the page, it is dropped at the end, and the caller's reference is then dead.
    if (!Upload(page.texture, n.slot, *n.image)) {
      page.packer.Release(n.slot);
      OwnTexture(e, *n.image);
      continue;
    }
    e.page = &page;
    e.slot = n.slot;
    ++page.pictures;
    page.usedTexels += Texels(n.slot);
  }
  consolidated_ = false;
  if (!page.pictures) DropPage(&page);
}

bool TextureCache::Upload(TextureId texture, const PackedRect& slot, const Image& image) {
  // The picture, each edge texel repeated once outward (the corners too),
  // inside a transparent border; only the border is cleared, the rest is
  // written over.
  const int w = image.width, h = image.height, fw = slot.w, fh = slot.h;
  const std::size_t row = std::size_t(fw) * 4, bytes = row * std::size_t(fh);
  if (framedSize_ < bytes) {
    framed_.reset(new std::uint8_t[bytes]);  // not cleared: written over below
    framedSize_ = bytes;
  }
  std::uint8_t* framed = framed_.get();
  const int rim = kPadding - 1;
  const std::size_t left = std::size_t(rim) * 4, inside = (std::size_t(w) + 2) * 4;
  const std::size_t right = row > left + inside ? row - left - inside : 0;
  std::memset(framed, 0, std::size_t(rim) * row);
  std::memset(framed + std::size_t(fh - rim) * row, 0, std::size_t(rim) * row);
  // Clamping the source row repeats the top and bottom edges. A picture 2 rows high has a slot of
  // 6: rows 1 to 4 read source rows 0, 0, 1, 1, while rows 0 and 5 were cleared above.
  for (int y = rim; y < fh - rim; ++y) {
    int sy = std::clamp(y - kPadding, 0, h - 1);
    const std::uint8_t* src = &image.rgba[std::size_t(sy) * std::size_t(w) * 4];
    std::uint8_t* line = framed + std::size_t(y) * row;
    std::uint8_t* dst = line + left;
    std::memset(line, 0, left);
    std::memcpy(dst, src, 4);
    std::memcpy(dst + 4, src, std::size_t(w) * 4);
    std::memcpy(dst + (std::size_t(w) + 1) * 4, src + (std::size_t(w) - 1) * 4, 4);
    std::memset(dst + inside, 0, right);
  }
  bool ok = renderer_.UpdateTexture(texture, slot.x, slot.y, fw, fh, framed);
  if (framedSize_ > (std::size_t(1) << 20)) {
    framed_.reset();  // pictures load rarely; keep no large buffer around
    framedSize_ = 0;
  }
  return ok;
}

void TextureCache::OwnTexture(Entry& e, const Image& image) {
  e.page = nullptr;
  // If this fails, own stays 0 and the entry remains, so the picture draws as none and is not
  // tried again while it lives.
  e.own = renderer_.CreateTexture(image.width, image.height, image.rgba.data(), true);
  // Opacity is read before the pixels are released, as it cannot be told afterwards.
  if (e.own && AllOpaque(image)) opaqueOwn_.insert(e.own);
  if (e.own && options_.releaseOwnPixels) ReleasePixels(image);
}

void TextureCache::Release(Entry& e) {
  if (e.own) {
    // Forgotten along with the texture, so that a later texture given the same id is not taken for
    // opaque.
    opaqueOwn_.erase(e.own);
    renderer_.DestroyTexture(e.own);
  }
  e.own = 0;
  Page* page = e.page;
  e.page = nullptr;
  if (!page) return;
  page->packer.Release(e.slot);
  page->usedTexels -= Texels(e.slot);
  consolidated_ = false;
  // DropPage frees the Page, so the packer and the counts are updated first and the page is not
  // touched after this.
  if (--page->pictures == 0) DropPage(page);
}

void TextureCache::DropPage(Page* page) {
  renderer_.DestroyTexture(page->texture);
  pages_.erase(std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == page; }));
}

void TextureCache::Consolidate() {
  if (consolidated_) return;
  // Set before the attempt, so a repacking that is not worthwhile is not tried again each frame.
  // Commit and Release clear it.
  consolidated_ = true;
  const long pageWidth = options_.pageWidth;
  std::vector<Page*> sparse;
  for (auto& p : pages_)
    if (p->usedTexels * 2 < pageWidth * p->height) sparse.push_back(p.get());
  if (sparse.empty()) return;
  std::sort(sparse.begin(), sparse.end(), [](Page* a, Page* b) { return a->usedTexels < b->usedTexels; });

  // As many of the sparse pages as the pictures of fit on one page, the
  // emptiest first.
  struct Moving {
    // Pointers into entries_ stay valid because nothing is added to or erased from the map here.
    Entry* entry;
    std::shared_ptr<const Image> image;
    PackedRect slot;
  };
  std::vector<Moving> moving, trial;
  std::vector<Page*> chosen;
  ShelfPacker packer(options_.pageWidth, options_.pageMaxHeight);
  for (Page* page : sparse) {
    trial = moving;
    for (auto& [k, e] : entries_)
      if (e.page == page) trial.push_back({&e, e.image.lock(), {}});
    std::sort(trial.begin(), trial.end(), [](const Moving& a, const Moving& b) {
      if (a.entry->height != b.entry->height) return a.entry->height > b.entry->height;
      return a.entry->width > b.entry->width;
    });
    // Each trial packs everything chosen so far plus this page from scratch, tallest first. Only a
    // complete fit replaces the previous result; otherwise the page is passed over and the next
    // one tried.
    ShelfPacker fresh(options_.pageWidth, options_.pageMaxHeight);
    bool fits = true;
    for (Moving& m : trial) {
      auto slot = fresh.Allocate(m.entry->width + 2 * kPadding, m.entry->height + 2 * kPadding,
                                 options_.pageMaxHeight);
      if (!slot || !m.image) {
        fits = false;
        break;
      }
      m.slot = *slot;
    }
    if (!fits) continue;
    moving.swap(trial);
    packer = std::move(fresh);
    chosen.push_back(page);
  }
  long before = 0;
  for (Page* p : chosen) before += pageWidth * p->height;
  const int step = std::max(1, options_.pageHeightStep);
  // Rounded as NewPage does. Pages totalling 512 rows are repacked if the new one has at most 384,
  // three quarters of that.
  long after = pageWidth * std::max(step, (packer.UsedHeight() + step - 1) / step * step);
  // Worth the uploads only when it gives back a good part of the memory.
  if (chosen.empty() || after * 4 > before * 3) return;

  Page* page = NewPage(std::move(packer));
  if (!page) return;
  // Uploads finish before any entry is switched over. If one fails, the new page is dropped and
  // the pictures remain where they were.
  for (const Moving& m : moving)
    if (!Upload(page->texture, m.slot, *m.image)) {
      DropPage(page);
      return;
    }
  for (const Moving& m : moving) {
    m.entry->page = page;
    m.entry->slot = m.slot;
    ++page->pictures;
    page->usedTexels += Texels(m.slot);
  }
  for (Page* p : chosen) DropPage(p);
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
      // Expired pictures give up their places first, so Consolidate sees the true use of each page
      // and finds live images to upload.
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  Consolidate();
}

// A page counts at its texture's full height, free space included. Pictures on pages have no
// texture of their own, so they are not counted twice.
std::size_t TextureCache::TextureBytes() const {
  std::size_t texels = std::size_t(atlasWidth_) * std::size_t(atlasHeight_);
  for (const auto& p : pages_) texels += std::size_t(options_.pageWidth) * std::size_t(p->height);
  for (const auto& [k, e] : entries_)
    if (e.own) texels += std::size_t(e.width) * std::size_t(e.height);
  return texels * 4;
}

}  // namespace eng
