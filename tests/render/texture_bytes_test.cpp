// Texture memory as the renderers count it: the null renderer (headless runs
// and the memory tests) and the OpenGL ES renderer must both report what the
// texture cache holds, through pages, own textures, the font atlas, releases
// and repacking.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/text/glyph_atlas.h"
#include "render/offscreen_fixture.h"

namespace eng {
namespace {

using Picture = std::shared_ptr<const Image>;

Picture Plain(int w, int h) {
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->rgba.assign(std::size_t(w) * h * 4, 200);
  return img;
}

// A run of the cache over renderer r; after every step the renderer's own
// count of live texture bytes is what the cache says it holds.
void CountsAsTheCacheHolds(Renderer& r) {
  const std::size_t before = r.LastStats().textureBytes;
  {
    AtlasOptions o;
    o.pageWidth = 512;
    o.pageMaxHeight = 512;
    o.pageHeightStep = 64;
    o.maxPictureTexels = 200 * 200;
    TextureCache cache(r, o);
    auto holds = [&](const char* step) {
      EXPECT_EQ(r.LastStats().textureBytes - before, cache.TextureBytes()) << step;
    };
    std::vector<Picture> small;
    for (int i = 0; i < 10; ++i) small.push_back(Plain(150, 150));
    Picture backdrop = Plain(420, 240);
    cache.Prepare(small);
    cache.Get(backdrop);
    holds("pages and an own texture");
    EXPECT_GE(cache.PageCount(), 2);

    GlyphAtlas atlas(256, 1024);
    cache.Atlas(atlas);
    holds("with the font atlas");

    backdrop.reset();
    cache.Collect();
    holds("the own texture released");

    small.resize(2);
    cache.Collect();
    holds("pages packed again");
    small.clear();
    cache.Collect();
    holds("every picture released");
  }
  EXPECT_EQ(r.LastStats().textureBytes, before) << "the cache's textures are all destroyed with it";
}

TEST(TextureBytes, TheNullRendererCountsWhatTheCacheHolds) {
  std::unique_ptr<Renderer> r = MakeNullRenderer();
  EXPECT_EQ(r->LastStats().textureBytes, 0u);
  CountsAsTheCacheHolds(*r);
}

// The application's cache lets a backdrop's pixels go once its texture holds
// them; pictures on pages keep theirs for packing again, and a cache that
// did not upload a picture whose pixels are gone draws it as none.
TEST(TextureBytes, AnOwnTexturesPictureLetsGoOfItsPixels) {
  std::unique_ptr<Renderer> r = MakeNullRenderer();
  AtlasOptions o;
  o.releaseOwnPixels = true;
  TextureCache cache(*r, o);
  Picture backdrop = Plain(1680, 960), sprite = Plain(100, 80);
  TextureRegion own = cache.Get(backdrop);
  TextureRegion onPage = cache.Get(sprite);
  EXPECT_NE(own.texture, 0u);
  EXPECT_FALSE(backdrop->HasPixels());
  EXPECT_EQ(backdrop->width, 1680);
  EXPECT_TRUE(sprite->HasPixels());
  EXPECT_EQ(cache.Get(backdrop).texture, own.texture) << "drawn again from its texture";
  EXPECT_EQ(r->LastStats().textureBytes, cache.TextureBytes());

  TextureCache other(*r);
  EXPECT_EQ(other.Get(backdrop).texture, 0u);
  EXPECT_NE(other.Get(sprite).texture, onPage.texture);
}

class GlTextureBytes : public test::OffscreenTest {};

TEST_F(GlTextureBytes, TheGlRendererCountsWhatTheCacheHolds) { CountsAsTheCacheHolds(*renderer_); }

}  // namespace
}  // namespace eng
