// Turns what a camera sees into a sorted draw list: sprites, texts and
// particles of the camera's layers, ordered by sort group, sort order, then
// distance along the camera's sort axis (farther first), then tree order.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"

namespace eng {

class DrawBuilder {
 public:
  // Keeps its buffers between frames, so a steady frame allocates nothing.
  void Build(const World& world, const Camera& camera, Vec2 overscan, TextureCache& textures, DrawList& out);

 private:
  // One step of an item's sort path: an enclosing sort group, or the item
  // itself at the end. A group sorts as one block among its siblings, by its
  // order, then its node's distance, then tree order (seq is unique, so two
  // paths share a step only inside the same group).
  struct SortStep {
    int order;
    float depth;
    unsigned seq;
  };
  struct Item {
    SortStep path[4];
    int steps;
    unsigned firstQuad, quadCount;
  };
  // Quads of a picture the texture cache has not placed yet: drawn with the
  // whole picture's coordinates until PlaceNewPictures places all the
  // frame's new pictures together and moves the quads into their places.
  struct NewPicture {
    unsigned firstQuad, quadCount;
    std::shared_ptr<const Image> picture;
  };
  void Visit(Node& n, const Mat4& parent, const Camera& cam, TextureCache& textures);
  void PlaceNewPictures(TextureCache& textures);
  std::vector<NewPicture> newPictures_;
  std::vector<std::shared_ptr<const Image>> pictures_;
  std::vector<Item> items_;
  std::vector<DrawQuad> scratch_;
  std::vector<unsigned> order_;
  SortStep groupPath_[3] = {};
  int groupDepth_ = 0;
  unsigned seq_ = 0;
  Vec3 camPos_, axis_;
};

}  // namespace eng
