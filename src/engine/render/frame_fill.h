// How many pixels a frame shades, in screens: what a phone's GPU pays for
// whatever its speed, where timing llvmpipe says little. Every pixel a
// shader runs on counts once per quad that covers it, as a GPU without
// hidden-surface removal shades it: each world quad's area inside the world
// target (the lens's overscan makes it larger than the screen; a layered
// frame's parts of its layer among them), the post pass over the screen
// (it also blends the frame's layer), and each overlay quad's area on the
// screen. The target's clear runs no shader (a tiled GPU starts its tiles
// with the colour) and is kept apart.
#pragma once

#include "engine/render/draw_list.h"

namespace eng {

struct FrameFill {
  double target = 0;   // the world target's clear, not in the total
  double world = 0;    // the world's quads (and a layer's patches), inside the target
  double post = 0;     // the post pass
  double overlay = 0;  // the overlay's quads, on the screen
  double Total() const { return world + post + overlay; }
};

// In screens (width x height pixels each).
FrameFill MeasureFill(const FrameDraw& frame);

// The part of the clip square [-1, 1]^2 that a quad covers through viewProj
// (clipped at the near side of the eye and at the square's edges), from 0 to 1.
double CoveredFraction(const DrawQuad& quad, const Mat4& viewProj);

}  // namespace eng
