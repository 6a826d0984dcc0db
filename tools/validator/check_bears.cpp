// The bear templates below "Bears": one per kind, found by its exact name,
// each with the controller, a sort group and every part the animation
// drives, whose hit boxes frame the pivots and never take a tap.
#include "engine/scene/components.h"
#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

// A missing part ends the check, while a duplicate is reported once, at the second node, and the
// first is still checked in full. The hit box is looked at only when no required component is
// missing, so an incomplete part gets one finding rather than several.
void CheckPart(const Content& c, Report& r, const eng::Node& bear, const std::string& part) {
  std::vector<const eng::Node*> found = FindAll(bear, Match::Exact, part);
  if (found.empty()) {
    r.Fail(c.Where(bear), "bear-part", "the bear template needs its part " + Quote(part));
    return;
  }
  if (found.size() > 1)
    r.Fail(c.Where(*found[1]), "name-unique",
           "a second part " + Quote(part) + ": the bear drives only the first");
  const eng::Node& n = *found[0];
  if (!RequireComponents(c, r, n, BearPartComponents(), Severity::Failure, "bear-part",
                         "a part is coloured, hidden and turned about pivots framed by its hit box"))
    return;
  const auto* box = n.Get<eng::HitBox>();
  if (!box) return;
  if (!box->trigger)
    r.Fail(c.Where(n), "bear-part",
           "the part's hit box must be a trigger, so a bear never hides a door from a tap");
  // Either side being zero or negative is enough to fail: a box of 0 by 3 has no area.
  if (box->size.x <= 0 || box->size.y <= 0)
    r.Fail(c.Where(n), "bear-part", "the part's hit box has no area: it frames the part's pivots");
}

// The result for the root is ignored on purpose of coverage: the parts are checked even if the
// root lacks a component. The mask is asked for only from kinds that wear one.
void CheckTemplate(const Content& c, Report& r, const eng::Node& bear, const BearKind& kind) {
  RequireComponents(
      c, r, bear, BearRootComponents(), Severity::Failure, "bear-template",
      "a bear's root carries its controller and the sort group that places it among a scene's sprites");
  for (const std::string& part : BearParts()) CheckPart(c, r, bear, part);
  if (kind.wearsMask) CheckPart(c, r, bear, kBearMask);
  const std::vector<std::string>& eyes = BearEyes();
  Walk(bear, [&](const eng::Node& n) {
    // The name is matched as a substring but excused only by an exact entry in BearEyes(), so
    // "x_eye_glow" fails unless that whole name is listed. The walk covers the entire template,
    // not just the listed parts.
    if (Contains(n.Name(), "_eye") && std::find(eyes.begin(), eyes.end(), n.Name()) == eyes.end())
      r.Fail(c.Where(n), "bear-part",
             "only the eyes may contain \"_eye\": nodes named so keep their colour in the dark, like eyes");
  });
}

}  // namespace

// Goes from the "Bears" root to one template per kind. Without a level there is nothing to search,
// and without the root the templates are not reported one by one.
void CheckBears(const Content& c, Report& r) {
  if (!c.Level()) return;
  std::vector<const eng::Node*> roots = FindAll(*c.Level(), Match::Exact, kBearsRoot);
  if (roots.empty()) {
    r.Fail(LevelLocation(c), "bear-template",
           "the level needs the root \"Bears\" that holds the bear templates");
    return;
  }
  if (roots.size() > 1)
    r.Fail(c.Where(*roots[1]), "name-unique", "a second \"Bears\": the game takes the first it finds");
  const eng::Node& bears = *roots[0];
  // An inactive root is reported, but the templates below it are still checked, so one run shows
  // their findings as well.
  if (!ActiveInHierarchy(bears))
    r.Fail(c.Where(bears), "bear-template",
           "\"Bears\" must be active when the level loads, so the game finds it");
  for (const BearKind& kind : BearKinds()) {
    std::vector<const eng::Node*> found = FindAll(bears, Match::Exact, kind.name);
    if (found.empty()) {
      r.Fail(c.Where(bears), "bear-template", "needs the bear template " + Quote(kind.name));
      // Only this kind is given up; the remaining kinds are still checked.
      continue;
    }
    if (found.size() > 1)
      r.Fail(c.Where(*found[1]), "name-unique",
             "a second template " + Quote(kind.name) + ": bears are copied from the first");
    CheckTemplate(c, r, *found[0], kind);
  }
}

}  // namespace validator
