// Names are behaviour: a word inside a name switches a rule on. Every name in
// the scenes, in the bears and in the overlay's nodes that are copied into
// scenes must hold its words on purpose: a name that holds a word matches
// one of the word's patterns or is one of the meant names.
#include <algorithm>

#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

void CheckName(const Content& c, Report& r, const eng::Node& n) {
  const std::string& name = n.Name();
  const std::vector<std::string>& meant = MeantNames();
  if (std::find(meant.begin(), meant.end(), name) != meant.end()) return;
  for (const WordRule& word : BehaviourWords()) {
    if (!Contains(name, word.word)) continue;
    bool allowed = std::any_of(word.allowed.begin(), word.allowed.end(),
                               [&](const std::string& pattern) { return PatternMatches(name, pattern); });
    if (!allowed)
      r.Fail(c.Where(n), "behaviour-word",
             "the name holds " + Quote(word.word) + " (" + word.behaviour +
                 "), which this node is not named to have: rename it, or add it to the meant names");
  }
}

// Every node below root, root itself left out: roots are named by their own rules.
void CheckBelow(const Content& c, Report& r, const eng::Node& root) {
  for (const auto& child : root.Children()) Walk(*child, [&](const eng::Node& n) { CheckName(c, r, n); });
}

}  // namespace

void CheckNames(const Content& c, Report& r) {
  if (!c.Level()) return;
  for (const SceneEntry& scene : c.Scenes()) CheckBelow(c, r, *scene.node);
  if (const eng::Node* bears = FindFirst(*c.Level(), Match::Exact, kBearsRoot))
    for (const BearKind& kind : BearKinds())
      if (const eng::Node* bear = FindFirst(*bears, Match::Exact, kind.name)) CheckBelow(c, r, *bear);
  for (const std::string& name : CopiedOverlayNodes())
    if (const eng::Node* n = OverlayNode(c, name)) CheckBelow(c, r, *n);
}

}  // namespace validator
