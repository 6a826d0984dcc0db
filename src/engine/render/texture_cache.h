// Uploads pictures to the renderer once and frees their textures when the
// pictures are released, plus the font atlas, re-uploaded when it changes.
//
// Pictures up to about a megatexel share atlas pages, so that the sprites of
// a scene (a bear's parts, a room's furniture) come from a few textures and
// draw in a few calls; larger pictures (backgrounds) keep a texture of their
// own. Each picture on a page is framed by a copy of its edge texels and then
// a transparent gutter, so linear filtering reads at its edge exactly what a
// clamped texture of its own gives, never a neighbour.
//
// While a frame is being built, pictures only ever get placed, never moved:
// draw lists already made for the frame keep pointing at the right texels.
// A new page is as high as its first pictures need, so the pictures of a
// scene shown together mostly share a page of their own, which goes away
// with them when the scene is hidden. Between frames (Collect) the pictures
// of pages left mostly empty are packed again onto one smaller page.
//
// A picture whose pixels another cache has released (its texture is that
// cache's) cannot be uploaded here: it draws as no picture.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/image.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/shelf_packer.h"

namespace eng {

class GlyphAtlas;

// Where a picture lies in a texture: the rectangle of texture coordinates
// (origin at the texture's top left) that shows the whole picture.
struct TextureRegion {
  TextureId texture = 0;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  // A coordinate on the picture (0..1 across it) to one on the texture.
  Vec2 Map(Vec2 uv) const {
    return {uvMin.x + uv.x * (uvMax.x - uvMin.x), uvMin.y + uv.y * (uvMax.y - uvMin.y)};
  }
};

struct AtlasOptions {
  bool enabled = true;
  int pageWidth = 2048;  // pages never exceed the largest texture phones are trusted with
  int pageMaxHeight = 2048;
  int pageHeightStep = 128;  // page heights are multiples of this
  // Pictures with more texels (backgrounds), or too large for a page with
  // their frame, keep their own texture.
  int maxPictureTexels = 1024 * 1024;
  // A picture with a texture of its own lets go of its pixels once uploaded
  // (ReleasePixels): the texture is then its only copy, so a backdrop costs
  // its memory once. Pictures on pages keep theirs, to be packed again. For
  // the one cache that draws the application's pictures.
  bool releaseOwnPixels = false;
};

class TextureCache {
 public:
  explicit TextureCache(Renderer& r, const AtlasOptions& options = {}) : renderer_(r), options_(options) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Where the picture is, placing it first when it is new.
  TextureRegion Get(const std::shared_ptr<const Image>& image);
  // Where the picture is when it is placed already (or is none); false for a
  // new picture.
  bool Find(const std::shared_ptr<const Image>& image, TextureRegion& region) const;
  // Places the new pictures among these together, on one page when they fit
  // on one: the pictures a frame meets first (a scene just shown, a bear that
  // came in) are mostly drawn together, so they then draw from one texture.
  // The pictures deferred so far join the group.
  void Prepare(const std::vector<std::shared_ptr<const Image>>& images);
  // Pictures loaded ahead of their first drawing, often over a few frames:
  // those that get a texture of their own get it now; those bound for a page
  // wait to be placed with the next group (Prepare), so that the pictures
  // loaded for one scene go together.
  void Defer(const std::vector<std::shared_ptr<const Image>>& images);
  TextureId Atlas(const GlyphAtlas& atlas);
  // Between frames: frees the places and textures of pictures that nobody
  // holds any more, and packs the pictures of pages left mostly empty again.
  void Collect();

  // Whether a texture is a picture of its own (a backdrop) whose every texel
  // is opaque: a quad of it at full colour alpha hides whatever lies beneath.
  bool Opaque(TextureId texture) const { return opaqueOwn_.count(texture) != 0; }

  int PageCount() const { return int(pages_.size()); }
  // Bytes of all textures the cache holds (4 a texel): pages, own textures
  // and the font atlas.
  std::size_t TextureBytes() const;

  // Texels around a picture on a page: one of its edge repeated, then one
  // transparent.
  static constexpr int kPadding = 2;

 private:
  struct Page {
    TextureId texture = 0;
    int height = 0;  // of the texture; the packer spans the page's largest height
    int pictures = 0;
    long usedTexels = 0;  // of the pictures' places, frames included
    ShelfPacker packer;
  };
  struct Entry {
    std::weak_ptr<const Image> image;
    TextureId own = 0;     // a texture of its own, or
    Page* page = nullptr;  // a place on a page
    PackedRect slot;       // with the frame
    int width = 0, height = 0;
  };
  struct NewPicture {
    std::shared_ptr<const Image> image;
    PackedRect slot;
  };
  TextureRegion RegionOf(const Entry& e) const;
  // Whether the picture goes on a page rather than a texture of its own.
  bool ForPage(const Image& image) const;
  // A new picture into group_, or its own texture.
  void Admit(const std::shared_ptr<const Image>& image);
  void PlaceGroup(std::vector<NewPicture>& group);
  bool AllocateAll(ShelfPacker& packer, std::vector<NewPicture>& group, int limit);
  // A page for pictures placed in packer, as high as they need; null when
  // the renderer makes no texture of that size.
  Page* NewPage(ShelfPacker packer);
  void Commit(Page& page, const std::vector<NewPicture>& placed);
  void Consolidate();
  bool Upload(TextureId texture, const PackedRect& slot, const Image& image);
  void OwnTexture(Entry& e, const Image& image);
  void Release(Entry& e);
  void DropPage(Page* page);

  Renderer& renderer_;
  AtlasOptions options_;
  std::unordered_map<const Image*, Entry> entries_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_set<TextureId> opaqueOwn_;  // own textures with no see-through texel
  std::vector<NewPicture> group_;
  std::vector<std::shared_ptr<const Image>> deferred_;
  std::unique_ptr<std::uint8_t[]> framed_;  // a picture with its frame, for one upload
  std::size_t framedSize_ = 0;
  bool pagesFail_ = false;    // the renderer refused a page: pictures get their own textures
  bool consolidated_ = true;  // nothing left to gain by packing pages again until they change
  TextureId atlasId_ = 0;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::uint32_t atlasVersion_ = 0;
};

}  // namespace eng
