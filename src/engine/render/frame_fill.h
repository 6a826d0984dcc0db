// How many pixels a frame shades, in screens: what a phone's GPU pays for
// whatever its speed, where timing llvmpipe says little. Every covered pixel
// counts once per quad that covers it, as a GPU without hidden-surface
// removal shades it: the world target's clear (the lens's overscan makes it
// larger than the screen), each world quad's area inside the target, the post
// pass over the screen, and each overlay quad's area on the screen.
#pragma once

#include "engine/render/draw_list.h"

namespace eng {

struct FrameFill {
  double target = 0;   // the world target's clear
  double world = 0;    // the world's quads, inside the target
  double post = 0;     // the post pass
  double overlay = 0;  // the overlay's quads, on the screen
  double Total() const { return target + world + post + overlay; }
};

// In screens (width x height pixels each).
FrameFill MeasureFill(const FrameDraw& frame);

// The part of the clip square [-1, 1]^2 that a quad covers through viewProj
// (clipped at the near side of the eye and at the square's edges), from 0 to 1.
double CoveredFraction(const DrawQuad& quad, const Mat4& viewProj);

}  // namespace eng
