// Several cameras drawing into the post effect's target: in depth order, each
// quad where its own camera sees it, a camera that clears its colour covering
// what came before, and disabled cameras drawing nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/frame_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

class FrameCamerasTest : public ::testing::Test {
 protected:
  void SetUp() override { PostEffect() = PostSettings{}; }
  void TearDown() override { PostEffect() = PostSettings{}; }

  Camera* AddCamera(const char* name, Vec3 pos, const char* layer, int depth, ClearMode clear) {
    Node* n = world.CreateNode(name);
    n->localPosition = pos;
    auto* c = n->Add<Camera>();
    c->layers = {layer};
    c->depth = depth;
    c->clear = clear;
    c->renderToTarget = true;
    c->aspect = 16.0f / 9.0f;
    return c;
  }
  // A flat square of a colour (its red names it) on a layer.
  void AddSquare(float red, Vec3 pos, Layer layer) {
    Node* n = world.CreateNode("square");
    n->SetLayer(layer);
    n->localPosition = pos;
    auto* s = n->Add<Sprite>();
    s->material = std::make_shared<Material>();
    s->material->flat = true;
    s->hasSize = true;
    s->size = {1, 1};
    s->color = {red, 0, 0, 1};
  }
  const FrameDraw& Render() {
    frames.Render(world, 1600, 900);
    return frames.LastFrame();
  }
  // Where a quad's corner lands on the screen, through the list's projection.
  static Vec3 Clip(const DrawList& list, Vec3 corner) { return list.viewProj.TransformPoint(corner); }

  World world;
  std::unique_ptr<Renderer> renderer = MakeNullRenderer();
  FrameRenderer frames{*renderer};
};

TEST_F(FrameCamerasTest, LaterCamerasDrawOnTopWhereTheyThemselvesSeeTheirQuads) {
  Camera* run = AddCamera("run", {0, 1.75f, -12}, "Default", 0, ClearMode::Color);
  Camera* mail = AddCamera("mail", {0, 0, -6.235f}, "UI", 1, ClearMode::None);
  AddSquare(0.25f, {2, 1, 5}, Layer::Default);
  AddSquare(0.5f, {-1, -2, 0}, Layer::UI);
  const FrameDraw& f = Render();
  ASSERT_EQ(f.world.quads.size(), 2u);
  EXPECT_TRUE(f.overlay.quads.empty()) << "both cameras draw into the target";
  EXPECT_FLOAT_EQ(f.world.quads[0].color.r, 0.25f);
  EXPECT_FLOAT_EQ(f.world.quads[1].color.r, 0.5f) << "the later camera on top";
  EXPECT_TRUE(f.world.clear);

  // Each square lands where its own camera projects it (with the lens's overscan).
  Vec2 over = f.post.overscan;
  Vec3 own = (mail->Projection(over) * mail->View()).TransformPoint({-1.5f, -2.5f, 0});
  Vec3 drawn = Clip(f.world, f.world.quads[1].corner[0]);
  EXPECT_NEAR(drawn.x, own.x, 1e-4);
  EXPECT_NEAR(drawn.y, own.y, 1e-4);
  Vec3 first = (run->Projection(over) * run->View()).TransformPoint({1.5f, 0.5f, 5});
  Vec3 drawnFirst = Clip(f.world, f.world.quads[0].corner[0]);
  EXPECT_NEAR(drawnFirst.x, first.x, 1e-4);
  EXPECT_NEAR(drawnFirst.y, first.y, 1e-4);
}

TEST_F(FrameCamerasTest, ACameraThatClearsCoversWhatWasDrawnBefore) {
  AddCamera("run", {0, 1.75f, -12}, "Default", 0, ClearMode::Color);
  Camera* mail = AddCamera("mail", {0, 0, -6.235f}, "UI", 1, ClearMode::Color);
  mail->clearColor = {0.1f, 0.2f, 0.3f, 1};
  AddSquare(0.25f, {2, 1, 5}, Layer::Default);
  AddSquare(0.5f, {-1, -2, 0}, Layer::UI);
  const FrameDraw& f = Render();
  ASSERT_EQ(f.world.quads.size(), 1u);
  EXPECT_FLOAT_EQ(f.world.quads[0].color.r, 0.5f);
  EXPECT_TRUE(f.world.clear);
  EXPECT_FLOAT_EQ(f.world.clearColor.b, 0.3f);
}

TEST_F(FrameCamerasTest, DisabledCamerasDrawNothing) {
  Camera* run = AddCamera("run", {0, 1.75f, -12}, "Default", 0, ClearMode::Color);
  Camera* mail = AddCamera("mail", {0, 0, -6.235f}, "UI", 1, ClearMode::None);
  AddSquare(0.25f, {2, 1, 5}, Layer::Default);
  AddSquare(0.5f, {-1, -2, 0}, Layer::UI);
  run->enabled = false;
  const FrameDraw& f = Render();
  ASSERT_EQ(f.world.quads.size(), 1u);
  EXPECT_FLOAT_EQ(f.world.quads[0].color.r, 0.5f);
  mail->enabled = false;
  const FrameDraw& none = Render();
  EXPECT_TRUE(none.world.quads.empty());
  EXPECT_EQ(none.post.k, 0) << "no world view: no lens";
}

}  // namespace
}  // namespace eng
