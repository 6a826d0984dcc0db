/*
 * Stateless helpers for the rest of the game. The name searches share two templates, one going
 * down the tree and one going up, and differ only in the test they pass in. CalcBounds measures
 * what a node draws so that labels can be fitted, and RepEx blanks a text while keeping its
 * layout. The remaining functions are small steps on strings, numbers and random draws.
 */
#include "game/core/utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/lens.h"
#include "engine/scene/picking.h"
#include "engine/scene/text_mesh.h"
#include "engine/text/utf8.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"

namespace game {

namespace {

// Returns the first match with a parent tested before its children, and children in order. A null
// node gives null, so the result of a failed search can be passed straight into the next one.
template <class Match>
eng::Node* SearchDown(eng::Node* node, const Match& match) {
  if (!node) return nullptr;
  if (match(node->Name())) return node;
  for (std::size_t i = 0; i < node->ChildCount(); ++i)
    if (eng::Node* found = SearchDown(node->Child(i), match)) return found;
  return nullptr;
}

template <class Match>
eng::Node* SearchUp(eng::Node* node, const Match& match) {
  for (eng::Node* n = node; n; n = n->Parent())
    if (match(n->Name())) return n;
  return nullptr;
}

}  // namespace

eng::Node* Utils::FindChild(eng::Node* node, std::string_view name) {
  return SearchDown(node, [name](const std::string& n) { return n == name; });
}

eng::Node* Utils::FindChildCon(eng::Node* node, std::string_view part) {
  return SearchDown(node, [part](const std::string& n) { return n.find(part) != std::string::npos; });
}

eng::Node* Utils::FindParent(eng::Node* node, std::string_view name) {
  return SearchUp(node, [name](const std::string& n) { return n == name; });
}

eng::Node* Utils::FindParentCon(eng::Node* node, std::string_view part) {
  return SearchUp(node, [part](const std::string& n) { return n.find(part) != std::string::npos; });
}

// Only the first node of that name is tried: if it has no ObjectController the result is null,
// even when a later node of the same name has one.
ObjectController* Utils::FindOC(eng::Node* node, std::string_view name) {
  eng::Node* n = FindChild(node, name);
  return n ? n->Get<ObjectController>() : nullptr;
}

eng::Node* Utils::FindTop(const eng::World& world, const eng::Camera::Ray& ray, const std::string& lim) {
  eng::RayQuery q{ray.origin, ray.dir, std::nullopt, false};
  // Without a name the layer stays unset, which leaves the query open to every layer.
  if (!lim.empty()) q.layer = eng::LayerFromName(lim);
  return eng::PickTop(eng::RaycastAll(world, q));
}

eng::Vec2 Utils::Unproject(eng::Vec2 point) { return eng::LensSample(point, Global::Lens); }

namespace {

struct LocalBox {
  eng::Vec2 min, max;
};

// A text mesh takes precedence over a sprite on the same node. False means there is neither, and
// box is then left unset.
bool RendererBox(const eng::Node& node, LocalBox& box) {
  if (auto* text = node.Get<eng::TextMesh>()) {
    eng::TextBounds b = text->LocalBounds();
    box = {b.center - b.extents, b.center + b.extents};
    return true;
  }
  if (auto* sprite = node.Get<eng::Sprite>()) {
    eng::Vec2 sz = sprite->DrawnSize();
    // The pivot is a fraction of the size: a 2 by 1 sprite with pivot 0.5, 0.5 spans -1 to 1
    // across and -0.5 to 0.5 up.
    eng::Vec2 lo{-sprite->pivot.x * sz.x, -sprite->pivot.y * sz.y};
    box = {lo, lo + sz};
    return true;
  }
  return false;
}

}  // namespace

eng::Vec3 Utils::CalcBounds(eng::Node& node) {
  LocalBox box;
  if (!RendererBox(node, box)) return {};
  // Measured in the node's own plane, with the scales of the node and its
  // ancestors but none of their rotations: a label fitted while its scene is
  // turned edge-on (a side turn) must not measure as nearly zero wide.
  eng::Mat4 m = eng::Mat4::TRS({0, 0, 0}, eng::Quat{}, node.LossyScale());
  // Starting from the infinities lets the first corner set both ends. All four corners are
  // compared because a negative scale swaps left and right or top and bottom.
  eng::Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (float x : {box.min.x, box.max.x})
    for (float y : {box.min.y, box.max.y}) {
      eng::Vec3 p = m.TransformPoint({x, y, 0});
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  eng::Vec3 size = hi - lo;
  eng::Vec3 s = node.localScale;
  // A side with a local scale of 0 measures 0 instead of dividing by zero.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(size.x, s.x), div(size.y, s.y), div(size.z, s.z)};
}

std::string Utils::RepEx(std::string_view s, std::string_view e) {
  // An empty e would be found at position 0, so it is treated as not found and the whole text is
  // blanked.
  std::size_t i = e.empty() ? std::string_view::npos : s.find(e);
  auto blank = [](std::string_view part, std::string& out) {
    // Decoding first gives one space per character, however many bytes it takes. With "c" kept,
    // "ab\ncd" becomes two spaces, the line feed, "c" and one space.
    for (char32_t c : eng::DecodeUtf8(part)) out += c == U'\n' ? '\n' : ' ';
  };
  std::string out;
  if (i == std::string_view::npos) {
    blank(s, out);
    return out;
  }
  blank(s.substr(0, i), out);
  out += e;
  blank(s.substr(i + e.size()), out);
  return out;
}

int Utils::GetNums(std::string_view s) {
  std::string digits;
  for (char c : s)
    if ((c >= '0' && c <= '9') || c == '-') digits += c;
  int value = 0;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole collected string must be one number. "room12" gives 12 and "a-3" gives -3, but "3-4"
  // stops at the inner minus and gives 0, as do an empty string and a value too large for int.
  if (err != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

std::string Utils::ReplaceAtIndex(std::size_t i, char c, std::string word) {
  // The index counts bytes, and one past the end leaves the word as it is.
  if (i < word.size()) word[i] = c;
  return word;
}

float Utils::Upto(float a, float max, float step) {
  // Without the snap the value would keep closing in on max without settling on it. From 0 towards
  // 10 with step 0.5 it goes 5, 7.5, 8.75 and so on, then takes max exactly once it is within eps.
  if (std::fabs(a - max) < eps) return max;
  return a + (max - a) * step;
}

float Utils::RndSign() { return eng::GlobalRandom().Value() < 0.5f ? 1.0f : -1.0f; }

bool Utils::RndBool() { return eng::GlobalRandom().Value() < 0.5f; }

}  // namespace game
