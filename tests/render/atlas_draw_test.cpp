// Drawing from atlas pages: the draw builder moves sprite and particle
// coordinates into each picture's place, a sprite looks the same from a page
// as from a texture of its own, and a bear's parts draw in one call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_builder.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particles.h"
#include "render/offscreen_fixture.h"
#include "render/render_test_scene.h"
#include "render/texture_store.h"

namespace eng {
namespace {

using Picture = std::shared_ptr<const Image>;
using test::TextureStore;

Picture SolidPicture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->rgba.resize(std::size_t(w) * h * 4);
  for (std::size_t i = 0; i < img->rgba.size(); i += 4) {
    img->rgba[i] = r;
    img->rgba[i + 1] = g;
    img->rgba[i + 2] = b;
    img->rgba[i + 3] = a;
  }
  return img;
}

struct Scene {
  World world;
  Camera* camera = nullptr;
  Scene() {
    Node* n = world.CreateNode("camera");
    n->localPosition = {0, 0, -10};
    camera = n->Add<Camera>();
  }
  Sprite* AddSprite(const Picture& picture, int order = 0, Node* parent = nullptr) {
    Node* n = world.CreateNode("sprite", parent);
    Sprite* s = n->Add<Sprite>();
    s->picture = picture;
    s->order = order;
    return s;
  }
};

TEST(AtlasDraw, SpriteAndParticleCoordinatesLandInThePicturesPlace) {
  struct Case {
    const char* name;
    bool flipX, flipY;
    // The picture corner each quad corner shows (bottom left, bottom right,
    // top right, top left), 0..1 across the picture from its top left.
    Vec2 uv[4];
  };
  const Case cases[] = {
      {"plain", false, false, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"mirrored", true, false, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {"upside down", false, true, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"both", true, true, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextureStore store;
    TextureCache textures(store);
    Scene scene;
    // A picture placed earlier, so the new one is not at the page's corner.
    Picture earlier = SolidPicture(30, 20, 1, 2, 3), picture = SolidPicture(40, 24, 9, 9, 9);
    textures.Get(earlier);
    Sprite* s = scene.AddSprite(picture);
    s->flipX = c.flipX;
    s->flipY = c.flipY;
    DrawBuilder builder;
    DrawList first, again;
    builder.Build(scene.world, *scene.camera, {1, 1}, textures, first);  // places the picture
    builder.Build(scene.world, *scene.camera, {1, 1}, textures, again);  // finds it placed
    TextureRegion region;
    ASSERT_TRUE(textures.Find(picture, region));
    EXPECT_GT(region.uvMin.x + region.uvMin.y, 0) << "the picture should not sit at the page's corner";
    for (const DrawList* list : {&first, &again}) {
      ASSERT_EQ(list->quads.size(), 1u);
      const DrawQuad& q = list->quads[0];
      EXPECT_EQ(q.texture, region.texture);
      for (int k = 0; k < 4; ++k) {
        Vec2 want = region.Map(c.uv[k]);
        EXPECT_FLOAT_EQ(q.uv[k].x, want.x) << "corner " << k;
        EXPECT_FLOAT_EQ(q.uv[k].y, want.y) << "corner " << k;
      }
    }
  }

  // Particles: each quad shows the whole picture, upright.
  TextureStore store;
  TextureCache textures(store);
  Scene scene;
  textures.Get(SolidPicture(30, 20, 1, 2, 3));
  Picture drop = SolidPicture(8, 16, 200, 220, 255);
  Particles* p = scene.world.CreateNode("rain")->Add<Particles>();
  p->picture = drop;
  p->burst = 5;
  p->rate = 0;
  p->lifetime = {10, 10};
  scene.world.Frame(1.0 / 60);
  ASSERT_FALSE(p->Live().empty());
  DrawBuilder builder;
  DrawList list;
  builder.Build(scene.world, *scene.camera, {1, 1}, textures, list);
  TextureRegion region = textures.Get(drop);
  ASSERT_EQ(list.quads.size(), p->Live().size());
  const Vec2 corners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const DrawQuad& q : list.quads) {
    EXPECT_EQ(q.texture, region.texture);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(q.uv[k], region.Map(corners[k])) << "corner " << k;
  }
}

std::vector<Picture> BearParts() {
  std::vector<Picture> parts;
  std::filesystem::path dir = std::filesystem::path(NW_ASSETS_DIR) / "Pictures/bears/bear";
  if (!std::filesystem::is_directory(dir)) return parts;
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    if (file.path().extension() != ".png") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto img = DecodeImage(bytes.data(), bytes.size())) parts.push_back(img);
  }
  return parts;
}

TEST(AtlasDraw, ABearsPartsDrawInOneCallInsteadOfOneEach) {
  std::vector<Picture> parts = BearParts();
  if (parts.size() < 10) GTEST_SKIP() << "no bear pictures in " << NW_ASSETS_DIR;
  // A room's background behind the bear, with a texture of its own.
  Picture room = SolidPicture(2048, 1170, 20, 30, 60);
  auto callsFor = [&](const AtlasOptions& options) {
    Scene scene;
    scene.AddSprite(room, -10);
    Node* bear = scene.world.CreateNode("bear");
    bear->Add<SortGroup>();
    // Orders that interleave the parts unlike the order they load in.
    for (std::size_t i = 0; i < parts.size(); ++i)
      scene.AddSprite(parts[i], int((i * 7) % parts.size()), bear);
    std::unique_ptr<Renderer> renderer = MakeNullRenderer();
    TextureCache textures(*renderer, options);
    DrawBuilder builder;
    FrameDraw frame;
    frame.width = 1920;
    frame.height = 1080;
    builder.Build(scene.world, *scene.camera, {1, 1}, textures, frame.world);
    EXPECT_EQ(frame.world.quads.size(), parts.size() + 1);
    renderer->Render(frame);
    return renderer->LastStats().drawCalls - 1;  // less the post pass
  };
  AtlasOptions own;
  own.enabled = false;
  EXPECT_EQ(callsFor(own), int(parts.size()) + 1);
  EXPECT_EQ(callsFor({}), 2) << "the background, then the whole bear";
}

// The GL renderer draws a picture from an atlas page as from its own texture.
class AtlasPixels : public test::OffscreenTest {};

TEST_F(AtlasPixels, ASpriteFromAPageLooksAsFromItsOwnTexture) {
  constexpr int kW = 320, kH = 180;
  // A picture with hard, differently coloured edges and see-through texels,
  // between bright neighbours that would show if filtering read past it.
  auto picture = std::make_shared<Image>(*SolidPicture(13, 9, 40, 80, 160, 200));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) {
      std::uint8_t* p = &picture->rgba[(std::size_t(y) * 13 + x) * 4];
      if (x == 0) p[0] = p[3] = 255;
      if (y == 0) p[1] = p[3] = 255;
      if (x == 12) p[2] = 0;
      if (x == 12) p[3] = 128;
      if ((x + y) % 4 == 0) p[3] = 0;
    }
  TextureCache textures(*renderer_);
  std::vector<Picture> neighbours;
  for (int i = 0; i < 6; ++i) neighbours.push_back(SolidPicture(11 + i, 7 + i, 255, 255, 0));
  neighbours.insert(neighbours.begin() + 3, picture);
  textures.Prepare(neighbours);
  TextureRegion region = textures.Get(picture);
  ASSERT_GT(region.uvMin.x + region.uvMin.y, 0) << "the picture should have neighbours";
  TextureId own = Texture(13, 9, picture->rgba, true);

  // Magnified, shrunk, off the pixel grid and mirrored.
  auto quads = [&](TextureId tex, const TextureRegion& place) {
    std::vector<DrawQuad> out = {test::Rect(0.02f, 0.1f, 0.43f, 0.93f, {}, tex),
                                 test::Rect(0.5f, 0.5f, 0.5316f, 0.5577f, {}, tex),
                                 test::Mirrored(test::Rect(0.6037f, 0.05f, 0.9811f, 0.4419f, {}, tex)),
                                 test::Rect(0.61f, 0.62f, 0.97f, 0.98f, {1, 0.5f, 1, 0.8f}, tex)};
    for (DrawQuad& q : out)
      for (Vec2& uv : q.uv) uv = place.Map(uv);
    return out;
  };
  FrameDraw f = Frame(kW, kH, test::NeutralPost());
  f.world.clearColor = {0.1f, 0.1f, 0.1f, 1};
  f.world.quads = quads(region.texture, region);
  test::Image fromPage = Draw(f);
  f.world.quads = quads(own, TextureRegion{own});
  test::Image fromOwn = Draw(f);
  int worst = 0, wx = 0, wy = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c) {
        int d = std::abs(fromPage.At(x, y)[c] - fromOwn.At(x, y)[c]);
        if (d > worst) {
          worst = d;
          wx = x;
          wy = y;
        }
      }
  EXPECT_LE(worst, 3) << "at pixel (" << wx << ", " << wy << ")";
}

}  // namespace
}  // namespace eng
