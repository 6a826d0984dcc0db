// Reorders a sorted draw list so that quads of one texture and material come
// together in fewer runs (each run is one draw call), without changing what
// is seen: a quad only ever moves earlier past quads it does not touch on the
// screen, so every pair of quads that share a pixel keeps its order, and the
// quads of one run keep theirs.
//
// A quad joins the nearest earlier run of its texture and material that it
// can reach: walking back over the runs after it, none may hold a quad whose
// screen box comes within the margin of the quad's own. Otherwise it starts
// a run of its own at the end. Boxes are the clip-space bounds of the corners
// after the list's view-projection; a quad with a corner at or behind the eye
// is taken to cover the whole screen, so nothing moves past it.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

class BatchOrder {
 public:
  // margin: in clip units across and up, how near two boxes may come and
  // still count as apart (a couple of pixels covers the rounding of the GPU).
  // Keeps its buffers between frames, so a steady frame allocates nothing.
  void Apply(DrawList& list, Vec2 margin);

  // How many runs back a quad looks for its own: enough for a room's
  // furniture between two pictures of one page, and a bound on the work.
  static constexpr int kReach = 48;

 private:
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Run {
    TextureId texture;
    QuadMaterial material;
    Box bounds;
    unsigned first, last;  // the run's quads, linked through next_
  };
  static bool Apart(const Box& a, const Box& b, Vec2 margin);
  bool Blocked(const Run& run, const Box& box, Vec2 margin) const;

  std::vector<Box> boxes_;
  std::vector<unsigned> next_;
  std::vector<Run> runs_;
  std::vector<DrawQuad> out_;
};

}  // namespace eng
