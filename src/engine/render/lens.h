// The lens of the post effect on the CPU, so that picking can undo exactly
// what the post shader shows. Points are viewport fractions, origin at the
// bottom left.
#pragma once

#include "engine/core/math.h"

namespace eng {

// The scene point that the output point p shows under lens strength k:
// with u = p.x - 0.5 and a = 1 + k u^2, (u a + 0.5, (p.y - 0.5) a^2 + 0.5).
Vec2 LensSample(Vec2 p, float k);
// How much larger the scene is than the screen around output point p (the
// lens's stretch, the larger of across and up): a target of a given size on
// the screen is this many times that size in the scene.
float LensStretch(Vec2 p, float k);

// How far the world must be drawn beyond the viewport (as a factor around its
// centre) so that no output point samples outside the drawn picture. The
// corners sample farthest; a k of 0 or below pulls every sample inward.
Vec2 LensOverscan(float k);

}  // namespace eng
