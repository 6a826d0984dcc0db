#include "engine/render/shelf_packer.h"

#include <algorithm>

namespace eng {

std::optional<int> ShelfPacker::TakeSpan(Shelf& s, int w) {
  // Best fit among the free columns keeps wide gaps for wide pictures.
  auto best = s.free.end();
  for (auto it = s.free.begin(); it != s.free.end(); ++it)
    if (it->w >= w && (best == s.free.end() || it->w < best->w)) best = it;
  if (best == s.free.end()) return std::nullopt;
  int x = best->x;
  best->x += w;
  best->w -= w;
  if (best->w == 0) s.free.erase(best);
  return x;
}

PackedRect ShelfPacker::Place(std::size_t shelf, int w, int h) {
  Shelf& s = shelves_[shelf];
  int x = *TakeSpan(s, w);
  ++s.blocks;
  return {x, s.y, w, h};
}

std::optional<PackedRect> ShelfPacker::Allocate(int w, int h, int limit) {
  limit = std::min(limit, height_);
  if (w <= 0 || h <= 0 || w > width_ || h > limit) return std::nullopt;
  auto hasRoom = [w](const Shelf& s) {
    return std::any_of(s.free.begin(), s.free.end(), [w](const Span& f) { return f.w >= w; });
  };
  auto within = [&](const Shelf& s, int rows) { return s.y + rows <= limit; };

  // 1. A shelf in use that is tall enough, the least height wasted first.
  // Given the tallest pictures first, this fills each shelf across before
  // the next one opens.
  std::size_t best = shelves_.size();
  for (std::size_t i = 0; i < shelves_.size(); ++i) {
    const Shelf& s = shelves_[i];
    if (s.blocks && s.h >= h && within(s, s.h) && hasRoom(s) &&
        (best == shelves_.size() || s.h < shelves_[best].h))
      best = i;
  }
  if (best < shelves_.size()) return Place(best, w, h);

  // 2. An empty shelf left by released blocks, cut down to this height.
  best = shelves_.size();
  for (std::size_t i = 0; i < shelves_.size(); ++i) {
    const Shelf& s = shelves_[i];
    if (!s.blocks && s.h >= h && within(s, h) && (best == shelves_.size() || s.h < shelves_[best].h))
      best = i;
  }
  if (best < shelves_.size()) {
    Shelf& s = shelves_[best];
    if (s.h > h) {
      Shelf rest{s.y + h, s.h - h, 0, {{0, width_}}};
      s.h = h;
      shelves_.insert(shelves_.begin() + std::ptrdiff_t(best) + 1, rest);
    }
    return Place(best, w, h);
  }

  // 3. A new shelf below the last one.
  int top = UsedHeight();
  if (top + h <= limit) {
    shelves_.push_back({top, h, 0, {{0, width_}}});
    return Place(shelves_.size() - 1, w, h);
  }

  return std::nullopt;
}

void ShelfPacker::Release(const PackedRect& r) {
  auto it =
      std::lower_bound(shelves_.begin(), shelves_.end(), r.y, [](const Shelf& s, int y) { return s.y < y; });
  if (it == shelves_.end() || it->y != r.y || !it->blocks) return;
  Shelf& s = *it;
  auto at = std::lower_bound(s.free.begin(), s.free.end(), r.x, [](const Span& f, int x) { return f.x < x; });
  at = s.free.insert(at, {r.x, r.w});
  if (auto next = at + 1; next != s.free.end() && at->x + at->w == next->x) {
    at->w += next->w;
    s.free.erase(next);
  }
  if (at != s.free.begin()) {
    auto prev = at - 1;
    if (prev->x + prev->w == at->x) {
      prev->w += at->w;
      s.free.erase(at);
    }
  }
  if (--s.blocks == 0) {
    s.free = {{0, width_}};
    MergeEmpty(std::size_t(it - shelves_.begin()));
  }
}

void ShelfPacker::MergeEmpty(std::size_t i) {
  if (i + 1 < shelves_.size() && !shelves_[i + 1].blocks) {
    shelves_[i].h += shelves_[i + 1].h;
    shelves_.erase(shelves_.begin() + std::ptrdiff_t(i) + 1);
  }
  if (i > 0 && !shelves_[i - 1].blocks) {
    shelves_[i - 1].h += shelves_[i].h;
    shelves_.erase(shelves_.begin() + std::ptrdiff_t(i));
    --i;
  }
  // An empty shelf at the bottom is just unused page.
  if (i + 1 == shelves_.size()) shelves_.pop_back();
}

}  // namespace eng
