// The level's roots and its scenes: every scene of the plan exists once, is
// active at load, has its two sides and one darkness overlay, holds the nodes
// its set-up names, and can be walked to and from the yard by doors.
#include <map>
#include <queue>
#include <set>

#include "engine/scene/components.h"
#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

// Reads the level without a null test, so CheckLevel must return first when there is none.
void CheckRoots(const Content& c, Report& r) {
  const eng::Node& level = *c.Level();
  std::vector<const eng::Node*> ui;
  // Only active nodes are counted: an inactive "UICamera" neither fulfils the need nor counts as a
  // duplicate.
  for (const eng::Node* n : FindAll(level, Match::Exact, kUICamera))
    if (ActiveInHierarchy(*n)) ui.push_back(n);
  if (ui.empty())
    r.Fail(LevelLocation(c), "level-node",
           "needs an active node named \"UICamera\" with a Camera: the interface camera");
  else if (ui.size() > 1)
    r.Fail(c.Where(*ui[1]), "name-unique", "a second active \"UICamera\": the game takes the first it finds");
  else
    RequireComponents(c, r, *ui[0], {"Camera"}, Severity::Failure, "level-node", "the interface camera");

  std::vector<const eng::Node*> controllers;
  // The world camera is found by its component, not its name, and inactive nodes are collected
  // too. A camera that is switched off therefore gets its own finding instead of being called
  // missing.
  Walk(level, [&](const eng::Node& n) {
    if (HasComponent(n, "CameraController")) controllers.push_back(&n);
  });
  if (controllers.empty()) {
    r.Fail(LevelLocation(c), "level-node", "needs the world camera: a node with a CameraController");
    return;
  }
  if (controllers.size() > 1)
    r.Fail(c.Where(*controllers[1]), "name-unique", "a second CameraController: the level start runs on one");
  const eng::Node& camera = *controllers[0];
  if (!ActiveInHierarchy(camera))
    r.Fail(c.Where(camera), "level-node", "the world camera must be active at load");
  RequireComponents(c, r, camera, WorldCameraComponents(), Severity::Failure, "level-node",
                    "the level start finds them on the world camera's node");
}

// Reports a missing or second "ambience", then tests the first for its Sprite, its colour and its
// hit box. The rule is null for a scene outside the plan, which is then treated as not tappable.
void CheckAmbience(const Content& c, Report& r, const SceneEntry& scene, const SceneRule* rule) {
  std::vector<const eng::Node*> found = FindAll(*scene.node, Match::Exact, "ambience");
  if (found.empty()) {
    r.Fail(c.Where(*scene.node), "scene-ambience",
           "needs a node named \"ambience\": the scene's darkness indicator");
    return;
  }
  if (found.size() > 1)
    r.Fail(c.Where(*found[1]), "scene-ambience",
           "a second \"ambience\": the darkness test reads only the first");
  const eng::Node& amb = *found[0];
  if (!RequireComponents(c, r, amb, {"Sprite"}, Severity::Failure, "scene-ambience",
                         "its colour tells whether the scene is dark"))
    return;
  const auto* sprite = amb.Get<eng::Sprite>();
  if (sprite && sprite->color.Near(eng::Color{0, 0, 0, 1}))
    r.Fail(c.Where(amb), "scene-ambience",
           "is authored opaque black, so the scene counts as dark from the start");
  const auto* box = amb.Get<eng::HitBox>();
  // The two cases differ in what they demand. A tappable ambience must have a hit box, trigger or
  // not; otherwise the box may be absent, but if present it must be a trigger.
  const bool tappable = rule && rule->ambienceTappable;
  if (tappable && !box)
    r.Fail(c.Where(amb), "scene-ambience", "needs a HitBox: a tap on it continues from this screen");
  if (!tappable && box && !box->trigger)
    r.Fail(c.Where(amb), "scene-ambience",
           "its hit box must be a trigger: it covers the scene and would take every tap");
}

// Compares the scene's known direct sides with every node of that name at any depth. A lone
// "front" nested deeper gives two findings: the direct child is missing, and the nested node may
// not use the name.
void CheckSides(const Content& c, Report& r, const SceneEntry& scene) {
  for (const char* side : {"front", "back"}) {
    std::vector<const eng::Node*> found = FindAll(*scene.node, Match::Exact, side);
    const eng::Node* direct = std::string(side) == "front" ? scene.front : scene.back;
    if (!direct)
      r.Fail(c.Where(*scene.node), "scene-sides", std::string("needs a direct child named ") + Quote(side));
    for (const eng::Node* n : found)
      if (n != direct)
        r.Fail(c.Where(*n), "scene-sides",
               std::string("only the scene's side may be named ") + Quote(side) +
                   ": the game finds sides by this name");
  }
}

// Exact names may occur once per scene. For a prefix, different full names may share it, and only
// a repeated full name is a fault.
void CheckUniqueNames(const Content& c, Report& r, const SceneEntry& scene) {
  for (const std::string& name : UniqueSceneNames()) {
    std::vector<const eng::Node*> found = FindAll(*scene.node, Match::Exact, name);
    // Starts at the second match, since the first is the one the game uses. Three nodes of one
    // name give two findings.
    for (std::size_t i = 1; i < found.size(); ++i)
      r.Fail(
          c.Where(*found[i]), "name-unique",
          "a second " + Quote(name) + " in " + Quote(scene.name) + ": the game finds the first by its name");
  }
  for (const std::string& prefix : UniqueScenePrefixes()) {
    std::map<std::string, int> seen;
    // Reports when the count reaches 2 and not again: "num1" three times and "num2" once give a
    // single finding, at the second "num1".
    for (const eng::Node* n : FindAll(*scene.node, Match::Prefix, prefix))
      if (++seen[n->Name()] == 2)
        r.Fail(c.Where(*n), "name-unique",
               "a second " + Quote(n->Name()) + " in " + Quote(scene.name) +
                   ": the game finds the first by its name");
  }
}

// The plan may leave the setting open, and then nothing is demanded.
void CheckInside(const Content& c, Report& r, const SceneEntry& scene, const SceneRule& rule) {
  if (!rule.inside) return;
  const nlohmann::json* fields = InertFields(*scene.node, "SceneController");
  // A missing SceneController or a missing key reads as false, so it passes only where the plan
  // wants false.
  bool inside = fields && fields->value("inside", false);
  if (inside != *rule.inside)
    r.Fail(c.Where(*scene.node), "scene-inside",
           std::string("its SceneController must be authored with inside ") +
               (*rule.inside ? "true" : "false") +
               ": the camera fit and the lens follow it, and its name does not set it");
}

// Doors of a scene, as the walk between scenes follows them.
std::vector<std::string> DoorTargets(const SceneEntry& scene) {
  // May hold repeats and names that are no scene; the search in CheckReach skips both. The scene's
  // own node is left out, so a scene with "door" in its name is not taken for a door.
  std::vector<std::string> targets;
  Walk(*scene.node, [&](const eng::Node& n) {
    if (&n == scene.node || !Contains(n.Name(), "door")) return;
    std::string target = DoorTarget(n.Name());
    if (Contains(target, "forest")) {
      // A forest turn leads on into the passage, or out to the clearing.
      targets.push_back("room_prohod");
      targets.push_back("motel_polyana");
    } else {
      targets.push_back(target);
    }
  });
  return targets;
}

// Builds the doors as a graph twice, forwards in out and reversed in in, and searches both from
// the start scene. The first search gives the scenes one can get to, the second those one can
// return from. If the start has a door to A but A has none, A is in from but not in back, and only
// the missing way back is reported.
void CheckReach(const Content& c, Report& r) {
  std::map<std::string, std::vector<std::string>> out, in;
  std::set<std::string> locations;
  bool placeholders = false;
  for (const SceneEntry& s : c.Scenes()) {
    const SceneRule* rule = FindSceneRule(s.name);
    // Only scenes the plan marks as locations take part, both as steps on a way and as scenes to
    // report.
    if (!rule || !rule->location) continue;
    locations.insert(s.name);
    // One location without content weakens every finding below to a warning, as the doors it still
    // lacks may be the missing link.
    placeholders = placeholders || s.placeholder;
    for (const std::string& t : DoorTargets(s)) {
      out[s.name].push_back(t);
      in[t].push_back(s.name);
    }
  }
  // Without the start scene each location would be reported as cut off, so the search is not made.
  if (!locations.count(kStartScene)) return;
  auto reach = [&](std::map<std::string, std::vector<std::string>>& edges) {
    std::set<std::string> seen{kStartScene};
    std::queue<std::string> todo;
    todo.push(kStartScene);
    while (!todo.empty()) {
      // The name is copied because pop destroys the element that front refers to.
      std::string at = todo.front();
      todo.pop();
      // Indexing adds an empty list for a scene without doors, which is why the maps are passed as
      // non-const. A scene is queued only when it is newly seen, so doors leading in a circle
      // still let the search end.
      for (const std::string& next : edges[at])
        if (locations.count(next) && seen.insert(next).second) todo.push(next);
    }
    return seen;
  };
  std::set<std::string> from = reach(out), back = reach(in);
  const Severity severity = placeholders ? Severity::Warning : Severity::Failure;
  for (const SceneEntry& s : c.Scenes()) {
    if (!locations.count(s.name) || s.placeholder) continue;
    if (!from.count(s.name))
      r.Add(severity, c.Where(*s.node), "scene-reachable",
            std::string("no way of doors leads here from ") + kStartScene);
    if (!back.count(s.name))
      r.Add(severity, c.Where(*s.node), "scene-reachable",
            std::string("no way of doors leads from here back to ") + kStartScene);
  }
}

}  // namespace

// Checks the roots, then each scene found, then the plan's scenes against the level, and last the
// doors between them. A scene outside the plan gets a warning but still goes through the checks
// that need no rule.
void CheckLevel(const Content& c, Report& r) {
  if (!c.Level()) return;
  CheckRoots(c, r);

  std::map<std::string, int> count;
  for (const SceneEntry& scene : c.Scenes()) {
    const SceneRule* rule = FindSceneRule(scene.name);
    // Reports a repeated scene name once, at its second scene, however many more follow.
    if (++count[scene.name] == 2)
      r.Fail(c.Where(*scene.node), "scene-unique",
             "a second scene named " + Quote(scene.name) + ": scenes are found by their exact name");
    if (!rule) r.Warn(c.Where(*scene.node), "scene-plan", "this scene is not in the world's plan");
    if (!ActiveInHierarchy(*scene.node))
      r.Fail(c.Where(*scene.node), "scene-active",
             "must be active when the level loads: the game lists only active scenes");
    if (scene.node->GetLayer() != eng::Layer::Default)
      r.Fail(c.Where(*scene.node), "scene-layer",
             "must be on the \"Default\" layer: it is drawn and tapped in the world");
    CheckSides(c, r, scene);
    // A scene with empty sides gets this one warning instead of a finding for each node it lacks.
    // The tests above, for activity, layer and sides, have already run for it.
    if (scene.placeholder) {
      r.Warn(c.Where(*scene.node), "scene-not-authored",
             "both sides are empty: the scene is not authored yet");
      continue;
    }
    CheckAmbience(c, r, scene, rule);
    CheckUniqueNames(c, r, scene);
    // Without a rule there is no inside setting or node list to compare with.
    if (!rule) continue;
    CheckInside(c, r, scene, *rule);
    for (const NodeRule& node : rule->nodes) ApplyNodeRule(c, r, *scene.node, node, "scene-node");
  }
  // Looks the other way from the loop above: from the plan to the level, which finds scenes that
  // do not exist at all.
  for (const SceneRule& rule : SceneRules())
    if (!c.Scene(rule.name))
      r.Fail(LevelLocation(c), "scene-missing",
             "the level has no scene named " + Quote(rule.name) + " (a node with a SceneController)");
  CheckReach(c, r);
}

// Needs no level, unlike CheckLevel, which returns without a word when the level is null. Load
// problems are therefore reported even when there is no tree to check.
void CheckLoading(const Content& c, Report& r) {
  for (const LoadProblem& p : c.LoadProblems()) r.Fail(p.where, "load", p.message);
}

}  // namespace validator
