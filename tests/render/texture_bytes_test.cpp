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

class GlTextureBytes : public test::OffscreenTest {};

TEST_F(GlTextureBytes, TheGlRendererCountsWhatTheCacheHolds) { CountsAsTheCacheHolds(*renderer_); }

}  // namespace
}  // namespace eng
