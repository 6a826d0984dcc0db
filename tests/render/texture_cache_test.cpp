// The texture cache's atlas pages on a renderer that keeps pixels in memory:
// where pictures land, what the page holds around them, and when pages and
// textures go away.
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/text/glyph_atlas.h"
#include "render/texture_store.h"

namespace eng {
namespace {

using test::TextureStore;
using Picture = std::shared_ptr<const Image>;

// Texels tell pictures and places apart; some are see-through, and the
// alpha-0 texels still carry colour, as decoded PNGs do.
Picture MakePicture(int w, int h, int seed) {
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->rgba.resize(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img->rgba[(std::size_t(y) * w + x) * 4];
      p[0] = std::uint8_t(seed);
      p[1] = std::uint8_t(x * 7 + y);
      p[2] = std::uint8_t(y * 5 + x * 3);
      p[3] = std::uint8_t((x + y + seed) % 5 == 0 ? 0 : 255 - (x * y) % 200);
    }
  return img;
}

// Small pages so that a few pictures fill, grow and split them.
AtlasOptions SmallPages() {
  AtlasOptions o;
  o.pageWidth = 512;
  o.pageMaxHeight = 512;
  o.pageHeightStep = 64;
  o.maxPictureTexels = 200 * 200;
  return o;
}

struct TexelRect {
  int x0, y0, x1, y1;
};

TexelRect TexelsOf(const TextureRegion& r, const TextureStore::Texture& t) {
  return {int(std::lround(r.uvMin.x * t.width)), int(std::lround(r.uvMin.y * t.height)),
          int(std::lround(r.uvMax.x * t.width)), int(std::lround(r.uvMax.y * t.height))};
}

// The picture's texels at its place, each edge texel once more just outside
// (so filtering at the edge reads the edge), then a transparent ring.
::testing::AssertionResult HoldsFramedPicture(const TextureStore& store, const TextureRegion& region,
                                              const Image& img) {
  const TextureStore::Texture* t = store.Find(region.texture);
  if (!t) return ::testing::AssertionFailure() << "texture " << region.texture << " is gone";
  TexelRect r = TexelsOf(region, *t);
  if (r.x1 - r.x0 != img.width || r.y1 - r.y0 != img.height)
    return ::testing::AssertionFailure() << "the place is " << r.x1 - r.x0 << "x" << r.y1 - r.y0 << ", not "
                                         << img.width << "x" << img.height;
  const int pad = TextureCache::kPadding;
  if (r.x0 < pad || r.y0 < pad || r.x1 + pad > t->width || r.y1 + pad > t->height)
    return ::testing::AssertionFailure() << "the frame leaves the texture";
  for (int y = -pad; y < img.height + pad; ++y)
    for (int x = -pad; x < img.width + pad; ++x) {
      const std::uint8_t* got = t->At(r.x0 + x, r.y0 + y);
      bool gutter = x < -1 || y < -1 || x > img.width || y > img.height;
      std::uint8_t clear[4] = {0, 0, 0, 0};
      const std::uint8_t* want = gutter
                                     ? clear
                                     : &img.rgba[(std::size_t(std::clamp(y, 0, img.height - 1)) * img.width +
                                                  std::size_t(std::clamp(x, 0, img.width - 1))) *
                                                 4];
      if (std::memcmp(got, want, 4) != 0)
        return ::testing::AssertionFailure()
               << "texel (" << x << ", " << y << ") of the picture's frame is (" << int(got[0]) << ", "
               << int(got[1]) << ", " << int(got[2]) << ", " << int(got[3]) << "), not (" << int(want[0])
               << ", " << int(want[1]) << ", " << int(want[2]) << ", " << int(want[3]) << ")";
    }
  return ::testing::AssertionSuccess();
}

TEST(TextureCache, SmallPicturesSharePagesWithoutTouchingEachOther) {
  TextureStore store;
  TextureCache cache(store, SmallPages());
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> side(20, 150);
  std::vector<Picture> pictures;
  std::vector<TextureRegion> placedAt;
  // Some arrive one at a time, some as a frame's group.
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(MakePicture(side(rng), side(rng), i));
    placedAt.push_back(cache.Get(pictures.back()));
  }
  std::vector<Picture> group;
  for (int i = 12; i < 40; ++i) group.push_back(MakePicture(side(rng), side(rng), i));
  cache.Prepare(group);
  pictures.insert(pictures.end(), group.begin(), group.end());

  EXPECT_GE(cache.PageCount(), 2) << "the pictures should need more than one 512 x 512 page";
  std::set<TextureId> pages;
  std::vector<std::pair<TextureId, TexelRect>> frames;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    TextureRegion region;
    ASSERT_TRUE(cache.Find(p, region));
    if (i < placedAt.size()) {
      // Draw lists made earlier in a frame must stay right.
      EXPECT_EQ(region.texture, placedAt[i].texture) << "picture " << i << " moved while placing others";
      EXPECT_EQ(region.uvMin, placedAt[i].uvMin) << "picture " << i << " moved while placing others";
      EXPECT_EQ(region.uvMax, placedAt[i].uvMax) << "picture " << i << " moved while placing others";
    }
    const TextureStore::Texture* t = store.Find(region.texture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 512);
    EXPECT_LE(t->height, 512);
    EXPECT_EQ(t->height % 64, 0);
    // Placed pictures stay intact through every later placement.
    EXPECT_TRUE(HoldsFramedPicture(store, region, *p));
    TexelRect r = TexelsOf(region, *t);
    frames.push_back({region.texture, {r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1}});
    pages.insert(region.texture);
  }
  EXPECT_EQ(int(pages.size()), cache.PageCount());
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      const auto& [ta, a] = frames[i];
      const auto& [tb, b] = frames[j];
      bool overlap = ta == tb && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      EXPECT_FALSE(overlap) << "pictures " << i << " and " << j;
    }
  EXPECT_EQ(store.LiveTextures(), pages.size());
}

TEST(TextureCache, LargePicturesKeepTheirOwnTexture) {
  struct Case {
    const char* name;
    int w, h;
    bool onPage;
  };
  const Case cases[] = {
      {"at the texel limit", 200, 200, true},
      {"over the texel limit", 201, 200, false},
      {"as wide as a page takes with its frame", 508, 4, true},
      {"wider than a page takes with its frame", 509, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextureStore store;
    TextureCache cache(store, SmallPages());
    Picture p = MakePicture(c.w, c.h, 1);
    TextureRegion region = cache.Get(p);
    const TextureStore::Texture* t = store.Find(region.texture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.PageCount(), c.onPage ? 1 : 0);
    if (c.onPage) {
      EXPECT_TRUE(HoldsFramedPicture(store, region, *p));
    } else {
      EXPECT_EQ(region.uvMin, (Vec2{0, 0}));
      EXPECT_EQ(region.uvMax, (Vec2{1, 1}));
      EXPECT_EQ(t->width, c.w);
      EXPECT_EQ(t->rgba, p->rgba);
    }
  }
}

// Pictures of 160 x 160 take 164 x 164 with their frames: three to a shelf
// of a 512 wide page.
std::vector<Picture> Squares(int count, int seed) {
  std::vector<Picture> out;
  for (int i = 0; i < count; ++i) out.push_back(MakePicture(160, 160, seed + i));
  return out;
}

TEST(TextureCache, ReleasedPicturesFreeTheirPlacesAndThenTheirPage) {
  TextureStore store;
  TextureCache cache(store, SmallPages());
  // Two groups too large to share a page, and one own texture.
  std::vector<Picture> first = Squares(6, 0), second = Squares(6, 10);
  Picture background = MakePicture(300, 300, 20);
  cache.Prepare(first);
  cache.Prepare(second);
  cache.Get(background);
  ASSERT_EQ(cache.PageCount(), 2);
  ASSERT_EQ(store.LiveTextures(), 3u);
  std::size_t bytes = cache.TextureBytes();
  cache.Collect();
  EXPECT_EQ(cache.PageCount(), 2) << "pictures still held keep their places";

  first.erase(first.begin());
  background.reset();
  cache.Collect();
  EXPECT_EQ(cache.PageCount(), 2);
  EXPECT_EQ(store.LiveTextures(), 2u);
  EXPECT_EQ(cache.TextureBytes(), bytes - 300 * 300 * 4);

  // A freed place takes a new picture before any new page is made.
  Picture again = MakePicture(160, 160, 30);
  TextureRegion region = cache.Get(again);
  EXPECT_EQ(cache.PageCount(), 2);
  EXPECT_EQ(region.texture, cache.Get(first[0]).texture);
  EXPECT_TRUE(HoldsFramedPicture(store, region, *again));

  first.clear();
  again.reset();
  cache.Collect();
  EXPECT_EQ(cache.PageCount(), 1);
  second.clear();
  cache.Collect();
  EXPECT_EQ(cache.PageCount(), 0);
  EXPECT_EQ(store.LiveTextures(), 0u);
  EXPECT_EQ(cache.TextureBytes(), 0u);
}

TEST(TextureCache, MostlyEmptyPagesArePackedAgainOntoASmallerOne) {
  TextureStore store;
  TextureCache cache(store, SmallPages());
  std::vector<Picture> first = Squares(6, 0), second = Squares(6, 10);
  cache.Prepare(first);
  cache.Prepare(second);
  ASSERT_EQ(cache.PageCount(), 2);
  std::size_t bytes = cache.TextureBytes();
  // What a hidden scene leaves behind: a few pictures the shown one shares.
  first.resize(2);
  second.resize(1);
  cache.Collect();
  EXPECT_EQ(cache.PageCount(), 1);
  EXPECT_EQ(store.LiveTextures(), 1u) << "the old pages are destroyed";
  EXPECT_LT(cache.TextureBytes(), bytes / 2);
  std::set<TextureId> used;
  for (const Picture& p : {first[0], first[1], second[0]}) {
    TextureRegion region = cache.Get(p);
    used.insert(region.texture);
    EXPECT_TRUE(HoldsFramedPicture(store, region, *p));
  }
  EXPECT_EQ(used.size(), 1u);
  // A page that packing again would not make much smaller stays as it is.
  TextureRegion before = cache.Get(second[0]);
  cache.Collect();
  EXPECT_EQ(cache.Get(second[0]).uvMin, before.uvMin);
  EXPECT_EQ(cache.Get(second[0]).texture, before.texture);
}

TEST(TextureCache, AFramesNewPicturesGoTogetherOnOnePage) {
  TextureStore store;
  TextureCache cache(store, SmallPages());
  // A page full of pictures with a few released: room for some of the next
  // group, not for all of it.
  std::vector<Picture> old;
  for (int i = 0; i < 36; ++i) old.push_back(MakePicture(80, 80, i));
  cache.Prepare(old);
  ASSERT_EQ(cache.PageCount(), 1);
  for (std::size_t i = 0; i < old.size(); i += 9) old[i].reset();
  cache.Collect();

  std::vector<Picture> group;
  for (int i = 0; i < 8; ++i) group.push_back(MakePicture(80, 80, 40 + i));
  cache.Prepare(group);
  std::set<TextureId> used;
  for (const Picture& p : group) used.insert(cache.Get(p).texture);
  EXPECT_EQ(used.size(), 1u);
  EXPECT_EQ(cache.PageCount(), 2);
}

// Loading ahead brings a scene's pictures a slice a frame: those bound for
// pages wait and then go onto one page together, as one frame's would; a
// backdrop gets its own texture at once.
TEST(TextureCache, DeferredPicturesWaitToGoTogetherOnOnePage) {
  TextureStore store;
  TextureCache cache(store, SmallPages());
  std::vector<Picture> slices;
  for (int slice = 0; slice < 3; ++slice) {
    std::vector<Picture> some;
    for (int i = 0; i < 4; ++i) some.push_back(MakePicture(100, 60, slice * 10 + i));
    cache.Defer(some);
    slices.insert(slices.end(), some.begin(), some.end());
  }
  Picture backdrop = MakePicture(300, 300, 99);  // more texels than a page takes
  cache.Defer({backdrop, slices[0]});
  TextureRegion region;
  ASSERT_TRUE(cache.Find(backdrop, region));
  EXPECT_NE(region.texture, 0u);
  EXPECT_EQ(cache.PageCount(), 0);
  for (const Picture& p : slices) EXPECT_FALSE(cache.Find(p, region)) << "placed before the group is";

  // The next frame's new pictures (here one more) take the waiting ones along.
  Picture drawn = MakePicture(40, 40, 50);
  cache.Prepare({drawn});
  slices.push_back(drawn);
  std::set<TextureId> used;
  for (const Picture& p : slices) {
    ASSERT_TRUE(cache.Find(p, region));
    used.insert(region.texture);
    EXPECT_TRUE(HoldsFramedPicture(store, region, *p));
  }
  EXPECT_EQ(used.size(), 1u);
  EXPECT_EQ(cache.PageCount(), 1);
}

TEST(TextureCache, APictureAtAReleasedPicturesAddressIsANewPicture) {
  TextureStore store;
  TextureCache cache(store, SmallPages());
  // Two owners of pictures that live at one address, one after the other,
  // as the allocator may hand out a released picture's memory again.
  auto storage = std::make_shared<Image>(*MakePicture(10, 10, 1));
  Picture before(std::make_shared<int>(0), storage.get());
  TextureRegion was = cache.Get(before);
  before.reset();
  *storage = *MakePicture(20, 30, 2);
  Picture after(std::make_shared<int>(0), storage.get());
  TextureRegion region;
  EXPECT_FALSE(cache.Find(after, region));
  region = cache.Get(after);
  EXPECT_TRUE(HoldsFramedPicture(store, region, *after));
  EXPECT_NE(region.uvMax, was.uvMax);
}

TEST(TextureCache, WithoutPagesFromTheRendererPicturesGetTheirOwnTextures) {
  TextureStore store(256);  // refuses the default 2048 wide pages
  TextureCache cache(store);
  std::vector<Picture> pictures = {MakePicture(30, 40, 1), MakePicture(50, 20, 2)};
  cache.Prepare(pictures);
  for (const Picture& p : pictures) {
    TextureRegion region = cache.Get(p);
    const TextureStore::Texture* t = store.Find(region.texture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rgba, p->rgba);
    EXPECT_EQ(region.uvMax, (Vec2{1, 1}));
  }
  EXPECT_EQ(cache.PageCount(), 0);
}

TEST(TextureCache, NewGlyphsRewriteTheFontTextureInPlace) {
  TextureStore store;
  TextureCache cache(store);
  GlyphAtlas atlas(64, 256);
  TextureId id = cache.Atlas(atlas);
  AtlasRect rect;
  ASSERT_TRUE(atlas.Allocate(4, 4, rect));
  std::vector<std::uint8_t> coverage(16, 200);
  atlas.Write(rect, coverage.data(), 4);
  EXPECT_EQ(cache.Atlas(atlas), id);
  const TextureStore::Texture* font = store.Find(id);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->At(rect.x, rect.y)[3], 200);
  // A larger atlas is a new texture.
  while (atlas.Width() == 64) ASSERT_TRUE(atlas.Allocate(30, 30, rect));
  TextureId grown = cache.Atlas(atlas);
  EXPECT_NE(grown, id);
  EXPECT_EQ(store.Find(id), nullptr);
  font = store.Find(grown);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->width, atlas.Width());
}

}  // namespace
}  // namespace eng
