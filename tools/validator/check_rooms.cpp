// Rooms that can hold an alarm or a bear: the map indicator that holds the
// alarm, the hatch with its alarm light, wires, lamps the switches can put
// out, digit labels, garbage with its markers, hiding spots, the window and
// the yard door with its lock lamp. A room nobody has authored yet is left out.
#include <algorithm>

#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

// Returns the matches that also carry an ObjectController. The scene's own node is dropped,
// because a scene whose name holds the word would otherwise count as one of its own objects.
std::vector<const eng::Node*> SceneObjects(const eng::Node& scene, Match match, const std::string& word) {
  std::vector<const eng::Node*> found;
  for (const eng::Node* n : FindAll(scene, match, word))
    if (n != &scene && HasComponent(*n, "ObjectController")) found.push_back(n);
  return found;
}

void CheckIndicator(const Content& c, Report& r, const SceneEntry& room) {
  const std::string name = "ind_" + room.name;
  const eng::Node* map = OverlayNode(c, "Map");
  if (!map) {
    r.Fail(c.Where(*room.node), "room-indicator",
           "no \"Map\" below \"Effects\" holds its alarm indicator " + Quote(name));
    return;
  }
  // Searches by containment, as the alarm logic does, and not for the exact name. For "room1" an
  // earlier "ind_room10" also contains "ind_room1" and is found first; the name comparison below
  // then reports it, even if a correct "ind_room1" follows.
  const eng::Node* first = FindFirst(*map, Match::Contains, name);
  if (!first) {
    r.Fail(c.Where(*map), "room-indicator",
           "needs the indicator " + Quote(name) + " of " + Quote(room.name) + ": the alarm lives on it");
    return;
  }
  if (first->Name() != name)
    r.Fail(c.Where(*first), "room-indicator",
           "is the first node whose name contains " + Quote(name) +
               ", so the alarm logic takes it for the indicator");
  else
    RequireComponents(c, r, *first, {"ObjectController", "Sprite"}, Severity::Failure, "room-indicator",
                      "it holds the alarm code and blinks during an alarm");
}

void CheckHatch(const Content& c, Report& r, const SceneEntry& room) {
  // Fetched once for the whole scene, before the loop, so that each hatch's own light can be
  // compared with it by address.
  const eng::Node* alarmLight = FindFirst(*room.node, Match::Contains, "light_lua");
  bool lightBelowHatch = false;
  for (const eng::Node* hatch : SceneObjects(*room.node, Match::Contains, "luk")) {
    // Searched by the short word "lua", as the hatch itself does, so a node such as "lua_old"
    // ahead of "light_lua" is caught by the next test instead of being passed over.
    const eng::Node* lua = FindFirst(*hatch, Match::Contains, "lua");
    if (!lua) {
      r.Fail(c.Where(*hatch), "room-hatch", "the hatch has no alarm light \"light_lua\" below it");
      continue;
    }
    if (!Contains(lua->Name(), "light_lua")) {
      r.Fail(c.Where(*lua), "room-hatch",
             "is the hatch's first node containing \"lua\", so the hatch takes it for its alarm light "
             "\"light_lua\"");
      continue;
    }
    // Just one node can be the scene's first "light_lua", so of two hatches with a light each, at
    // least one is reported.
    if (lua == alarmLight)
      lightBelowHatch = true;
    else
      r.Fail(c.Where(*hatch), "room-hatch",
             "its alarm light is not the scene's first \"light_lua\", which is the one an alarm blinks: "
             "this hatch would never close an alarm");
    RequireComponents(c, r, *lua, {"ObjectController", "Sprite"}, Severity::Failure, "room-hatch",
                      "the alarm light blinks by showing and hiding");
  }
  // Also catches a light in a room without a hatch, where the loop above had nothing to visit. A
  // room with neither light nor hatch gives no finding in this method.
  if (alarmLight && !lightBelowHatch)
    r.Fail(
        c.Where(*alarmLight), "room-hatch",
        "the alarm light an alarm blinks (the scene's first \"light_lua\") must lie below the room's hatch");
}

void CheckGarbage(const Content& c, Report& r, const SceneEntry& room) {
  // Each piece of garbage needs a marker below itself; a marker elsewhere in the room does not
  // count. A room without garbage gives no finding here.
  for (const eng::Node* garbage : SceneObjects(*room.node, Match::Contains, "musor")) {
    const eng::Node* marker = FindFirst(*garbage, Match::Contains, "lua");
    if (!marker)
      r.Fail(c.Where(*garbage), "room-garbage",
             "the garbage has no marker \"lua\" below it: it could never be put out");
    else
      RequireComponents(c, r, *marker, {"ObjectController", "Sprite"}, Severity::Failure, "room-garbage",
                        "the marker blinks while the garbage is out");
  }
}

// The bears' spot search: scene objects naming a spot word, neither a light nor a shadow.
std::vector<const eng::Node*> HidingSpots(const eng::Node& scene) {
  std::vector<const eng::Node*> spots;
  Walk(scene, [&](const eng::Node& n) {
    // The returns in this lambda end the work on the current node, not the walk. Exclusions are
    // tested before the words, so a name that holds both is no hiding spot.
    if (&n == &scene || !HasComponent(n, "ObjectController")) return;
    for (const std::string& ex : HidingExclusions())
      if (Contains(n.Name(), ex)) return;
    for (const std::string& word : HidingWords())
      if (Contains(n.Name(), word)) {
        spots.push_back(&n);
        // Leaving at the first matching word counts a node once even if its name holds two of
        // them; a double entry would let a room reach kMinHidingSpots with too few nodes.
        return;
      }
  });
  return spots;
}

void CheckHidingSpots(const Content& c, Report& r, const SceneEntry& room) {
  std::vector<const eng::Node*> spots = HidingSpots(*room.node);
  // Counts the spots before their placement is looked at: two spots that resolve to the same first
  // node still count as two.
  if (static_cast<int>(spots.size()) < kMinHidingSpots)
    r.Fail(c.Where(*room.node), "room-hiding",
           "needs at least " + std::to_string(kMinHidingSpots) +
               " hiding spots (scene objects whose names contain " + JoinQuoted(HidingWords()) +
               ", without \"light\" or \"shadow\"); it has " + std::to_string(spots.size()));
  for (const eng::Node* spot : spots) {
    // A bear is placed at the first node whose name contains the spot's name.
    const eng::Node* placed = FindFirst(*room.node, Match::Contains, spot->Name());
    // The search cannot come back empty, since a spot's name contains itself and the spot is in
    // the scene. If an earlier node wins, the checks below look at that node and not at the spot,
    // because the bear would stand there.
    if (placed != spot)
      r.Warn(c.Where(*placed), "room-hiding",
             "a bear sent to the spot " + Quote(spot->Name()) +
                 " shows up here, the first node containing that name");
    if (!SideOf(*placed))
      r.Fail(c.Where(*placed), "room-hiding",
             "a bear's spot must lie on a side: the bear becomes its sibling");
    RequireComponents(c, r, *placed, {"Sprite", "HitBox"}, Severity::Failure, "room-hiding",
                      "a bear is sorted in front of its spot's sprite and placed by its hit box");
  }
}

void CheckYardDoor(const Content& c, Report& r, const SceneEntry& room) {
  bool yardUnauthored = false;
  for (const SceneEntry& s : c.Scenes()) {
    // Scenes whose names start with "motel" count as the yard, except "motel_day", so a door found
    // just in the day scene does not satisfy the rule.
    if (!s.name.starts_with("motel") || s.name == "motel_day") continue;
    // One placeholder among the yard scenes is enough to lower the finding to a warning, as the
    // door may still be added there. If there is no yard scene at all, the flag stays false and
    // the finding is a failure.
    yardUnauthored = yardUnauthored || s.placeholder;
    for (const eng::Node* door : FindAll(*s.node, Match::Contains, "door_room"))
      if (DoorTarget(door->Name()) == room.name) return;  // its lock lamp is the door's own rule
  }
  r.Add(yardUnauthored ? Severity::Warning : Severity::Failure, c.Where(*room.node), "room-yard-door",
        "no yard scene has a door " + Quote("door_" + room.name) +
            ": the night's scripts open and close rooms by their yard doors");
}

// Whether the room's switch pairs can put out every lamp.
void CheckDarkening(const Content& c, Report& r, const SceneEntry& room) {
  std::vector<const eng::Node*> switches = SceneObjects(*room.node, Match::Contains, "switch");
  std::vector<std::string> suffixes;
  for (const eng::Node* on : switches) {
    if (Contains(on->Name(), "off")) continue;
    // In "switch_lamp" the last "_" is at index 6, so the suffix is "lamp". Without a "_", rfind
    // gives npos and npos + 1 wraps to 0, which makes the whole name the suffix.
    std::string suffix = on->Name().substr(on->Name().rfind('_') + 1);
    bool paired = std::any_of(switches.begin(), switches.end(), [&](const eng::Node* off) {
      return Contains(off->Name(), "off") && Contains(off->Name(), suffix);
    });
    // A name ending in "_" has an empty suffix, which any off-variant's name contains, so the
    // pairing test alone would accept it; it would then seem to cover each lamp.
    if (paired && !suffix.empty()) suffixes.push_back(suffix);
  }
  std::vector<const eng::Node*> lamps = SceneObjects(*room.node, Match::Contains, "light_lamp");
  // Tested before the suffixes, so that a room without lamps needs no switches.
  if (lamps.empty()) return;
  if (suffixes.empty()) {
    r.Fail(c.Where(*room.node), "room-switch",
           "has lamps but no switch pair (\"switch_<suffix>\" and \"switch_off_<suffix>\") to put them out");
    return;
  }
  for (const eng::Node* lamp : lamps) {
    // Containment lets one pair cover several lamps: the suffix "lamp" covers both "light_lamp1"
    // and "light_lamp2", while "lamp1" covers the first of them and not the second.
    bool covered = std::any_of(suffixes.begin(), suffixes.end(),
                               [&](const std::string& s) { return Contains(lamp->Name(), "light_" + s); });
    if (!covered)
      r.Fail(
          c.Where(*lamp), "room-switch",
          "no switch pair of the room puts out this lamp: a lamp must contain \"light_\" and a pair's suffix "
          "(suffixes here: " +
              JoinQuoted(suffixes) + "), or the room can never be dark");
  }
}

}  // namespace

void CheckRooms(const Content& c, Report& r) {
  for (const SceneEntry& scene : c.Scenes()) {
    const SceneRule* rule = FindSceneRule(scene.name);
    if (!rule || scene.placeholder) continue;
    // Stands before the alarmRoom test because the two flags are separate: a room may have to go
    // dark without being one that holds alarms.
    if (rule->darkenable) CheckDarkening(c, r, scene);
    if (!rule->alarmRoom) continue;
    for (const NodeRule& node : AlarmRoomNodes()) ApplyNodeRule(c, r, *scene.node, node, "room-node");
    CheckIndicator(c, r, scene);
    CheckHatch(c, r, scene);
    CheckGarbage(c, r, scene);
    CheckHidingSpots(c, r, scene);
    CheckYardDoor(c, r, scene);
  }
}

}  // namespace validator
