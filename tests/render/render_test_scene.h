// Helpers for renderer tests: quads placed in viewport units and pixels read
// back with the origin at the bottom left, as the renderer's callers think.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace eng::test {

// World units are viewport fractions of the screen: (0, 0) bottom left,
// (1, 1) top right, drawn with the frustum widened by overscan.
inline Mat4 ViewportProjection(Vec2 overscan = {1, 1}) {
  Mat4 m;
  m.at(0, 0) = 2.0f / overscan.x;
  m.at(0, 3) = -1.0f / overscan.x;
  m.at(1, 1) = 2.0f / overscan.y;
  m.at(1, 3) = -1.0f / overscan.y;
  m.at(2, 2) = 0;
  return m;
}

// Corners bottom left, bottom right, top right, top left; the image's top
// edge at the quad's top.
inline DrawQuad Rect(float x0, float y0, float x1, float y1, Color color = {}, TextureId texture = 0,
                     QuadMaterial material = QuadMaterial::Sprite) {
  DrawQuad q;
  q.texture = texture;
  q.material = material;
  q.color = color;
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

inline DrawQuad Mirrored(DrawQuad q) {
  std::swap(q.uv[0], q.uv[1]);
  std::swap(q.uv[2], q.uv[3]);
  return q;
}

// A post effect that leaves colours alone (grain aside) and bends nothing.
inline PostSettings NeutralPost(float k = 0) {
  PostSettings post;
  post.k = k;
  post.luminance = 1;
  post.lensRadius = 0.6f;
  post.shift = 0;
  post.brightness = 0;
  post.contrast = 1;
  post.saturation = 1;
  return post;
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top

  bool Read(Renderer& r) { return r.ReadPixels(width, height, rgba); }
  // x, y in pixels from the bottom left.
  const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(height - 1 - y) * width + x) * 4]; }
  const std::uint8_t* AtFraction(float fx, float fy) const {
    return At(int(fx * float(width)), int(fy * float(height)));
  }
};

}  // namespace eng::test
