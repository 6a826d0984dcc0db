/*
 * Turns node rules into findings and supplies the wording and level lookups that the checks share.
 * ApplyNodeRule chooses where to search from the rule's place, ApplyAt gathers and counts the
 * matches there, and RequireComponents tests the matches for their components. The text comes from
 * Describe, JoinQuoted and Quote, so findings of one sort read alike. No state is kept between
 * calls: findings go into the Report passed in. The lookups at the end cope with a level that is
 * null.
 */
#include "validator/check_common.h"

#include <algorithm>

namespace validator {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The separator goes before each item but the first, and the last one gets "and": a, b, c becomes
// "a", "b" and "c". One item stands alone, and an empty list gives empty text.
std::string JoinQuoted(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += i + 1 == items.size() ? " and " : ", ";
    out += Quote(items[i]);
  }
  return out;
}

// Joins count, match, name, place and holder in that order. A minimum of 1, Contains, "door",
// Front and under "wall" give: a node whose name contains "door" on the front side below "wall". A
// minimum of 0 is worded like 1.
std::string Describe(const NodeRule& rule) {
  std::string text = rule.min > 1 ? std::to_string(rule.min) + " nodes whose names" : "a node";
  const bool plural = rule.min > 1;
  switch (rule.match) {
    case Match::Exact:
      text += plural ? " are " : " named ";
      break;
    case Match::Contains:
      text += plural ? " contain " : " whose name contains ";
      break;
    case Match::Prefix:
      text += plural ? " start with " : " whose name starts with ";
      break;
  }
  text += Quote(rule.name);
  switch (rule.place) {
    case Place::Front:
      text += " on the front side";
      break;
    case Place::Back:
      text += " on the back side";
      break;
    case Place::EachSide:
      text += " on each side";
      break;
    case Place::SceneChild:
      text += " as a direct child";
      break;
    case Place::Anywhere:
      break;
  }
  if (!rule.under.empty()) text += " below " + Quote(rule.under);
  return text;
}

std::vector<std::string> MissingComponents(const eng::Node& node, const std::vector<std::string>& required) {
  std::vector<std::string> missing;
  for (const std::string& type : required)
    if (!HasComponent(node, type)) missing.push_back(type);
  return missing;
}

// All missing types go into one finding, such as: lacks the components "Sprite" and "HitBox". The
// reason follows in brackets unless it is empty.
bool RequireComponents(const Content& c, Report& r, const eng::Node& node,
                       const std::vector<std::string>& required, Severity severity, const std::string& rule,
                       const std::string& why) {
  std::vector<std::string> missing = MissingComponents(node, required);
  if (missing.empty()) return true;
  r.Add(severity, c.Where(node), rule,
        "lacks the component" + std::string(missing.size() > 1 ? "s " : " ") + JoinQuoted(missing) +
            (why.empty() ? "" : " (" + why + ")"));
  return false;
}

namespace {

// Works in three steps: collect by name, drop what is not below rule.under, then compare the count
// with rule.min. The filter comes before the count, so a match in the wrong place cannot satisfy
// the rule.
void ApplyAt(const Content& c, Report& r, const eng::Node& reportAt, const eng::Node& searchRoot,
             bool directOnly, const NodeRule& rule, const std::string& ruleId) {
  std::vector<const eng::Node*> found;
  if (directOnly) {
    for (const auto& child : searchRoot.Children())
      if (NameMatches(child->Name(), rule.match, rule.name)) found.push_back(child.get());
  } else {
    // The search root itself is never counted, so a scene whose own name fits the rule does not
    // fulfil it.
    for (const eng::Node* n : FindAll(searchRoot, rule.match, rule.name))
      if (n != &searchRoot) found.push_back(n);
  }
  if (!rule.under.empty())
    std::erase_if(found, [&](const eng::Node* n) {
      // Climbs from the parent up to the search root, which is left out. An ancestor with the
      // exact name at any depth between them keeps the node; the search root's own name does not
      // count.
      for (const eng::Node* p = n->Parent(); p && p != &searchRoot; p = p->Parent())
        if (p->Name() == rule.under) return false;
      return true;
    });
  // A shortfall is reported once and ends the rule, so the nodes that were found are not tested
  // for components.
  if (static_cast<int>(found.size()) < rule.min) {
    std::string have = found.empty() ? "" : " (it has " + std::to_string(found.size()) + ")";
    r.Add(rule.severity, c.Where(reportAt), ruleId, "needs " + Describe(rule) + have + ": " + rule.why);
    return;
  }
  if (rule.components.empty()) return;
  if (rule.firstOnly) found.resize(1);
  for (const eng::Node* n : found)
    RequireComponents(c, r, *n, rule.components, rule.severity, ruleId, rule.why);
}

}  // namespace

// A rule's own id wins over defaultRule. EachSide applies the rule to each side separately: a
// minimum of 1 asks for one node in front and one in back, and a shortfall is reported at the side
// that has it.
void ApplyNodeRule(const Content& c, Report& r, const eng::Node& holder, const NodeRule& rule,
                   const std::string& defaultRule) {
  const std::string ruleId = rule.rule.empty() ? defaultRule : rule.rule;
  // Looks at direct children only, so a deeper node named "front" or "back" is not taken for a
  // side.
  auto side = [&](const char* name) -> const eng::Node* {
    for (const auto& child : holder.Children())
      if (child->Name() == name) return child.get();
    return nullptr;
  };
  switch (rule.place) {
    case Place::Anywhere:
      ApplyAt(c, r, holder, holder, false, rule, ruleId);
      break;
    case Place::SceneChild:
      ApplyAt(c, r, holder, holder, true, rule, ruleId);
      break;
    case Place::Front:
    case Place::Back:
      // A missing side is reported by the scene's own structure rule.
      if (const eng::Node* s = side(rule.place == Place::Front ? "front" : "back"))
        ApplyAt(c, r, *s, *s, false, rule, ruleId);
      break;
    case Place::EachSide:
      for (const char* name : {"front", "back"})
        if (const eng::Node* s = side(name)) ApplyAt(c, r, *s, *s, false, rule, ruleId);
      break;
  }
}

Severity UnlessPlaceholders(const Content& c) {
  return c.AnyPlaceholder() ? Severity::Warning : Severity::Failure;
}

// Without a level, the location falls back to the level file's fixed path, so a finding still has
// somewhere to point.
Location LevelLocation(const Content& c) {
  if (!c.Level()) return {"Scenes/Level.json", "-"};
  Location where = c.Where(*c.Level());
  where.node = c.Level()->Name();
  return where;
}

const eng::Node* OverlayRoot(const Content& c) {
  return c.Level() ? FindFirst(*c.Level(), Match::Exact, kOverlayRoot) : nullptr;
}

// A null root is passed on as null, so callers need only one test for a missing level, overlay or
// node.
const eng::Node* OverlayNode(const Content& c, const std::string& name) {
  const eng::Node* root = OverlayRoot(c);
  return root ? FindFirst(*root, Match::Exact, name) : nullptr;
}

}  // namespace validator
