// The overlay below "Effects" (phone, map, camera viewer, info panel,
// flashlight, effects the game copies), the map's links to scenes, the intro
// scene and the templates and materials loaded by name.
#include <nlohmann/json.hpp>

#include "engine/scene/components.h"
#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

// Applies holder tables: "" is the scene's root, every other holder is found
// by exact name below `searchRoot` (null: below the root); a holder that is
// missing is the finding of its own row.
void ApplyHolderRules(const Content& c, Report& r, const eng::Node& root, const eng::Node* searchRoot,
                      const std::vector<HolderRule>& rules, const std::string& ruleId) {
  for (const HolderRule& row : rules) {
    // An empty holder means the root itself even when a search root is given, so an overlay row
    // can still describe a node under the level, while named holders are looked up below "Effects"
    // and are not confused with a scene's node of the same name.
    const eng::Node* holder =
        row.holder.empty() ? &root : FindFirst(searchRoot ? *searchRoot : root, Match::Exact, row.holder);
    if (!holder) continue;
    ApplyNodeRule(c, r, *holder, row.node, ruleId);
    // The uniqueness and layer checks compare whole names, so a row with another kind of match is
    // done after ApplyNodeRule.
    if (row.node.match != Match::Exact) continue;
    std::vector<const eng::Node*> found = FindAll(*holder, Match::Exact, row.node.name);
    // The holder may carry the searched name itself, so it is removed first. Index 0 is then the
    // node the game takes, and the loop starts at 1: three matches give two findings.
    std::erase(found, holder);
    for (std::size_t i = 1; i < found.size(); ++i)
      r.Fail(c.Where(*found[i]), "name-unique",
             "a second " + Quote(row.node.name) + " below " + Quote(holder->Name()) +
                 ": the game takes the first");
    // An empty layer in the row makes no demand. The layer is read from the first match, the one
    // the uniqueness loop accepts.
    if (!found.empty() && !row.layer.empty() && row.layer != eng::LayerName(found[0]->GetLayer()))
      r.Fail(c.Where(*found[0]), ruleId, "must be on the " + Quote(row.layer) + " layer");
  }
}

void CheckEffects(const Content& c, Report& r) {
  const eng::Node* effects = OverlayRoot(c);
  if (!effects) {
    // Without the overlay root the other rows have nowhere to look up their holders, so the first
    // row alone is applied, from the level's root.
    ApplyHolderRules(c, r, *c.Level(), nullptr, {OverlayRules().front()}, "overlay-node");
    return;
  }
  ApplyHolderRules(c, r, *c.Level(), effects, OverlayRules(), "overlay-node");
  if (!ActiveInHierarchy(*effects))
    r.Fail(c.Where(*effects), "overlay-node",
           "\"Effects\" must be active when the level loads, so the game finds it");

  if (const eng::Node* honey = FindFirst(*effects, Match::Exact, "honey")) {
    if (honey->ActiveSelf())
      r.Fail(c.Where(*honey), "overlay-node",
             "the honey jar template must be inactive: only its copies are shown");
    if (const auto* box = honey->Get<eng::HitBox>(); box && box->trigger)
      r.Fail(c.Where(*honey), "overlay-node",
             "the honey jar's hit box must take part in picking, so a placed jar can be taken back");
  }
  if (const eng::Node* noise = FindFirst(*effects, Match::Exact, "Noise")) {
    // The child count is tested first, so that Child(0) is not asked of a node without children.
    if (noise->ChildCount() == 0 || !HasComponent(*noise->Child(0), "Sprite"))
      r.Fail(c.Where(*noise), "overlay-node",
             "the noise needs a first child with a Sprite: the veil that fades out");
  }
}

// Names on the map that point at scenes must point at existing ones.
void CheckMapLinks(const Content& c, Report& r) {
  // A missing map ends this check without a finding; CheckIndicator reports it for the alarm rooms
  // it visits.
  const eng::Node* map = OverlayNode(c, "Map");
  if (!map) return;
  Walk(*map, [&](const eng::Node& n) {
    const std::string& name = n.Name();
    std::string target, role;
    if (name.starts_with("camera")) {
      // Seven is the six letters of "camera" plus one separator: "camera_room1" gives at = 7 and
      // the target "room1". A bare "camera" has size 6, so at lies past the end, where substr
      // would throw; the target is left empty instead.
      std::size_t at = name.rfind("camera") + 7;
      target = at <= name.size() ? name.substr(at) : "";
      role = "camera button";
    } else if (name.starts_with("label_room")) {
      // Six skips "label" and its "_", so "label_room1" gives "room1": the word "room" stays,
      // being part of the scene's name.
      target = name.substr(name.rfind("label") + 6);
      role = "room label";
    } else if (Contains(name, "ind_")) {
      // The branch looks for "ind_" anywhere in the name, this test at its start. "ind_room1" goes
      // on to the lookup, while "old_ind_room1" is reported and left, since cutting four
      // characters off it would give a meaningless target.
      if (!name.starts_with("ind_")) {
        r.Fail(c.Where(n), "map-target",
               "holds \"ind_\", so the map hides it as an indicator and the alarm logic may take it for one");
        return;
      }
      target = name.substr(4);
      role = "indicator";
    } else {
      return;
    }
    if (!c.Scene(target))
      r.Fail(c.Where(n), "map-target",
             "a " + role + " for " + Quote(target) + ", which is no scene of the level");
  });
}

void CheckIntro(const Content& c, Report& r) {
  if (!c.Intro()) {
    r.Warn({"Scenes/Intro.json", "-"}, "intro-node", "there is no intro scene yet: the game opens the level");
    return;
  }
  ApplyHolderRules(c, r, *c.Intro(), nullptr, IntroRules(), "intro-node");
  bool driver = false;
  // The flag is or-ed so that a later node without the component cannot clear it.
  Walk(*c.Intro(), [&](const eng::Node& n) { driver = driver || HasComponent(n, "Intro"); });
  if (!driver)
    r.Fail(c.Where(*c.Intro()), "intro-node", "no node carries the Intro component that runs the sequence");
}

void CheckTemplates(const Content& c, Report& r) {
  for (const TemplateRule& rule : TemplateRules()) {
    const eng::Node* root = c.Template(rule.path);
    if (!root) {
      r.Fail({rule.path + ".json", "-"}, "template",
             "the game loads the template " + Quote(rule.path) + " by name");
      continue;
    }
    RequireComponents(c, r, *root, rule.rootComponents, Severity::Failure, "template",
                      "the game relies on them");
    for (const NodeRule& node : rule.nodes) ApplyNodeRule(c, r, *root, node, "template");
  }
  for (const std::string& name : RequiredMaterials())
    if (!c.AssetExists("Materials/" + name, {".json"}))
      r.Fail({"Materials/" + name + ".json", "-"}, "material",
             "the game loads the material " + Quote(name) + " by name");
}

}  // namespace

void CheckOverlay(const Content& c, Report& r) {
  // CheckEffects dereferences the level, so it needs this guard. The intro and the templates do
  // not depend on the level and are checked even when it is missing.
  if (c.Level()) {
    CheckEffects(c, r);
    CheckMapLinks(c, r);
  }
  CheckIntro(c, r);
  CheckTemplates(c, r);
}

}  // namespace validator
