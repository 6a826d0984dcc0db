// Names are behaviour: a word inside a name switches a rule on. Every name in
// the scenes and in the overlay's nodes that are copied into scenes must hold
// its words on purpose: a name that holds a word matches one of the word's
// patterns or is one of the meant names. A bear's parts and props need no
// word at all: inside a bear, even a well-formed "light_lamp…" would light
// the room the bear stands in.
#include <algorithm>

#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

void CheckName(const Content& c, Report& r, const eng::Node& n, bool patternsApply) {
  const std::string& name = n.Name();
  const std::vector<std::string>& meant = MeantNames();
  if (std::find(meant.begin(), meant.end(), name) != meant.end()) return;
  for (const WordRule& word : BehaviourWords()) {
    if (!Contains(name, word.word)) continue;
    bool allowed = patternsApply &&
                   std::any_of(word.allowed.begin(), word.allowed.end(),
                               [&](const std::string& pattern) { return PatternMatches(name, pattern); });
    if (!allowed)
      r.Fail(
          c.Where(n), "behaviour-word",
          "the name holds " + Quote(word.word) + " (" + word.behaviour + "), which this node is not " +
              (patternsApply ? "named to have" : "meant to have: no behaviour word belongs inside a bear") +
              ": rename it, or add it to the meant names");
  }
}

// Every node below root, root itself left out: roots are named by their own rules.
void CheckBelow(const Content& c, Report& r, const eng::Node& root, bool patternsApply) {
  for (const auto& child : root.Children())
    Walk(*child, [&](const eng::Node& n) { CheckName(c, r, n, patternsApply); });
}

}  // namespace

void CheckNames(const Content& c, Report& r) {
  if (!c.Level()) return;
  for (const SceneEntry& scene : c.Scenes()) CheckBelow(c, r, *scene.node, true);
  if (const eng::Node* bears = FindFirst(*c.Level(), Match::Exact, kBearsRoot))
    for (const BearKind& kind : BearKinds())
      if (const eng::Node* bear = FindFirst(*bears, Match::Exact, kind.name)) CheckBelow(c, r, *bear, false);
  for (const std::string& name : CopiedOverlayNodes())
    if (const eng::Node* n = OverlayNode(c, name)) CheckBelow(c, r, *n, true);
}

}  // namespace validator
