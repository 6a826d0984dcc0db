// Places rectangles on one atlas page in shelves: rows of blocks, opened from
// the top of the page down, each as tall as the block that opened it; a block
// goes on the shelf it wastes the least height of. Blocks can be released in
// any order; the space goes back to its shelf, a shelf left empty merges
// with empty neighbours and can be split again for other heights, so a page
// that pictures come and go on keeps being filled instead of only growing.
#pragma once

#include <optional>
#include <vector>

namespace eng {

struct PackedRect {
  int x = 0, y = 0, w = 0, h = 0;  // texels from the page's top left
};

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // A free w x h block that ends at most `limit` rows from the top (clamped
  // to the page), or none.
  std::optional<PackedRect> Allocate(int w, int h, int limit);
  // Gives back a block that Allocate returned.
  void Release(const PackedRect& r);

  bool Empty() const { return shelves_.empty(); }
  // Rows from the top down to the bottom of the lowest shelf: the part of the
  // page that holds blocks.
  int UsedHeight() const { return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Span {
    int x, w;
  };
  struct Shelf {
    int y, h;
    int blocks = 0;          // allocated on this shelf; 0: an empty shelf
    std::vector<Span> free;  // free columns, sorted by x, never adjacent
  };
  static std::optional<int> TakeSpan(Shelf& s, int w);
  PackedRect Place(std::size_t shelf, int w, int h);
  void MergeEmpty(std::size_t shelf);

  int width_, height_;
  std::vector<Shelf> shelves_;  // by y, tiling rows 0 to UsedHeight() without gaps
};

}  // namespace eng
