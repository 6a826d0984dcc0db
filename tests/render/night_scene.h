// A small motel at night built from procedural pictures: enough of the
// game's look (cold sky, sodium lamp, neon sign, lit windows, silhouettes)
// to judge the post effect on, and a grid that shows the lens bend.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/renderer.h"
#include "render/render_test_scene.h"

namespace eng::test {

struct NightSceneTextures {
  TextureId sky = 0, glow = 0, disc = 0, tree = 0;
};

using Pixels = std::vector<std::uint8_t>;

inline std::uint8_t Byte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

inline NightSceneTextures MakeNightSceneTextures(Renderer& r) {
  NightSceneTextures t;
  {  // Sky, top to bottom: deep navy to a teal haze at the horizon.
    const int h = 128;
    Pixels p(h * 4);
    for (int y = 0; y < h; ++y) {
      float f = float(y) / (h - 1);
      float s = f * f;
      Color c{0.015f + 0.05f * s, 0.025f + 0.13f * s, 0.07f + 0.12f * s, 1};
      p[y * 4 + 0] = Byte(c.r);
      p[y * 4 + 1] = Byte(c.g);
      p[y * 4 + 2] = Byte(c.b);
      p[y * 4 + 3] = 255;
    }
    t.sky = r.CreateTexture(1, h, p.data(), true);
  }
  const int n = 64;
  Pixels glow(n * n * 4), disc(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float g = std::max(0.0f, 1 - d);
      std::size_t i = std::size_t(y * n + x) * 4;
      glow[i] = glow[i + 1] = glow[i + 2] = 255;
      glow[i + 3] = Byte(g * g * g);
      disc[i] = disc[i + 1] = disc[i + 2] = 255;
      disc[i + 3] = Byte((1 - d) * n * 0.5f);  // a one-texel soft edge
    }
  t.glow = r.CreateTexture(n, n, glow.data(), true);
  t.disc = r.CreateTexture(n, n, disc.data(), true);
  {  // A fir: three stacked triangles on a trunk.
    const int w = 64, h = 128;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float fx = std::abs((x + 0.5f) / w - 0.5f) * 2, fy = (y + 0.5f) / h;  // fy from the top
        float a = 0;
        for (int tier = 0; tier < 3; ++tier) {
          float top = tier * 0.22f, bottom = top + 0.45f;
          if (fy >= top && fy <= bottom)
            a = std::max(a, (fy - top) / (bottom - top) * (0.6f + 0.2f * tier) - fx);
        }
        if (fy > 0.85f && fx < 0.08f) a = 1;
        std::size_t i = std::size_t(y * w + x) * 4;
        p[i] = p[i + 1] = p[i + 2] = 255;
        p[i + 3] = Byte(a * 40);
      }
    t.tree = r.CreateTexture(w, h, p.data(), true);
  }
  return t;
}

inline void DestroyNightSceneTextures(Renderer& r, const NightSceneTextures& t) {
  for (TextureId id : {t.sky, t.glow, t.disc, t.tree}) r.DestroyTexture(id);
}

// aspect: width / height of the screen, so round things stay round.
inline std::vector<DrawQuad> NightScene(const NightSceneTextures& t, float aspect) {
  std::vector<DrawQuad> q;
  auto box = [&](float x0, float y0, float x1, float y1, Color c, TextureId tex = 0) {
    q.push_back(Rect(x0, y0, x1, y1, c, tex));
  };
  // Centred, size given in screen heights on both axes.
  auto round = [&](float cx, float cy, float w, float h, Color c, TextureId tex) {
    float hw = w * 0.5f / aspect, hh = h * 0.5f;
    q.push_back(Rect(cx - hw, cy - hh, cx + hw, cy + hh, c, tex));
  };
  std::mt19937 rng(7);
  auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };

  box(-0.4f, 0.36f, 1.4f, 1.4f, {}, t.sky);
  for (int i = 0; i < 90; ++i) {
    float x = uniform(-0.2f, 1.2f), y = uniform(0.55f, 1.25f), s = uniform(0.0015f, 0.004f);
    round(x, y, s, s, {0.8f, 0.88f, 1, uniform(0.25f, 0.8f)}, t.disc);
  }
  round(0.78f, 0.84f, 0.7f, 0.7f, {0.45f, 0.6f, 0.9f, 0.16f}, t.glow);
  round(0.78f, 0.84f, 0.075f, 0.075f, {0.86f, 0.9f, 0.96f, 1}, t.disc);
  round(0.787f, 0.848f, 0.07f, 0.07f, {0.1f, 0.14f, 0.22f, 0.55f}, t.disc);  // a crescent

  // Two rows of forest, the far one lighter in the haze.
  for (int row = 0; row < 2; ++row) {
    Color c = row == 0 ? Color{0.035f, 0.09f, 0.1f, 1} : Color{0.012f, 0.035f, 0.04f, 1};
    for (int i = 0; i < 46; ++i) {
      float x = -0.35f + i * 0.038f + uniform(-0.01f, 0.01f), h = uniform(0.12f, 0.26f) + row * 0.05f;
      float base = 0.36f - row * 0.015f;
      box(x - h * 0.28f / aspect, base, x + h * 0.28f / aspect, base + h, c, t.tree);
    }
  }
  box(-0.4f, -0.4f, 1.4f, 0.37f, {0.02f, 0.032f, 0.04f, 1});
  box(-0.4f, 0.06f, 1.4f, 0.2f, {0.045f, 0.055f, 0.065f, 1});  // the road
  for (float x = -0.38f; x < 1.4f; x += 0.09f) box(x, 0.128f, x + 0.04f, 0.136f, {0.55f, 0.5f, 0.35f, 0.35f});

  // The motel block.
  box(0.12f, 0.3f, 0.68f, 0.56f, {0.075f, 0.09f, 0.125f, 1});
  box(0.1f, 0.555f, 0.7f, 0.59f, {0.035f, 0.042f, 0.06f, 1});
  box(0.12f, 0.3f, 0.68f, 0.315f, {0.05f, 0.06f, 0.08f, 1});
  const bool lit[] = {true, false, false, true, false, true};
  for (int i = 0; i < 6; ++i) {
    float x = 0.15f + i * 0.088f;
    box(x, 0.315f, x + 0.03f, 0.46f, {0.045f, 0.05f, 0.07f, 1});  // door
    float wx = x + 0.04f;
    if (lit[i]) {
      round(wx + 0.02f, 0.43f, 0.2f, 0.16f, {1, 0.62f, 0.3f, 0.22f}, t.glow);
      box(wx, 0.395f, wx + 0.04f, 0.465f, {1, 0.74f, 0.42f, 1});
      box(wx + 0.018f, 0.395f, wx + 0.022f, 0.465f, {0.3f, 0.18f, 0.1f, 1});
    } else {
      box(wx, 0.395f, wx + 0.04f, 0.465f, {0.03f, 0.04f, 0.06f, 1});
    }
  }

  // A neon sign on a pole.
  box(0.818f, 0.3f, 0.826f, 0.62f, {0.02f, 0.025f, 0.03f, 1});
  round(0.822f, 0.67f, 0.5f, 0.3f, {1, 0.22f, 0.36f, 0.22f}, t.glow);
  box(0.752f, 0.61f, 0.892f, 0.73f, {0.03f, 0.025f, 0.045f, 1});
  const Color neon{1, 0.3f, 0.45f, 1}, teal{0.35f, 1, 0.92f, 1};
  box(0.756f, 0.722f, 0.888f, 0.726f, neon);
  box(0.756f, 0.614f, 0.888f, 0.618f, neon);
  box(0.756f, 0.614f, 0.759f, 0.726f, neon);
  box(0.885f, 0.614f, 0.888f, 0.726f, neon);
  for (int i = 0; i < 5; ++i) {  // letters as strokes
    float x = 0.772f + i * 0.024f;
    box(x, 0.665f, x + 0.004f, 0.705f, neon);
    box(x + 0.01f, 0.665f, x + 0.014f, 0.705f, neon);
    box(x, 0.701f, x + 0.014f, 0.705f, neon);
  }
  box(0.772f, 0.63f, 0.87f, 0.645f, teal);

  // A sodium street lamp.
  round(0.06f, 0.08f, 0.6f, 0.18f, {1, 0.58f, 0.22f, 0.4f}, t.glow);
  box(0.046f, 0.05f, 0.053f, 0.64f, {0.02f, 0.022f, 0.026f, 1});
  box(0.046f, 0.632f, 0.1f, 0.64f, {0.02f, 0.022f, 0.026f, 1});
  round(0.095f, 0.625f, 0.6f, 0.6f, {1, 0.6f, 0.25f, 0.45f}, t.glow);
  round(0.095f, 0.625f, 0.035f, 0.02f, {1, 0.85f, 0.55f, 1}, t.disc);

  // Something watches from the trees.
  round(0.942f, 0.41f, 0.05f, 0.05f, {1, 0.75f, 0.2f, 0.35f}, t.glow);
  round(0.936f, 0.41f, 0.008f, 0.008f, {1, 0.85f, 0.35f, 1}, t.disc);
  round(0.948f, 0.41f, 0.008f, 0.008f, {1, 0.85f, 0.35f, 1}, t.disc);

  // Foreground brush.
  for (int i = 0; i < 14; ++i) {
    float x = uniform(-0.3f, 1.3f), s = uniform(0.12f, 0.3f);
    if (x > 0.0f && x < 1.0f && (i % 3)) continue;
    round(x, -0.03f, s, s * 0.8f, {0.006f, 0.014f, 0.016f, 1}, t.disc);
  }
  return q;
}

// Thin lines every tenth of the viewport (and beyond it), for the lens.
inline std::vector<DrawQuad> LensGrid(float aspect) {
  std::vector<DrawQuad> q;
  q.push_back(Rect(-0.4f, -0.4f, 1.4f, 1.4f, {0.06f, 0.09f, 0.12f, 1}));
  for (int i = -4; i <= 14; ++i) {
    float v = i * 0.1f;
    Color c = i == 0 || i == 10 ? Color{1, 0.6f, 0.25f, 1} : Color{0.5f, 0.75f, 0.8f, 1};
    q.push_back(Rect(v - 0.0015f / aspect, -0.4f, v + 0.0015f / aspect, 1.4f, c));
    q.push_back(Rect(-0.4f, v - 0.0015f, 1.4f, v + 0.0015f, c));
  }
  return q;
}

}  // namespace eng::test
