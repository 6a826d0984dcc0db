// Scene objects whose names give them a behaviour: doors lead to existing
// scenes and yard doors have lock lamps; switches come in pairs that switch
// lights; appliances carry the one name the bears' silence test knows, their
// parts and timers; telephones have a base; the toy train runs where its hint
// fires.
#include <algorithm>
#include <cmath>

#include "engine/scene/components.h"
#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

// The root is taken out so that a scene or an appliance whose own name holds the word does not
// count as its own part. Unlike SceneObjects, this asks for no component; callers that need scene
// objects filter for them.
std::vector<const eng::Node*> Below(const eng::Node& root, Match match, const std::string& word) {
  std::vector<const eng::Node*> found = FindAll(root, match, word);
  std::erase(found, &root);
  return found;
}

void CheckDoors(const Content& c, Report& r, const SceneEntry& scene) {
  const bool yardOrPassage = Contains(scene.name, "motel") || Contains(scene.name, "prohod");
  for (const eng::Node* door : Below(*scene.node, Match::Contains, "door")) {
    const std::string target = DoorTarget(door->Name());
    // Required before the target is looked at, so that turns in the forest and doors with a wrong
    // target are checked for their parts too.
    RequireComponents(c, r, *door, {"ObjectController", "HitBox"}, Severity::Failure, "door-parts",
                      "a door is tapped and holds its closed and locked flags");
    if (Contains(target, "forest")) continue;  // a turn in the forest, not a way to a scene
    // Kept apart from the scene lookup so that the message can explain how the name is cut:
    // "door_room3" leads to "room3", while "door_" leaves nothing.
    if (target.empty()) {
      r.Fail(c.Where(*door), "door-target",
             "names no scene: a door leads to the text that starts five characters after its last \"door\"");
      continue;
    }
    if (!c.Scene(target)) {
      r.Fail(c.Where(*door), "door-target", "leads to " + Quote(target) + ", which is no scene of the level");
      continue;
    }
    // A door that gets here leads to an existing scene. It needs a lamp if it is a "door_room"
    // door in a yard or passage; a door of the same name inside a room needs none.
    if (!yardOrPassage || !Contains(door->Name(), "door_room")) continue;
    const std::string lamp = "light_lock_" + target;
    // For "door_room3" this looks for exactly "light_lock_room3", so "light_lock_room30" cannot
    // stand in for it.
    const eng::Node* found = FindFirst(*scene.node, Match::Exact, lamp);
    if (!found)
      r.Fail(c.Where(*door), "door-lock-lamp",
             "the door needs its lock lamp " + Quote(lamp) + " in " + Quote(scene.name) +
                 ": it turns black on nights the room is closed and blinks during its alarms");
    else
      RequireComponents(c, r, *found, {"ObjectController", "Sprite"}, Severity::Failure, "door-lock-lamp",
                        "the lock lamp is coloured and blinks");
  }
}

void CheckSwitches(const Content& c, Report& r, const SceneEntry& scene) {
  std::vector<const eng::Node*> switches;
  for (const eng::Node* n : Below(*scene.node, Match::Contains, "switch"))
    if (HasComponent(*n, "ObjectController")) switches.push_back(n);
  for (const eng::Node* s : switches) {
    const std::string& name = s->Name();
    // Both variants are cut at the last "_", so "switch_lamp" and "switch_off_lamp" give the same
    // suffix, "lamp".
    const std::string suffix = name.substr(name.rfind('_') + 1);
    const bool off = Contains(name, "off");
    RequireComponents(c, r, *s, {"Sprite", "HitBox"}, Severity::Failure, "switch-pair",
                      "a switch is tapped and shows which variant is on");
    // A partner holds the same suffix and differs in whether its name holds "off". A bare
    // "switch_off" has the suffix "off", which no on-variant can contain, so it is reported as
    // unpaired.
    const bool partner = std::any_of(switches.begin(), switches.end(), [&](const eng::Node* o) {
      return o != s && Contains(o->Name(), suffix) && Contains(o->Name(), "off") != off;
    });
    if (!partner)
      r.Fail(c.Where(*s), "switch-pair",
             std::string("has no ") + (off ? "on-variant" : "off-variant") + " with the suffix " +
                 Quote(suffix) + " (the text after the last \"_\"): its lights could be put " +
                 (off ? "on" : "out") + " but never back");
    // Asked of the on-variant alone, so a pair that switches no light gives one finding and not
    // two.
    if (!off && Below(*scene.node, Match::Contains, "light_" + suffix).empty())
      r.Fail(c.Where(*s), "switch-pair",
             "switches nothing: no node of the scene contains " + Quote("light_" + suffix));
  }
}

// A box in world units along the x and y axes. Overlap relies on x0 <= x1 and y0 <= y1, which
// PickBox provides.
struct Rect {
  float x0, y0, x1, y1;
};

std::optional<Rect> PickBox(const eng::Node& n) {
  const auto* box = n.Get<eng::HitBox>();
  if (!box) return std::nullopt;
  // The offset is given in the node's own space, so it goes through the world matrix before boxes
  // of different nodes are compared.
  eng::Vec3 centre = n.WorldMatrix().TransformPoint({box->offset.x, box->offset.y, 0});
  eng::Vec3 scale = n.LossyScale();
  // A mirrored node has a negative scale, which would swap the edges and break Overlap, hence the
  // absolute value: size 2 at scale -1.5 gives a half width of 1.5.
  float hw = std::abs(box->size.x * scale.x) * 0.5f, hh = std::abs(box->size.y * scale.y) * 0.5f;
  return Rect{centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

// The comparisons are strict, so boxes that merely touch do not overlap: with x from 0 to 2 and
// from 2 to 4, the test 2 < 2 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A pickable part of the open box over the box itself takes the tap that should silence it.
void CheckOpenBoxClear(const Content& c, Report& r, const eng::Node& box, const eng::Node& open) {
  std::optional<Rect> target = PickBox(box);
  if (!target) return;
  Walk(open, [&](const eng::Node& n) {
    const auto* hit = n.Get<eng::HitBox>();
    // Triggers and disabled boxes take no part in picking and cannot catch the tap. The walk
    // starts at the open box itself, so its own hit box is tested as well.
    if (!hit || hit->trigger || !hit->enabled) return;
    if (std::optional<Rect> rect = PickBox(n); rect && Overlap(*rect, *target))
      r.Fail(c.Where(n), "appliance-parts",
             "its hit box covers the hit box of " + Quote(box.Name()) +
                 ": a tap there hits the open box, which does not silence it (make it a trigger or move it)");
  });
}

void CheckAppliances(const Content& c, Report& r, const SceneEntry& scene) {
  for (const ApplianceRule& rule : ApplianceRules()) {
    std::vector<const eng::Node*> found = Below(*scene.node, rule.match, rule.word);
    // The finding goes to the second match however many there are, so three give one finding; the
    // loop below still visits them all.
    if (rule.oncePerScene && found.size() > 1)
      r.Fail(c.Where(*found[1]), "appliance-once",
             "a second " + rule.what + " in " + Quote(scene.name) +
                 ": a tap silences the first one the scene holds, so this one could never be silenced");
    for (const eng::Node* a : found) {
      // An empty requiredName leaves the name free. A misnamed appliance stops at this finding,
      // and its parts are checked once the name is right.
      if (!rule.requiredName.empty() && a->Name() != rule.requiredName) {
        r.Fail(c.Where(*a), "appliance-name",
               "holds " + Quote(rule.word) + ", so it runs as the " + rule.what + ", but only a node named " +
                   Quote(rule.requiredName) + " is heard by the bears' silence test");
        continue;
      }
      RequireComponents(c, r, *a, rule.components, Severity::Failure, "appliance-parts",
                        "the " + rule.what + " is tapped, rocked about its hit box and given a timer");
      const eng::Node* side = SideOf(*a);
      if (rule.onSide && !side)
        r.Fail(c.Where(*a), "appliance-parts",
               "must lie on a side (\"front\" or \"back\"): its timer is made there");
      for (const PartRule& part : rule.parts) {
        // The side is null when the appliance lies on none. Parts looked for on the side are then
        // skipped, as there is no subtree to search; the missing side has its own finding above if
        // the rule asks for one.
        const eng::Node* holder = part.relation == Relation::Below ? a : side;
        if (!holder) continue;
        std::vector<const eng::Node*> parts = Below(*holder, part.match, part.name);
        // The side's subtree holds the appliance too, and its name may match the part's, so it is
        // removed lest it pass as its own part.
        if (part.relation == Relation::SameSide) std::erase(parts, a);
        if (parts.empty()) {
          r.Add(part.severity, c.Where(*a), "appliance-parts",
                "the " + rule.what + " needs " + Quote(part.name) +
                    (part.relation == Relation::Below ? " below it" : " on its side") + ": " + part.why);
          continue;
        }
        // The first match alone is checked, with the part's own severity, so a part whose absence
        // is a warning does not become a failure through its components.
        RequireComponents(c, r, *parts.front(), part.components, part.severity, "appliance-parts", part.why);
        if (part.name == "fbox_open") CheckOpenBoxClear(c, r, *a, *parts.front());
      }
      // A scene named "train" passes; "train_room" is reported for its "room", and "station" for
      // lacking "train".
      if (rule.word == "cabinparovoz" && (!Contains(scene.name, "train") || Contains(scene.name, "room")))
        r.Fail(c.Where(*a), "train-scene",
               "the toy train's scene must have \"train\" in its name (its hint fires there) and no \"room\" "
               "(rooms can get alarms, which this scene has no indicator for)");
    }
  }
  // A telephone base hangs up the scene's first handset.
  std::vector<const eng::Node*> bases;
  for (const eng::Node* n : Below(*scene.node, Match::Contains, "phone"))
    if (HasComponent(*n, "ObjectController")) bases.push_back(n);
  // The handset is looked for in the whole scene, so one is enough for several bases, and a scene
  // without one gets a single finding, placed on its first base.
  if (!bases.empty() && !FindFirst(*scene.node, Match::Contains, "trubka"))
    r.Fail(c.Where(*bases.front()), "phone-base",
           "a telephone base without a handset \"trubka\" in " + Quote(scene.name) +
               ": a tap on it hangs up nothing");
}

void CheckAllAppliancesPlaced(const Content& c, Report& r) {
  for (const ApplianceRule& rule : ApplianceRules()) {
    if (!rule.noise) continue;
    // Searches placeholder scenes too, unlike the loop in CheckSceneObjects. The match is exact,
    // so an appliance under a wrong name does not count as placed.
    bool placed = std::any_of(c.Scenes().begin(), c.Scenes().end(), [&](const SceneEntry& s) {
      return FindFirst(*s.node, Match::Exact, rule.requiredName) != nullptr;
    });
    if (!placed)
      r.Add(UnlessPlaceholders(c), LevelLocation(c), "appliances-present",
            "no scene holds the " + rule.what + " " + Quote(rule.requiredName) +
                ": every noise appliance appears somewhere");
  }
}

}  // namespace

void CheckSceneObjects(const Content& c, Report& r) {
  if (!c.Level()) return;
  for (const SceneEntry& scene : c.Scenes()) {
    if (scene.placeholder) continue;
    CheckDoors(c, r, scene);
    CheckSwitches(c, r, scene);
    CheckAppliances(c, r, scene);
  }
  // Runs once after the loop, because an appliance missing from one scene may stand in another.
  CheckAllAppliancesPlaced(c, r);
}

}  // namespace validator
