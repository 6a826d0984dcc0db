/*
 * Darkens the screen around a square light sprite that follows the pointer. Start finds the sprite
 * and bands among the node's direct children and measures the screen; LateUpdate then hands the
 * pointer's world point to Place, which skips any child not found. The visible height is fixed, so
 * a resize changes the width alone.
 */
#include "game/core/flashlight.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/scene/components.h"
#include "game/core/global.h"
#include "game/core/pointer.h"

namespace game {

namespace {
eng::Node* DirectChild(eng::Node* n, const char* name) {
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (n->Child(i)->Name() == name) return n->Child(i);
  return nullptr;
}
}  // namespace

void Flashlight::Load(const eng::FieldReader& r) { sz = r.Float("sz", 10.24f); }

std::unique_ptr<eng::Component> Flashlight::Clone() const {
  auto c = std::make_unique<Flashlight>(*this);
  // The copied pointers name the original's children; the clone's own are found in its Start.
  c->f = c->bleft = c->bright = c->btop = c->bbottom = nullptr;
  return c;
}

float Flashlight::Aspect() const { return Global::Camera ? Global::Camera->aspect : eng::Input().Aspect(); }

void Flashlight::Start() {
  eng::Node* n = GetNode();
  f = DirectChild(n, "flashpos");
  bleft = DirectChild(n, "flblackleft");
  bright = DirectChild(n, "flblackright");
  btop = DirectChild(n, "flblacktop");
  bbottom = DirectChild(n, "flblackbottom");
  sh = Global::height;
  sw = Global::height * Aspect();
}

void Flashlight::LateUpdate() {
  // The screen's shape may change while the overlay is up (a rotation).
  if (eng::Input().resized) sw = Global::height * Aspect();
  eng::Vec3 p = PointerWorldPos();
  Place(p.x, p.y);
}

void Flashlight::Place(float x, float y) {
  const float W = sw / 2, V = sh / 2, s = sz / 2;
  // The bands are 0.02-unit squares at scale 1: a scale of 50 d covers d units.
  if (f) f->SetWorldPosition({x, y, 0});
  if (bleft) {
    // The gap between screen edge and light, or 0 once the light reaches past the edge. With W =
    // 8, s = 5.12 and x = 0, a is 2.88 and the band's centre -6.56, so it spans -8 to -5.12.
    float a = x - s < -W ? 0 : std::fabs(x - s + W);
    bleft->SetWorldPosition({x - s - a / 2, 0, 0});
    bleft->localScale = {50 * a, 50 * sh, 1};
  }
  if (bright) {
    float c = x + s > W ? 0 : std::fabs(x + s - W);
    bright->SetWorldPosition({x + s + c / 2, 0, 0});
    bright->localScale = {50 * c, 50 * sh, 1};
  }
  // Only as wide as the light, since the side bands already cover the full height.
  if (btop) {
    float l = y + s > V ? 0 : std::fabs(y + s - V);
    btop->SetWorldPosition({x, y + s + l / 2, 0});
    btop->localScale = {50 * sz, 50 * l, 1};
  }
  if (bbottom) {
    float w = y - s < -V ? 0 : std::fabs(y - s + V);
    bbottom->SetWorldPosition({x, y - s - w / 2, 0});
    bbottom->localScale = {50 * sz, 50 * w, 1};
  }
}

}  // namespace game
