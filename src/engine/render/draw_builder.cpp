/*
 * Walks both node trees of a world depth first, turns what it meets into quads in scratch_ and
 * notes each run of quads as an item with a sort path. The items are then sorted by index and
 * their quads copied out in that order. Quads are reached by index, not by pointer, since scratch_
 * grows during the walk. A picture the texture cache has not placed yet leaves its quad range in
 * newPictures_, patched between walk and copy.
 */
#include "engine/render/draw_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/particles.h"
#include "engine/scene/text_mesh.h"

namespace eng {

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Takes a rectangle in the node's own plane (z 0) and sets only the corners, counter-clockwise
// from the lower left; the caller's uv must follow the same order.
void Corners(const Mat4& m, float x0, float y0, float x1, float y1, DrawQuad& q) {
  q.corner[0] = m.TransformPoint({x0, y0, 0});
  q.corner[1] = m.TransformPoint({x1, y0, 0});
  q.corner[2] = m.TransformPoint({x1, y1, 0});
  q.corner[3] = m.TransformPoint({x0, y1, 0});
}
}  // namespace

void DrawBuilder::Build(const World& world, const Camera& camera, Vec2 overscan, TextureCache& textures,
                        DrawList& out) {
  items_.clear();
  scratch_.clear();
  seq_ = 0;
  groupDepth_ = 0;
  camPos_ = camera.GetNode()->WorldPosition();
  axis_ = camera.sortAxis;
  Mat4 identity;
  for (Node* root : {world.SceneRoot(), world.KeepRoot()})
    for (std::size_t i = 0; i < root->ChildCount(); ++i) Visit(*root->Child(i), identity, camera, textures);

  // Must come before the copy below: it rewrites texture and coordinates in scratch_, and the
  // output takes copies.
  PlaceNewPictures(textures);

  order_.resize(items_.size());
  for (unsigned i = 0; i < order_.size(); ++i) order_[i] = i;
  // Lexicographic over the sort paths, farther first on equal orders.
  std::sort(order_.begin(), order_.end(), [this](unsigned ia, unsigned ib) {
    const Item& a = items_[ia];
    const Item& b = items_[ib];
    int n = std::min(a.steps, b.steps);
    for (int k = 0; k < n; ++k) {
      const SortStep &x = a.path[k], &y = b.path[k];
      if (x.order != y.order) return x.order < y.order;
      if (x.depth != y.depth) return x.depth > y.depth;
      if (x.seq != y.seq) return x.seq < y.seq;
    }
    return a.steps < b.steps;
  });
  out.viewProj = camera.Projection(overscan) * camera.View();
  out.clear = camera.clear == ClearMode::Color;
  out.clearColor = camera.clearColor;
  out.quads.clear();
  for (unsigned i : order_) {
    const Item& it = items_[i];
    out.quads.insert(out.quads.end(), scratch_.begin() + it.firstQuad,
                     scratch_.begin() + it.firstQuad + it.quadCount);
  }
}

void DrawBuilder::Visit(Node& n, const Mat4& parent, const Camera& cam, TextureCache& textures) {
  if (!n.ActiveSelf() || n.Destroyed()) return;
  Mat4 m = parent * n.LocalMatrix();
  // The node's origin (the translation column of m) along the sort axis from the camera, so a
  // node's components share one depth and differ only by order and seq.
  auto depthOf = [&] { return (Vec3{m.m[12], m.m[13], m.m[14]} - camPos_).Dot(axis_); };
  bool pushed = false;
  // A path has four steps, three groups and the item itself, so a sort group nested deeper is
  // ignored and its items sort directly inside the third.
  if (auto* g = n.Get<SortGroup>(); g && groupDepth_ < 3) {
    groupPath_[groupDepth_++] = {g->order, depthOf(), seq_++};
    pushed = true;
  }
  // The layer hides only the node's own components: children are still visited, and a sort group
  // here still holds for them.
  bool drawn = cam.DrawsLayer(LayerName(n.GetLayer()));
  auto addItem = [&](int order, unsigned first) {
    Item it{};
    for (int k = 0; k < groupDepth_; ++k) it.path[k] = groupPath_[k];
    // Example: a sprite of order 2 in a group of order 5 has the path 5, 2 and draws after a lone
    // sprite of order 4, since 5 against 4 settles it at the first step.
    it.path[groupDepth_] = {order, depthOf(), seq_++};
    it.steps = groupDepth_ + 1;
    it.firstQuad = first;
    it.quadCount = unsigned(scratch_.size()) - first;
    if (it.quadCount) items_.push_back(it);
  };
  if (drawn) {
    for (auto& c : n.Components()) {
      Component* comp = c.get();
      if (auto* s = As<Sprite>(comp)) {
        if (!s->enabled) continue;
        bool flat = s->material && s->material->flat;
        if (!s->picture && !flat) continue;
        Vec2 sz = s->DrawnSize();
        if (!s->picture && !s->hasSize) sz = {1, 1};
        unsigned first = unsigned(scratch_.size());
        DrawQuad q;
        TextureRegion region;
        bool placed = textures.Find(s->picture, region);
        q.texture = region.texture;
        q.material = flat ? QuadMaterial::Flat : QuadMaterial::Sprite;
        q.color = s->material ? Mul(s->color, s->material->color) : s->color;
        const float x0 = -s->pivot.x * sz.x, y0 = -s->pivot.y * sz.y;
        // The part of the sprite from (fx0, fy0) to (fx1, fy1), fractions of
        // it from its lower left corner.
        auto part = [&](float fx0, float fy0, float fx1, float fy1) {
          Corners(m, x0 + fx0 * sz.x, y0 + fy0 * sz.y, x0 + fx1 * sz.x, y0 + fy1 * sz.y, q);
          auto u = [&](float fx) { return s->flipX ? 1 - fx : fx; };
          // Texture v runs down while fy runs up, so the unflipped case is the one that inverts:
          // fy 0.25 reads v 0.75.
          auto v = [&](float fy) { return s->flipY ? fy : 1 - fy; };
          q.uv[0] = region.Map({u(fx0), v(fy0)});
          q.uv[1] = region.Map({u(fx1), v(fy0)});
          q.uv[2] = region.Map({u(fx1), v(fy1)});
          q.uv[3] = region.Map({u(fx0), v(fy1)});
          scratch_.push_back(q);
        };
        // With fractions up to one half the four bands never overlap, so a translucent frame is
        // not blended twice at its corners. Example: size 4 by 2, pivot 0.5, hollow 0.25: the
        // bottom band spans y -1 to -0.5, the left one x -2 to -1 and y -0.5 to 0.5.
        if (s->hollow.x > 0 && s->hollow.y > 0) {
          const float hx = s->hollow.x, hy = s->hollow.y;
          part(0, 0, 1, hy);            // bottom band
          part(0, 1 - hy, 1, 1);        // top band
          part(0, hy, hx, 1 - hy);      // left, between them
          part(1 - hx, hy, 1, 1 - hy);  // right
        } else {
          part(0, 0, 1, 1);
        }
        if (!placed) newPictures_.push_back({first, unsigned(scratch_.size()) - first, s->picture});
        addItem(s->order, first);
      } else if (auto* t = As<TextMesh>(comp)) {
        if (!t->enabled || t->text.empty()) continue;
        const TextLayout& lay = t->CurrentLayout();
        TextureId atlas = textures.Atlas(GlobalFont().Atlas());
        unsigned first = unsigned(scratch_.size());
        for (const GlyphQuad& g : lay.quads) {
          DrawQuad q;
          q.texture = atlas;
          Corners(m, g.min.x, g.min.y, g.max.x, g.max.y, q);
          q.uv[0] = {g.uvMin.x, g.uvMax.y};
          q.uv[1] = {g.uvMax.x, g.uvMax.y};
          q.uv[2] = {g.uvMax.x, g.uvMin.y};
          q.uv[3] = {g.uvMin.x, g.uvMin.y};
          q.color = t->color;
          scratch_.push_back(q);
        }
        addItem(t->order, first);
      } else if (auto* p = As<Particles>(comp)) {
        if (p->Live().empty()) continue;
        unsigned first = unsigned(scratch_.size());
        TextureRegion region;
        bool placed = textures.Find(p->picture, region);
        const Vec2 uvBottomLeft = region.Map({0, 1}), uvBottomRight = region.Map({1, 1});
        const Vec2 uvTopRight = region.Map({1, 0}), uvTopLeft = region.Map({0, 0});
        for (const auto& pt : p->Live()) {
          float life = pt.age / pt.life;
          Color col = p->startColor;
          if (p->fade) col.a *= 1 - life;
          DrawQuad q;
          q.texture = region.texture;
          float h = pt.size * 0.5f;
          float len = h;
          Vec2 dir{1, 0};
          float rot = pt.rot * kDeg2Rad;
          if (p->stretch > 0) {
            float sp = pt.vel.Length();
            // Half the length, never below half the size: size 0.2 at speed 10 with stretch 0.1
            // gives 0.5 along the motion and 0.1 across. At speed 0 dir stays (1, 0), which avoids
            // dividing by zero.
            len = std::max(h, sp * p->stretch * 0.5f);
            if (sp > 0) dir = pt.vel * (1 / sp);
          } else {
            dir = {std::cos(rot), std::sin(rot)};
          }
          Vec2 side{-dir.y, dir.x};
          Vec2 a = pt.pos - dir * len - side * h, b = pt.pos + dir * len - side * h;
          Vec2 cc = pt.pos + dir * len + side * h, d = pt.pos - dir * len + side * h;
          q.corner[0] = m.TransformPoint({a.x, a.y, 0});
          q.corner[1] = m.TransformPoint({b.x, b.y, 0});
          q.corner[2] = m.TransformPoint({cc.x, cc.y, 0});
          q.corner[3] = m.TransformPoint({d.x, d.y, 0});
          q.uv[0] = uvBottomLeft;
          q.uv[1] = uvBottomRight;
          q.uv[2] = uvTopRight;
          q.uv[3] = uvTopLeft;
          q.color = col;
          scratch_.push_back(q);
        }
        if (!placed) newPictures_.push_back({first, unsigned(scratch_.size()) - first, p->picture});
        addItem(p->order, first);
      }
    }
  }
  // After the node's own components, so at equal order and depth the children get a later seq and
  // draw over their parent.
  for (std::size_t i = 0; i < n.ChildCount(); ++i) Visit(*n.Child(i), m, cam, textures);
  if (pushed) --groupDepth_;
}

void DrawBuilder::PlaceNewPictures(TextureCache& textures) {
  if (newPictures_.empty()) return;
  pictures_.clear();
  for (const NewPicture& n : newPictures_) pictures_.push_back(n.picture);
  // One call with the whole frame's pictures, before any region is asked for, lets the cache place
  // them together.
  textures.Prepare(pictures_);
  for (const NewPicture& n : newPictures_) {
    TextureRegion region = textures.Get(n.picture);
    for (unsigned q = n.firstQuad; q < n.firstQuad + n.quadCount; ++q) {
      scratch_[q].texture = region.texture;
      for (Vec2& uv : scratch_[q].uv) uv = region.Map(uv);
    }
  }
  // Also drops the shared pointers, so the builder keeps no picture alive between frames.
  newPictures_.clear();
  pictures_.clear();
}

}  // namespace eng
