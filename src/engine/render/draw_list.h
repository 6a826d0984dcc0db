// What a frame asks the renderer to draw: already sorted lists of textured
// quads for the world and the overlay, plus the settings of the post effect.
// The scene graph, text layout and particles all reduce to quads, so a
// renderer only batches quads, owns the world's render target and runs the
// post material.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

using TextureId = std::uint32_t;  // 0: no texture (a plain white texel)

enum class QuadMaterial : std::uint8_t {
  Sprite,  // texture times colour, alpha blended
  Flat,    // the colour alone over the quad's texture alpha ("Color" material)
};

struct DrawQuad {
  TextureId texture = 0;
  QuadMaterial material = QuadMaterial::Sprite;
  Vec3 corner[4];  // world positions: bottom left, bottom right, top right, top left
  Vec2 uv[4];      // texture coordinates of the corners, origin at the top left of the image
  Color color;
};

struct DrawList {
  Mat4 viewProj;      // world to clip space
  bool clear = true;  // clear colour before drawing
  Color clearColor{0, 0, 0, 1};
  std::vector<DrawQuad> quads;  // in drawing order (back to front)
};

struct PostSettings {
  float k = 0.5f;  // lens strength: output point p shows the scene at Lens(p)
  float luminance = 0.3f, lensRadius = 0.6f, shift = 0.75f;
  float brightness = 0, contrast = 1.1f, saturation = 0.9f;
  // Lifts the darks after the grade, for a dim screen in a bright room: each
  // channel c up to 1 becomes c * (1 + lift) / (1 + lift * c), so 0 stays 0
  // and 1 stays 1 (0: off). See LiftChannel.
  float lift = 0;
  bool night = false;  // green night vision with grain and scan lines
  bool flash = false;  // lightning
  float time = 0;      // seconds, animates grain
  // The world list is drawn with a frustum enlarged by this factor around the
  // screen's centre, so the lens never samples outside the target. A scene
  // point p in viewport units lies at (p - 0.5) / overscan + 0.5 in the target.
  Vec2 overscan{1, 1};
};

// The post material's lift of one colour channel, on the CPU.
inline float LiftChannel(float c, float lift) {
  float m = c < 1 ? c : 1;
  return c + m * (1 + lift) / (1 + lift * m) - m;
}

struct FrameDraw {
  int width = 0, height = 0;  // the screen in pixels
  DrawList world;             // drawn into the render target, then through the post material
  PostSettings post;
  DrawList overlay;  // drawn on top, no post effect
  // A see-through quad over the whole world target (a scene's haze or
  // vignette), when layered: the post pass blends it in as it reads the
  // target, so it costs no pass over the target of its own. Only inside the
  // layer boxes (boxes of the target in whole texels, t from 0 to 1: x0, y0,
  // x1, y1) the world list draws it itself, as parts of the layer quad, under
  // what lies over it there, and the post pass leaves them be. TrimFrame
  // makes these.
  // The parts are world quads layerAt to layerAt + layerParts (the layer
  // was drawn at layerAt).
  static constexpr int kMaxLayerBoxes = 8;
  bool layered = false;
  DrawQuad layer;
  std::size_t layerAt = 0, layerParts = 0;
  int layerBoxCount = 0;
  float layerBoxes[kMaxLayerBoxes][4] = {};
};

}  // namespace eng
