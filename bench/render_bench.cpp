// The cost of a frame through the GL renderer against the floor of any frame
// that goes through the post effect: one full-screen textured pass at the
// same size. Offscreen under Mesa; every timing ends with glFinish so the GPU
// (or llvmpipe) work is inside it.
//
//   render_bench --benchmark_counters_tabular=true
//
// llvmpipe spreads a pass over every core; LP_NUM_THREADS=1 gives steadier
// ratios on a busy machine. Time per iteration covers both the baseline and
// the frame; read frame_ms, fullscreen_pass_ms and their ratio.
// BM_PictureFrame compares pictures on atlas pages with a texture each.
//
// Where a 300-sprite frame's time goes on llvmpipe, in full-screen passes
// (measured one part at a time; texel fetches dominate every part): the clear
// 0.1; the opaque background over the outdoor target (1.42 screens) 1.3; the
// blended sprites (about one screen, small quads) about 2; the post pass 2.1
// to 2.2, of which the fetch is 1, the shift 0.3, the lens 0.25, the grain
// 0.25 and the vignette 0.15. So the 2x budget holds for no frame that
// draws a background and sprites through the post effect on llvmpipe; the
// empty frame (sprites:0) is the floor. The clear stays although the
// background hides it: on the tiled GPUs of phones a clear is what spares
// reading the old target back into each tile.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/input.h"
#include "engine/platform/platform.h"
#include "engine/render/frame_fill.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/lens.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "game/core/game_boot.h"

namespace {

using namespace eng;

std::vector<std::uint8_t> Picture(int w, int h, std::uint32_t seed, bool opaque) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> p(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* q = &p[(std::size_t(y) * w + x) * 4];
      q[0] = std::uint8_t(x * 255 / w);
      q[1] = std::uint8_t(y * 255 / h);
      q[2] = std::uint8_t(rng() & 255);
      float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      q[3] = opaque || dx * dx + dy * dy < 0.2f ? 255 : 0;
    }
  return p;
}

DrawQuad Quad(TextureId tex, float x0, float y0, float x1, float y1) {
  DrawQuad q;
  q.texture = tex;
  q.corner[0] = {x0, y0, 0};
  q.corner[1] = {x1, y0, 0};
  q.corner[2] = {x1, y1, 0};
  q.corner[3] = {x0, y1, 0};
  q.uv[0] = {0, 1};
  q.uv[1] = {1, 1};
  q.uv[2] = {1, 0};
  q.uv[3] = {0, 0};
  return q;
}

Mat4 Viewport(Vec2 overscan) {
  Mat4 m;
  m.at(0, 0) = 2 / overscan.x;
  m.at(0, 3) = -1 / overscan.x;
  m.at(1, 1) = 2 / overscan.y;
  m.at(1, 3) = -1 / overscan.y;
  m.at(2, 2) = 0;
  return m;
}

// One textured quad over a w x h framebuffer with the plainest shader: what
// any frame pays at least to put the post effect's picture on the screen.
class FullScreenPass {
 public:
  FullScreenPass(int w, int h) : w_(w), h_(h) {
    const char* vs =
        "attribute vec2 p; varying vec2 t; void main() { t = p; gl_Position = vec4(p * 2.0 - 1.0, 0, 1); }";
    const char* fs =
        "precision mediump float; uniform sampler2D s; varying vec2 t;"
        "void main() { gl_FragColor = texture2D(s, t); }";
    program_ = glCreateProgram();
    for (auto [stage, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      GLuint s = glCreateShader(stage);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      glAttachShader(program_, s);
      glDeleteShader(s);
    }
    glBindAttribLocation(program_, 0, "p");
    glLinkProgram(program_);
    std::vector<std::uint8_t> pixels = Picture(w, h, 1, true);
    for (GLuint* t : {&source_, &target_}) {
      glGenTextures(1, t);
      glBindTexture(GL_TEXTURE_2D, *t);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    const float quad[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  }
  ~FullScreenPass() {
    glDeleteProgram(program_);
    glDeleteTextures(1, &source_);
    glDeleteTextures(1, &target_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteBuffers(1, &vbo_);
  }
  void Draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w_, h_);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
  }

 private:
  int w_, h_;
  GLuint program_ = 0, source_ = 0, target_ = 0, fbo_ = 0, vbo_ = 0;
};

// The fastest of several runs: on a busy machine the minimum is the closest
// to the work itself. Runs of the two things compared alternate, so both see
// the same load.
struct Timing {
  double best = 1e9;
  template <typename Fn>
  void Measure(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
};

// range(0) x range(1): the screen; range(2): the lens, 1 outdoor (k = 0.5,
// the widest overscan) or 0 a room (k = -1); range(3): 1 a full frame (an
// opaque background, 299 sprites on three sheets in runs, 20 overlay quads),
// 0 an empty world (the clear and the post pass alone: the floor of a frame).
// Times frames of `frame` against the floor, one full-screen textured pass at
// the same size, alternating the two on the same context, and reports both
// and their ratio.
void MeasureAgainstFullScreenPass(benchmark::State& state, Renderer& renderer, FrameDraw& frame, int w,
                                  int h) {
  auto render = [&] {
    frame.post.time += 1.0f / 60;
    renderer.Render(frame);
    glFinish();
  };
  FullScreenPass pass(w, h);
  Timing baseline, perFrame;
  pass.Draw();
  render();
  for (auto _ : state) {
    baseline.Measure([&] { pass.Draw(); });
    perFrame.Measure(render);
  }
  state.counters["draw_calls"] = renderer.LastStats().drawCalls;
  state.counters["frame_ms"] = perFrame.best * 1e3;
  state.counters["fullscreen_pass_ms"] = baseline.best * 1e3;
  state.counters["ratio"] = perFrame.best / baseline.best;
}

void BM_SpriteFrame(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const float k = state.range(2) ? 0.5f : -1.0f;
  const bool sprites = state.range(3) != 0;
  std::unique_ptr<Renderer> renderer = MakeOffscreenRenderer(w, h);
  if (!renderer) {
    state.SkipWithError("no offscreen OpenGL ES 2 context");
    return;
  }
  std::vector<std::uint8_t> back = Picture(1024, 576, 2, true);
  TextureId background = renderer->CreateTexture(1024, 576, back.data(), true);
  std::vector<TextureId> sheets;
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::vector<std::uint8_t> p = Picture(256, 256, 10 + i, false);
    sheets.push_back(renderer->CreateTexture(256, 256, p.data(), true));
  }

  FrameDraw frame;
  frame.width = w;
  frame.height = h;
  frame.post.k = k;
  frame.post.overscan = LensOverscan(k);
  frame.world.viewProj = Viewport(frame.post.overscan);
  frame.overlay.viewProj = Viewport({1, 1});
  frame.overlay.clear = false;
  Vec2 o = frame.post.overscan;
  frame.world.quads.push_back(
      Quad(background, 0.5f - o.x / 2, 0.5f - o.y / 2, 0.5f + o.x / 2, 0.5f + o.y / 2));
  std::mt19937 rng(3);
  // Sprites from 3% to 12% of the screen's height: together about one more
  // screen of blended fill over the background.
  std::uniform_real_distribution<float> pos(-0.05f, 0.95f), size(0.03f, 0.12f);
  // Sprites sorted into runs per sheet, as sort groups leave them.
  // Pictures are drawn at the size they are shown: each sprite takes a part
  // of its sheet with as many texels as it covers pixels.
  for (int i = 0; i < 299; ++i) {
    float x = pos(rng), y = pos(rng), s = size(rng);
    DrawQuad q = Quad(sheets[std::size_t(i * 3 / 299)], x, y, x + s * h / w, y + s);
    float texels = std::min(1.0f, s * h / 256.0f);
    for (Vec2& uv : q.uv) uv = uv * texels;
    frame.world.quads.push_back(q);
  }
  for (int i = 0; i < 20; ++i)
    frame.overlay.quads.push_back(Quad(sheets[0], 0.02f + i * 0.045f, 0.9f, 0.06f + i * 0.045f, 0.98f));
  if (!sprites) {
    frame.world.quads.clear();
    frame.overlay.quads.clear();
  }

  MeasureAgainstFullScreenPass(state, *renderer, frame, w, h);
  for (TextureId t : sheets) renderer->DestroyTexture(t);
  renderer->DestroyTexture(background);
}

// A room side as scenes draw it: a background of its own and 40 sprites of
// 24 pictures (furniture, a bear's parts) in sort order, so that pictures
// alternate. range(0): 1 with the texture cache's atlas pages, 0 with a
// texture per picture.
void BM_PictureFrame(benchmark::State& state) {
  const int w = 1920, h = 1080;
  const bool atlas = state.range(0) != 0;
  std::unique_ptr<Renderer> renderer = MakeOffscreenRenderer(w, h);
  if (!renderer) {
    state.SkipWithError("no offscreen OpenGL ES 2 context");
    return;
  }
  AtlasOptions options;
  options.enabled = atlas;
  TextureCache textures(*renderer, options);
  auto image = [](int iw, int ih, std::uint32_t seed, bool opaque) {
    auto img = std::make_shared<Image>();
    img->width = iw;
    img->height = ih;
    img->rgba = Picture(iw, ih, seed, opaque);
    return std::shared_ptr<const Image>(img);
  };
  std::shared_ptr<const Image> back = image(2048, 1170, 2, true);
  std::vector<std::shared_ptr<const Image>> pictures;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> side(60, 560);
  for (std::uint32_t i = 0; i < 24; ++i) pictures.push_back(image(side(rng), side(rng), 20 + i, false));
  textures.Prepare(pictures);

  FrameDraw frame;
  frame.width = w;
  frame.height = h;
  frame.post.k = -1;
  frame.post.overscan = LensOverscan(frame.post.k);
  frame.world.viewProj = Viewport(frame.post.overscan);
  frame.overlay.viewProj = Viewport({1, 1});
  frame.overlay.clear = false;
  auto place = [&](const std::shared_ptr<const Image>& img, float x0, float y0, float x1, float y1) {
    TextureRegion region = textures.Get(img);
    DrawQuad q = Quad(region.texture, x0, y0, x1, y1);
    for (Vec2& uv : q.uv) uv = region.Map(uv);
    frame.world.quads.push_back(q);
  };
  Vec2 o = frame.post.overscan;
  place(back, 0.5f - o.x / 2, 0.5f - o.y / 2, 0.5f + o.x / 2, 0.5f + o.y / 2);
  std::uniform_real_distribution<float> pos(0.0f, 0.8f);
  for (int i = 0; i < 40; ++i) {
    const auto& img = pictures[std::size_t(i * 7) % pictures.size()];
    float x = pos(rng), y = pos(rng);
    place(img, x, y, x + float(img->width) / w, y + float(img->height) / h);
  }

  MeasureAgainstFullScreenPass(state, *renderer, frame, w, h);
  state.counters["texture_mb"] = double(textures.TextureBytes()) / (1 << 20);
}

// ---- Fill of the shipped locations ------------------------------------------

// The shipped level at 1920 x 1080 before a night (no phone), shown side by
// side through the scene model as a door would show it, drawn by the frame
// renderer over the null renderer: the frame's draw lists are what the GL
// renderer would draw.
class ShippedLevel {
 public:
  static ShippedLevel& Get() {
    static ShippedLevel level;
    return level;
  }
  // The frame of the scene's side once its fade is over; null when the level
  // or the scene is missing.
  const FrameDraw* Frame(const std::string& scene, bool back) {
    if (!ok_ || !game::Hooks().Show(*world_, scene, back).empty()) return nullptr;
    for (int i = 0; i < 90; ++i) Step();
    return &frames_->LastFrame();
  }

 private:
  ShippedLevel() {
    GlobalAssets().SetRoot(NW_ASSETS_DIR);
    game::RegisterComponents(ComponentRegistry::Global());
    world_ = std::make_unique<World>();
    world_->SetSceneSource([](const std::string& name) {
      SceneLoader loader(ComponentRegistry::Global(),
                         [](const std::string& path) { return GlobalAssets().ReadText(path); });
      return loader.Load("Scenes/" + name);
    });
    Input() = InputState{};
    Input().width = kWidth;
    Input().height = kHeight;
    renderer_ = MakeNullRenderer();
    frames_ = std::make_unique<FrameRenderer>(*renderer_);
    ok_ = world_->LoadNow("Level");
    for (auto* cam : world_->FindAllActive<Camera>()) cam->aspect = Input().Aspect();
    Step();
  }
  void Step() {
    world_->Frame(1.0 / 60, [&] { frames_->Render(*world_, kWidth, kHeight); });
  }
  static constexpr int kWidth = 1920, kHeight = 1080;
  std::unique_ptr<World> world_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<FrameRenderer> frames_;
  bool ok_ = false;
};

// Pixels shaded in one frame of a location's side, in screens (MeasureFill):
// screens is the total of what shaders run on: world, the world's quads
// inside the target (a backdrop alone fills it; a layered frame's patches
// count twice), overlay, the overlay's, and the post pass, 1, which also
// blends the scene's haze (its ambience). target is the target's clear (1.42
// outdoors, 1 in rooms, whose lens is narrower), kept apart: it runs no
// shader and a phone's tiled GPU does it as it starts each tile. Timing is
// left to the benchmarks above: the figure is the same on any GPU.
void BM_LocationFill(benchmark::State& state, const std::string& scene, bool back) {
  const FrameDraw* frame = ShippedLevel::Get().Frame(scene, back);
  if (!frame) {
    state.SkipWithError("no such scene in the shipped level");
    return;
  }
  FrameFill fill;
  for (auto _ : state) benchmark::DoNotOptimize(fill = MeasureFill(*frame));
  state.counters["screens"] = fill.Total();
  state.counters["layered"] = frame->layered ? 1 : 0;
  state.counters["target"] = fill.target;
  state.counters["world"] = fill.world;
  state.counters["overlay"] = fill.overlay;
  state.counters["quads"] = double(frame->world.quads.size() + frame->overlay.quads.size());
}

// Every location the player walks through, both sides.
const bool kLocationsRegistered = [] {
  for (const char* scene : {"motel_center", "motel_left", "motel_right", "motel_polyana", "room_1", "room_2",
                            "room_3", "room_4", "room_storage", "room_guard", "room_toilet", "room_club",
                            "room_barn", "room_prohod", "room_izba", "toy_train"})
    for (bool back : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("BM_LocationFill/") + scene + (back ? "/back" : "/front")).c_str(),
          [scene, back](benchmark::State& st) { BM_LocationFill(st, scene, back); })
          ->Iterations(1);
  return true;
}();

BENCHMARK(BM_PictureFrame)->ArgNames({"atlas"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SpriteFrame)
    ->ArgNames({"w", "h", "outdoor", "sprites"})
    ->Args({1280, 720, 1, 1})
    ->Args({1280, 720, 0, 1})
    ->Args({1920, 1080, 1, 1})
    ->Args({1920, 1080, 0, 1})
    ->Args({1280, 720, 1, 0})
    ->Args({1920, 1080, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
