// Takes out of a frame what it would draw in vain, before any renderer sees
// it, so the GL renderer and the fill figure (MeasureFill) agree on what is
// drawn:
// - a quad at zero colour alpha (after the renderers' 8-bit rounding) adds
//   nothing under premultiplied blending;
// - a world quad that is opaque (an opaque texture at full colour alpha,
//   the Sprite material) and covers the whole target hides everything drawn
//   before it: the last such quad starts the list (the target is still
//   cleared, which on the tiled GPUs of phones spares reading it back);
// - the last see-through quad that covers the whole target flat on the
//   screen (a scene's haze) becomes the frame's layer, which the post pass
//   blends per pixel as it reads the target instead of a pass over the
//   whole target. What the list draws after it goes into the target as
//   before, over parts of the layer (the layer's boxes, a few boxes of the
//   target around it, which the post pass leaves be): exactly as before
//   there, and within the 8-bit target's rounding elsewhere;
// - big quads that are rectangles on the target are cut, column by column,
//   to the band the lens reads (narrower at the middle outdoors, at the
//   sides in rooms) with a margin for its filtered reads: what is left out
//   is never seen.
#pragma once

#include <functional>

#include "engine/render/draw_list.h"

namespace eng {

// opaque: whether every texel of a texture is opaque (0, no texture, is a
// plain white texel).
void TrimFrame(FrameDraw& frame, const std::function<bool(TextureId)>& opaque);

// Whether the quad through viewProj covers the whole clip square [-1, 1]^2.
bool CoversClipSquare(const DrawQuad& quad, const Mat4& viewProj);

// The quad's texture coordinates at a point t of the target (0 to 1 across
// and up, the clip square's corners at 0 and 1) as an affine map:
// u = map[0] t.x + map[1] t.y + map[2], v = map[3] t.x + map[4] t.y + map[5].
// False when no affine map gives them: the quad is not a parallelogram flat
// on the screen (all corners at one depth through viewProj) with a
// parallelogram of texture coordinates, or it has no area.
bool LayerMap(const DrawQuad& quad, const Mat4& viewProj, float map[6]);

}  // namespace eng
