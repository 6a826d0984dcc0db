/*
 * Turns a localisation key into the text a label draws. Change stores the key in the scene
 * object's resource, and Translate builds the visible text from that resource and sets its size.
 * Texting drives the same path with a growing character count, one step at a time. Each of these
 * first calls Notnull, which finds the components on the label's node.
 */
#include "game/core/text_controller.h"

#include <algorithm>
#include <utility>

#include "engine/scene/node.h"
#include "engine/text/utf8.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game/core/utils.h"

namespace game {

void TextController::Load(const eng::FieldReader& r) { noinit = r.Bool("noinit", false); }

std::unique_ptr<eng::Component> TextController::Clone() const {
  auto c = std::make_unique<TextController>(*this);
  // The copied pointers belong to the source's node; cleared, they make Notnull look up the
  // clone's own components.
  c->t = c->mr = nullptr;
  c->oc = nullptr;
  c->b = nullptr;
  return c;
}

void TextController::Notnull() {
  if (t && oc) return;
  eng::Node* n = GetNode();
  t = mr = n->Get<eng::TextMesh>();
  oc = n->Get<ObjectController>();
  b = n->Get<eng::HitBox>();
}

void TextController::Start() {
  Notnull();
  if (!noinit) Translate(0, -1, "");
}

void TextController::Change(const std::string& text, bool tr, float fs) {
  Notnull();
  if (oc) oc->resource = text;
  if (t) t->text = text;
  if (tr) Translate(0, fs, "");
}

bool TextController::ChangeA(const std::string& text, int p, float fs, const std::string& ex) {
  Change(text, false, fs);
  return Translate(p, fs, ex);
}

bool TextController::Translate(int p, float fs, const std::string& ex) {
  Notnull();
  if (!t || !oc) return false;
  // The label is measured at size 1, so the fit computed below can be used directly as the new
  // size.
  t->style.characterSize = 1;
  t->text = oc->resource;
  std::string text = Locale::Instance().Get(oc->resource);
  if (!ex.empty()) text = Utils::RepEx(text, ex);
  text = eng::ToUpperUtf8(text);
  // The cut follows the upper-casing, so p counts characters of the text as it is shown.
  if (p > 0 && std::size_t(p) < eng::Utf8Length(text)) text = eng::Utf8Prefix(text, std::size_t(p));
  t->text = text;

  float size = 1;
  if (fs > 0) {
    size = fs;
  } else if (b) {
    // A side the text does not extend along sets no limit; an empty text keeps size 1.
    eng::Vec3 drawn = Utils::CalcBounds(*GetNode());
    float fit = -1;
    if (drawn.x > 0) fit = 0.9f * b->size.x / drawn.x;
    // The tighter side wins: a text of 6 by 1 in a box of 3 by 1 gives 0.45 and 0.9, so the size
    // is 0.45. The factor 0.9 leaves a margin.
    if (drawn.y > 0) fit = fit < 0 ? 0.9f * b->size.y / drawn.y : std::min(fit, 0.9f * b->size.y / drawn.y);
    if (fit > 0) size = fit;
  }
  t->style.characterSize = size;
  return eng::Utf8Length(text) >= std::size_t(std::max(p, 0));
}

eng::Routine TextController::Texting(TextController* label, std::string key, float speed, float fs) {
  return TextingSteps(label, std::move(key), speed, fs).Kind("Texting");
}

eng::Routine TextController::TextingSteps(TextController* label, std::string key, float speed, float fs) {
  for (int n = 1;; ++n) {
    // A text of three characters runs steps 1 to 3, and step 4 returns false and ends the routine.
    // A label without its text mesh or scene object ends it at the first step.
    if (!label->ChangeA(key, n, fs, "")) co_return;
    co_await eng::Seconds(speed);
  }
}

}  // namespace game
