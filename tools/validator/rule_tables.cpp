/*
 * Spells out, as data, what the content has to hold: nodes and flags per scene, parts of
 * appliances, overlay, intro, templates and bears, and the allowed names, fields, sounds and text
 * keys. Small builders (Need, NeedUnder and Plan for nodes; Room, Screen and Walkable for scenes)
 * fill the rules, and callers then override single fields. The tables are built once and do not
 * change afterwards, so references and pointers into them stay valid; RequiredTextKeys returns a
 * fresh list instead. Several tables repeat the same names, so a rename has to be followed through
 * all of them.
 */
#include "validator/rule_tables.h"

namespace validator {

namespace {

using Strings = std::vector<std::string>;

// Component sets copied into the rules below. kDevice is a picture that can also be tapped;
// DeviceComponents and BearPartComponents hand it out as well, so a change to it reaches
// appliances, bear parts and the honey jar alike. These lists are set up at program start, so a
// table must not be asked for from another file's static initialiser, which could run earlier and
// copy lists not yet built.
const Strings kLabel = {"Text", "ObjectController", "TextController", "HitBox"};
const Strings kTappable = {"ObjectController", "HitBox"};
const Strings kPicture = {"ObjectController", "Sprite"};
const Strings kDevice = {"ObjectController", "Sprite", "HitBox"};

// A node the code needs.
NodeRule Need(std::string name, Place place, Strings components, std::string why) {
  // Only these four fields are set. The others, such as match, min, rule, under, firstOnly and
  // severity, keep the defaults of NodeRule, and the tables below change them on the returned copy
  // where a rule differs.
  NodeRule r;
  r.name = std::move(name);
  r.place = place;
  r.components = std::move(components);
  r.why = std::move(why);
  return r;
}
// The place is left open because the parent decides: door_room_izba has to sit under hizhina,
// wherever in the scene hizhina is.
NodeRule NeedUnder(std::string name, std::string under, Strings components, std::string why) {
  NodeRule r = Need(std::move(name), Place::Anywhere, std::move(components), std::move(why));
  r.under = std::move(under);
  return r;
}
// A node of the world's plan that no code depends on: missing it is a warning.
NodeRule Plan(std::string name, Place place) {
  // No components are asked for, so the plan is only about a node of this name being in its place.
  NodeRule r = Need(std::move(name), place, {}, "the world plan puts it here");
  r.severity = Severity::Warning;
  return r;
}

// What room_1 to room_4 have in common: furniture, lamp, switches and door on the front, the
// telephone, the alarm clock and the television's noise on the back. Each call returns a new
// vector, so a caller can append to its own copy.
std::vector<NodeRule> GuestRoomPlan() {
  return {Plan("bed", Place::Front),
          Plan("chair", Place::Front),
          Plan("table", Place::Front),
          Plan("shkaf", Place::Front),
          Plan("light_lamp1", Place::Front),
          Plan("switch_lamp", Place::Front),
          Plan("switch_off_lamp", Place::Front),
          Plan("door_motel_center", Place::Front),
          Plan("trubka", Place::Back),
          Plan("phone", Place::Back),
          Plan("budilnik", Place::Back),
          Plan("light_shum", Place::Back)};
}

// The three scene builders differ only in flags: Room sets location, alarmRoom and darkenable,
// Walkable sets location alone and Screen sets none. Choose by these flags and not by the scene's
// name: room_prohod and room_izba are Walkable in spite of their names.
SceneRule Room(std::string name, std::vector<NodeRule> nodes) {
  SceneRule r;
  r.name = std::move(name);
  r.location = r.alarmRoom = r.darkenable = true;
  r.nodes = std::move(nodes);
  return r;
}

SceneRule Screen(std::string name, std::vector<NodeRule> nodes) {
  SceneRule r;
  r.name = std::move(name);
  r.nodes = std::move(nodes);
  return r;
}

// Builds on Screen, so a flag added there would reach the walkable scenes too, but not those made
// by Room.
SceneRule Walkable(std::string name, std::vector<NodeRule> nodes) {
  SceneRule r = Screen(std::move(name), std::move(nodes));
  r.location = true;
  return r;
}

// Each scene gets one entry, because FindSceneRule stops at the first of a name and would never
// see a second. push_back copies the rule, so an extra flag has to be set before the push.
std::vector<SceneRule> MakeSceneRules() {
  std::vector<SceneRule> s;

  // Each of the three menu doors is a trio of dver_, frame_ and label_, and each member has its
  // own rule. The four lights and the bestiary caption are planned Anywhere, so either side will
  // do for them, while the night number and the lock marker are asked for outside both sides.
  s.push_back(Screen("motel_day",
                     {Need("dver_play", Place::Front, kTappable, "the story door"),
                      Need("frame_play", Place::Front, kTappable, "the story door's frame"),
                      Need("label_play", Place::Front, kLabel, "the story door's label"),
                      Need("dver_shop", Place::Front, kTappable, "the bestiary door"),
                      Need("frame_shop", Place::Front, kTappable, "the bestiary door's frame"),
                      Need("label_shop", Place::Front, kLabel, "the bestiary door's label"),
                      Need("dver_survival", Place::Front, kTappable, "the survival door"),
                      Need("frame_survival", Place::Front, kTappable, "the survival door's frame"),
                      Need("label_survival", Place::Front, kLabel, "the survival door's label"),
                      Need("rot_left", Place::Front, kTappable, "the arrow that chooses the night before"),
                      Need("rot_right", Place::Front, kTappable, "the arrow that chooses the next night"),
                      Need("label_swipe", Place::Front, kLabel, "the swipe hint, hidden on the first night"),
                      Need("frame_swipe", Place::Front, {}, "the swipe hint's frame"),
                      Need("label_daynum", Place::SceneChild, kLabel,
                           "the night number: outside the sides, so a turn shows no stale copy"),
                      Need("closed", Place::SceneChild, kPicture, "the lock marker of a night not yet open"),
                      Plan("window5", Place::Front),
                      Plan("light_banka", Place::Anywhere),
                      Plan("light_gir1", Place::Anywhere),
                      Plan("light_extra56", Place::Anywhere),
                      Plan("light_extra57", Place::Anywhere),
                      Plan("label_bestiary", Place::Anywhere),
                      Plan("frame_bestiary", Place::Anywhere)}));

  SceneRule mail =
      Screen("scene_mail", {Need("label_textmail", Place::Front, kLabel, "the letter typed before a night"),
                            Need("label_textdate", Place::Front, kLabel, "the survival calendar's days"),
                            Need("label_textmon", Place::Front, kLabel, "the survival calendar's month"),
                            Need("label_textyear", Place::Front, kLabel, "the survival calendar's year"),
                            Plan("zamok", Place::Front), Plan("spine", Place::Front),
                            Plan("light_ind", Place::Front), Plan("light_screen", Place::Front)});
  // Besides this screen, only the two result screens set this flag; the other scenes leave it at
  // its default.
  mail.ambienceTappable = true;
  s.push_back(mail);

  // The close label is wanted on each side because only one side shows at a time. The bear and its
  // description stand outside the sides, so one copy serves both views.
  s.push_back(Screen(
      "screen_bestiary",
      {Need("label_bestclose", Place::EachSide, kLabel, "closes the bestiary from either side"),
       Need("bpos", Place::SceneChild, kPicture, "where the shown bear stands, on both sides"),
       Need("label_binfo", Place::SceneChild, kLabel, "the shown bear's description"),
       Plan("bswipe", Place::Front), Plan("light_ind", Place::Front), Plan("light_screen", Place::Front)}));

  SceneRule win =
      Screen("screen_win", {Need("label_win", Place::Front, kLabel, "the result"),
                            Need("label_whywin", Place::Front, kLabel, "the ending's second line")});
  win.ambienceTappable = true;
  s.push_back(win);
  SceneRule failed = Screen("screen_failed", {Need("label_failed", Place::Front, kLabel, "the result"),
                                              Need("label_why", Place::Front, kLabel, "the failure reason")});
  failed.ambienceTappable = true;
  s.push_back(failed);

  // From here on door names also draw the map of the world: by DoorTarget, door_motel_left leads
  // to motel_left. The centre opens to left, right and polyana, and each of those has a
  // door_motel_center leading back. When a scene is renamed, the doors that point to it in the
  // other entries have to follow.
  s.push_back(
      Walkable("motel_center", {Plan("kryshka", Place::Front), Plan("light_extra2", Place::Front),
                                Plan("door_motel_left", Place::Front), Plan("door_motel_right", Place::Front),
                                Plan("door_motel_polyana", Place::Back)}));
  s.push_back(Walkable("motel_left", {Plan("light_title", Place::Front), Plan("light_extra4", Place::Front),
                                      Plan("door_motel_center", Place::EachSide)}));
  // The only yard with nodes that the code needs. timeupfg is just a picture, while timeupbg also
  // needs a HitBox because the bear's position is taken from it; the remaining entries are plan
  // and only warn.
  s.push_back(Walkable(
      "motel_right",
      {Need("timeupfg", Place::Front, kPicture, "the time-up stage's foreground"),
       Need("timeupbg", Place::Front, kDevice, "the time-up stage: the bear is placed by its hit box"),
       Plan("light_or6", Place::Front), Plan("light_clu", Place::Front), Plan("window55", Place::Front),
       Plan("door_motel_center", Place::EachSide)}));
  s.push_back(
      Walkable("motel_polyana", {Plan("light_extra2", Place::Front), Plan("light_extra23", Place::Front),
                                 Plan("door_motel_center", Place::Back)}));

  // Four rooms share one plan. The vector is made anew on each turn, so the door to the toy train
  // added for room_2 does not leak into room_3 and room_4.
  for (const char* name : {"room_1", "room_2", "room_3", "room_4"}) {
    std::vector<NodeRule> nodes = GuestRoomPlan();
    // name is a char pointer, so it becomes a string first; comparing the pointer with a literal
    // would compare addresses and not letters.
    if (std::string(name) == "room_2") nodes.push_back(Plan("door_toy_train", Place::Front));
    s.push_back(Room(name, nodes));
  }
  // trubka and phone are planned on the same side on purpose: ApplianceRules looks for the
  // telephone's base on the side of its handset, so moving one means moving both.
  s.push_back(Room("room_guard", {Plan("table", Place::Front), Plan("chair", Place::Front),
                                  Plan("clock", Place::Front), Plan("chaynik", Place::Front),
                                  Plan("holodilnik", Place::Back), Plan("trubka", Place::Back),
                                  Plan("phone", Place::Back), Plan("door_motel_left", Place::Front)}));
  // fbox and fbox_open belong together. The plan only warns when they are absent, but
  // ApplianceRules gives the open box Failure severity as a part of fbox, so half of the pair
  // weighs more than none of it.
  s.push_back(Room("room_storage",
                   {Plan("table", Place::Front), Plan("chair", Place::Front), Plan("fbox", Place::Front),
                    Plan("fbox_open", Place::Front), Plan("musicbox", Place::Front),
                    Plan("kosilka", Place::Back), Plan("door_motel_left", Place::Front)}));
  s.push_back(Room("room_club", {Plan("light_gir1", Place::Front), Plan("light_lamp1", Place::Front),
                                 Plan("cooler1", Place::Front), Plan("cooler2", Place::Front),
                                 Plan("igrushki", Place::Front), Plan("chair", Place::Front),
                                 Plan("table", Place::Front), Plan("trubka", Place::Back),
                                 Plan("phone", Place::Back), Plan("door_motel_right", Place::Front)}));
  // No chair, bed or table is planned here. Of the planned nodes, kadka and stiralka are the ones
  // HidingWords covers, as unitaz and shkaf are in room_toilet.
  s.push_back(Room("room_barn", {Plan("kadka", Place::Front), Plan("stiralka", Place::Front),
                                 Plan("kosilka", Place::Front), Plan("door_motel_right", Place::Front)}));
  s.push_back(Room("room_toilet",
                   {Plan("unitaz", Place::Front), Plan("bachok", Place::Front), Plan("shkaf", Place::Front),
                    Plan("light_lamp1", Place::Front), Plan("door_motel_left", Place::Front)}));

  // Walkable, so alarmRoom and darkenable stay at their defaults; inside is added below, and no
  // other scene here sets it. The way in is door_toy_train in room_2, and door_room_2 is planned
  // on each side so that both views have a way out.
  SceneRule train =
      Walkable("toy_train", {Need("cabinparovoz", Place::Front, kDevice,
                                  "the toy train's cabin, with its timer (its glows are its parts)"),
                             Plan("door_room_2", Place::EachSide)});
  train.inside = true;
  s.push_back(train);

  // Two turn doors on each side make four nodes. The hut itself is asked only for an
  // ObjectController, and its door has to be its descendant, since a door placed elsewhere would
  // stay put when the hut moves.
  s.push_back(Walkable(
      "room_prohod",
      {Need("door_forest_forward", Place::EachSide, kTappable, "a forest turn: either side may be shown"),
       Need("door_forest_back", Place::EachSide, kTappable, "a forest turn: either side may be shown"),
       Need("hizhina", Place::Front, {"ObjectController"}, "the hut shown halfway along the way"),
       NeedUnder("door_room_izba", "hizhina", kTappable, "the hut's door moves with the hut")}));

  // This is no alarm room, so its window is asked for here and not through AlarmRoomNodes, where
  // the same name is needed for a different reason.
  SceneRule izba =
      Walkable("room_izba", {Need("window", Place::Back, {"Sprite"}, "the lumberjack looks in here"),
                             Plan("table", Place::Front), Plan("bed", Place::Front),
                             Plan("light_lamp1", Place::Front), Plan("door_room_prohod", Place::Front)});
  izba.darkenable = true;  // hiding from the lumberjack needs a dark hut
  s.push_back(izba);
  return s;
}

}  // namespace

// Built on the first call and kept until the program ends, which is what lets FindSceneRule return
// a pointer into it.
const std::vector<SceneRule>& SceneRules() {
  static const std::vector<SceneRule> rules = MakeSceneRules();
  return rules;
}

// The name has to match exactly. Null means that the table has no such scene, so the result needs
// a test before use.
const SceneRule* FindSceneRule(const std::string& name) {
  for (const SceneRule& r : SceneRules())
    if (r.name == name) return &r;
  return nullptr;
}

// What alarm rooms need on top of their own entries in SceneRules, written once because it is the
// same for all of them. The local builder matches by contained word, so numbered names such as
// luk2 count, and gives each rule its own id, such as room-hatch.
const std::vector<NodeRule>& AlarmRoomNodes() {
  static const std::vector<NodeRule> rules = [] {
    auto contains = [](std::string word, Strings components, std::string why, std::string rule) {
      NodeRule r = Need(std::move(word), Place::Anywhere, std::move(components), std::move(why));
      r.match = Match::Contains;
      r.rule = std::move(rule);
      return r;
    };
    std::vector<NodeRule> r;
    r.push_back(contains("luk", kDevice, "the hatch the player holds shut to fix an alarm", "room-hatch"));
    // Two rules share the word and the id: the first wants a complete hatch on whichever side, the
    // second wants one on the back and only warns. A room whose single luk is on the front
    // satisfies the first and gets the warning of the second.
    NodeRule hatchSide =
        contains("luk", {}, "the fixing hint fires only while the back side shows", "room-hatch");
    hatchSide.place = Place::Back;
    hatchSide.severity = Severity::Warning;
    r.push_back(hatchSide);
    r.push_back(contains("prov", kPicture, "a wire: an alarm hangs sparks below it, sorted after its sprite",
                         "room-wires"));
    // light_lamp1 contains the word and counts as a lamp, while switch_lamp and light_shum do not.
    r.push_back(contains("light_lamp", kPicture,
                         "a lamp: the room is lit while one shows, and an alarm puts it out", "room-lamps"));
    // Matched from the start of the name: label_num3 counts, old_label_num3 would not. One such
    // label is not enough, so min raises the number wanted to kMinDigitLabels.
    NodeRule digits =
        Need("label_num", Place::Anywhere, kLabel, "labels that can show an alarm code's hidden digit");
    digits.match = Match::Prefix;
    digits.min = kMinDigitLabels;
    digits.rule = "room-digits";
    r.push_back(digits);
    r.push_back(contains("musor", kDevice, "garbage that can hide a code digit", "room-garbage"));
    // Made with Need directly, so match stays at the default of NodeRule and only the id is
    // changed. With the builder above, a name like window5 would count as well.
    NodeRule window =
        Need("window", Place::Back, {"Sprite"},
             "the window a bear looks in through; a window watch turns the view to the back side");
    window.rule = "room-window";
    r.push_back(window);
    return r;
  }();
  return rules;
}

// A name that is wanted on each side cannot be listed here: label_bestclose and the two forest
// turn doors are left out because their rules ask for a copy on the front and another on the back.
// Whole names belong in this list, while a beginning shared by several nodes goes to
// UniqueScenePrefixes.
const std::vector<std::string>& UniqueSceneNames() {
  static const Strings names = {"window",        "hizhina",        "fbox",           "fbox_open",
                                "closed",        "label_daynum",   "label_swipe",    "frame_swipe",
                                "bpos",          "label_binfo",    "label_why",      "label_win",
                                "label_whywin",  "label_failed",   "label_textmail", "label_textdate",
                                "label_textmon", "label_textyear", "timeupbg",       "timeupfg"};
  return names;
}

// The closing underscore is part of the prefix: light_lock_1 falls under it, light_lock does not.
const std::vector<std::string>& UniqueScenePrefixes() {
  static const Strings prefixes = {"light_lock_"};
  return prefixes;
}

// Each of these words also has a row in BehaviourWords with the forms its names may take, so a new
// hiding word needs a row there as well.
const std::vector<std::string>& HidingWords() {
  static const Strings words = {"chair", "bed", "table", "shkaf", "unitaz", "kadka", "stiralka"};
  return words;
}

// These words rule a name out although it holds a hiding word, as chair_shadow or light_table
// would.
const std::vector<std::string>& HidingExclusions() {
  static const Strings words = {"shadow", "light"};
  return words;
}

// The noisy appliances come from the noise builder, which also asks for kDevice and a place on a
// side. The wall clock and the toy train are filled in by hand and leave noise at its default.
// Parts are added before push_back, which stores a copy.
const std::vector<ApplianceRule>& ApplianceRules() {
  static const std::vector<ApplianceRule> rules = [] {
    auto noise = [](std::string word, std::string name, std::string what) {
      ApplianceRule r;
      r.word = std::move(word);
      r.requiredName = std::move(name);
      r.noise = true;
      r.components = kDevice;
      r.onSide = true;
      r.what = std::move(what);
      return r;
    };
    // The relation tells where the part is looked for: Below for things mounted on the appliance,
    // such as the hands and the disk, SameSide for nodes of their own, such as fbox_open or the
    // telephone's base.
    auto part = [](Match match, std::string name, Relation relation, Strings components, Severity severity,
                   std::string why) {
      PartRule p;
      p.match = match;
      p.name = std::move(name);
      p.relation = relation;
      p.components = std::move(components);
      p.severity = severity;
      p.why = std::move(why);
      return p;
    };
    std::vector<ApplianceRule> r;
    r.push_back(noise("kosilka", "kosilka", "lawn mower"));
    r.push_back(noise("chaynik", "chaynik", "kettle"));
    r.push_back(noise("bachok", "bachok", "cistern"));
    r.push_back(noise("igrushki", "igrushki", "box of toys"));
    r.push_back(noise("holodilnik", "holodilnik", "fridge"));
    ApplianceRule fbox = noise("fbox", "fbox", "jack-in-the-box");
    // Exact, because fbox_open contains fbox too. Matched by contained word, the open box would
    // count as a second jack-in-the-box and break the limit of one per scene set on the next line.
    fbox.match = Match::Exact;
    fbox.oncePerScene = true;
    fbox.parts.push_back(part(Match::Exact, "fbox_open", Relation::SameSide, {}, Severity::Failure,
                              "the open box, shown when it goes off"));
    r.push_back(fbox);
    // The two parts weigh differently: without the disk there is nothing to turn, while without
    // the lid the box can still be tapped through its own HitBox.
    ApplianceRule musicbox = noise("musicbox", "musicbox", "music box");
    musicbox.oncePerScene = true;
    musicbox.parts.push_back(part(Match::Exact, "disk", Relation::Below, {"ObjectController"},
                                  Severity::Failure, "the disk that turns while it plays"));
    musicbox.parts.push_back(part(Match::Exact, "mboxtop", Relation::Below, {"HitBox"}, Severity::Warning,
                                  "the lid, tapped like the box"));
    r.push_back(musicbox);
    // The wall clock's minute hand is called clock_min as well. Looking only below the appliance
    // keeps one clock's hand from standing in for the other's when a room has both.
    ApplianceRule budilnik = noise("budilnik", "budilnik", "alarm clock");
    budilnik.parts.push_back(part(Match::Exact, "clock_min", Relation::Below, {"ObjectController"},
                                  Severity::Failure, "the hand that sweeps while its timer fills"));
    r.push_back(budilnik);
    // The base is matched by contained word, so phone and phone_left both serve. It is looked for
    // on the handset's side and not below it.
    ApplianceRule trubka = noise("trubka", "trubka", "telephone handset");
    trubka.oncePerScene = true;
    trubka.parts.push_back(part(Match::Contains, "phone", Relation::SameSide, {"HitBox"}, Severity::Failure,
                                "the telephone's base, which hangs up the handset"));
    r.push_back(trubka);
    // The one row where word and required name differ: a name holding shum is taken for the
    // television's noise, and the full name expected is light_shum.
    r.push_back(noise("shum", "light_shum", "television noise"));

    // The wall clock makes no noise and is asked for no components of its own. Exact is needed
    // because the names of its hands, clock_min and clock_hour, contain clock too.
    ApplianceRule clock;
    clock.match = Match::Exact;
    clock.word = "clock";
    clock.what = "wall clock";
    clock.parts.push_back(part(Match::Exact, "clock_min", Relation::Below, {"ObjectController"},
                               Severity::Failure, "the minute hand"));
    clock.parts.push_back(part(Match::Exact, "clock_hour", Relation::Below, {"ObjectController"},
                               Severity::Failure, "the hour hand"));
    r.push_back(clock);

    // The word is cabinparovoz in full, since the names of both glows contain parovoz and the
    // shorter word would take them for trains. Both glows are parts on the cabin's side, so they
    // need not hang below it.
    ApplianceRule train;
    train.word = "cabinparovoz";
    train.what = "toy train";
    train.components = kDevice;
    train.onSide = true;
    train.parts.push_back(part(Match::Contains, "svetparovoz", Relation::SameSide, {"Sprite"},
                               Severity::Failure, "the headlight that fades in before the train"));
    train.parts.push_back(part(Match::Contains, "light_parovoz", Relation::SameSide, {"Sprite"},
                               Severity::Failure, "the second glow, coloured as the headlight"));
    r.push_back(train);
    return r;
  }();
  return rules;
}

const std::vector<std::string>& DeviceComponents() { return kDevice; }

// Each row holds a word, the name patterns that may contain it and what the word means to the
// game. In a pattern '*' may be empty and '#' takes at least one digit, as in PatternMatches:
// luk12 fits luk# and luk_left fits luk_*, but lukewarm fits none of the three. A name can hold
// several words and then falls under several rows: light_parovoz holds light and parovoz, and both
// rows allow it.
const std::vector<WordRule>& BehaviourWords() {
  // An empty list means that no pattern allows the word, as for honey, bear, electro and chart_.
  // Such a row still matters: without it the word would not be known here at all.
  static const std::vector<WordRule> words = {
      {"door", {"door_*"}, "a door: tappable, leads to the scene named after its last \"door\""},
      {"light", {"light_*"}, "a light: never tinted by the scene's lighting"},
      {"switch", {"switch_*"}, "a light switch: tappable, toggles lights"},
      {"sky", {"sky", "sky_*"}, "the sky: never tinted"},
      {"phone", {"phone", "phone_*"}, "a telephone base: tappable, hangs up the room's handset"},
      {"honey", {}, "a honey jar: a bear eats it, a tap takes it back"},
      {"bear", {}, "a bear: counts as a bear out in the night, never tinted"},
      // The menu's and the east yard's lit windows are set up by what their names contain.
      {"window",
       {"window", "window5", "window5_*", "window55", "window55_*"},
       "the window a bear looks in through"},
      {"luk", {"luk", "luk#", "luk_*"}, "an alarm hatch"},
      {"prov", {"prov", "prov#", "prov_*"}, "a wire: sparks fly from it in an alarm"},
      {"lua",
       {"lua", "lua#", "lua_*", "light_lua", "light_lua#", "light_lua_*"},
       "an alarm light or garbage marker"},
      {"musor", {"musor", "musor#", "musor_*"}, "garbage"},
      {"electro", {}, "an alarm's sparks"},
      {"label_", {"label_*"}, "a text label"},
      {"chart_", {}, "a pie-chart timer"},
      {"shum", {"light_shum"}, "the television's noise"},
      {"musicbox", {"musicbox"}, "the music box"},
      {"mboxtop", {"mboxtop"}, "the music box's lid"},
      {"trubka", {"trubka"}, "a telephone handset"},
      {"igrushki", {"igrushki"}, "the box of toys"},
      {"fbox", {"fbox", "fbox_open"}, "the jack-in-the-box"},
      {"budilnik", {"budilnik"}, "the alarm clock"},
      {"holodilnik", {"holodilnik"}, "the fridge"},
      {"bachok", {"bachok"}, "the cistern"},
      {"chaynik", {"chaynik"}, "the kettle"},
      {"kosilka", {"kosilka"}, "the lawn mower"},
      {"clock", {"clock", "clock_min", "clock_hour"}, "a clock and its hands"},
      {"parovoz", {"cabinparovoz", "svetparovoz", "light_parovoz"}, "the toy train"},
      {"chair", {"chair", "chair#", "chair_*"}, "a hiding spot where a bear shows up"},
      {"bed", {"bed", "bed#", "bed_*"}, "a hiding spot where a bear shows up"},
      {"table", {"table", "table#", "table_*"}, "a hiding spot where a bear shows up"},
      {"shkaf", {"shkaf", "shkaf#", "shkaf_*"}, "a hiding spot where a bear shows up"},
      {"unitaz", {"unitaz", "unitaz#", "unitaz_*"}, "a hiding spot where a bear shows up"},
      {"kadka", {"kadka", "kadka#", "kadka_*"}, "a hiding spot where a bear shows up"},
      {"stiralka", {"stiralka", "stiralka#", "stiralka_*"}, "a hiding spot where a bear shows up"},
      {"ambience", {"ambience"}, "the scene's darkness overlay"},
      {"hizhina", {"hizhina"}, "the hut in the forest"},
      {"timeup", {"timeupfg", "timeupbg"}, "the time-up stage, hidden at set-up"},
      {"kryshka", {"kryshka"}, "the yard bin's lid"},
      {"cooler", {"cooler1", "cooler2"}, "a turning fan"},
      {"evileyes", {"evileyes", "evileyes#", "evileyes_*"}, "eyes blinking in the dark"},
  };
  return words;
}

const std::vector<std::string>& MeantNames() {
  // None so far: add a name here when it must hold a word that no pattern of the word allows.
  static const Strings names = {};
  return names;
}

// Each name also becomes a required text key, since RequiredTextKeys puts cell_msg before it:
// bearmask needs cell_msgbearmask. A new kind therefore needs its text in the same step. The flag
// is true for bearmask alone.
const std::vector<BearKind>& BearKinds() {
  static const std::vector<BearKind> kinds = {
      {"bear", false},      {"bearsister", false}, {"beardoctor", false},   {"bearmask", true},
      {"bearuncle", false}, {"bearlumber", false}, {"bearskeleton", false}, {"bearshadow", false}};
  return kinds;
}

// BearEyes repeats two of these eleven names, so a renamed eye has to change in both lists.
const std::vector<std::string>& BearParts() {
  static const Strings parts = {"left_hand", "right_hand", "head",      "ears", "patch", "face",
                                "nose",      "left_eye",   "right_eye", "body", "legs"};
  return parts;
}

// These are for the bear's root; its parts go by BearPartComponents, which is the same set the
// appliances use.
const std::vector<std::string>& BearRootComponents() {
  static const Strings components = {"BearController", "SortGroup"};
  return components;
}

const std::vector<std::string>& BearPartComponents() { return kDevice; }

const std::vector<std::string>& BearEyes() {
  static const Strings eyes = {"left_eye", "right_eye"};
  return eyes;
}

// Each row ties a node to the holder it is searched in, so a node of the same name under another
// holder does not satisfy it. The rows follow the tree, with a holder's own row before the rows
// that name it: first Flashlight, then the parts of its darkness.
const std::vector<HolderRule>& OverlayRules() {
  static const std::vector<HolderRule> rules = [] {
    std::vector<HolderRule> r;
    // The layer is optional. Rows such as BlackScreen and Rain give none, while the flashlight,
    // the info panel, the phone, the map and the camera viewer name UI.
    auto add = [&](std::string holder, NodeRule node, std::string layer = "") {
      r.push_back({std::move(holder), std::move(node), std::move(layer)});
    };
    // Here a contained word comes with firstOnly: the rule is about the first match in the tree,
    // the one the game uses, and later nodes holding the word may lack the components. The
    // open_map row below takes this back.
    auto contains = [](std::string word, Strings components, std::string why) {
      NodeRule n = Need(std::move(word), Place::Anywhere, std::move(components), std::move(why));
      n.match = Match::Contains;
      n.firstOnly = true;
      return n;
    };
    add("", Need(kOverlayRoot, Place::Anywhere, {}, "the overlay: phone, map, camera viewer, effects"), "UI");
    add("Effects", Need("Flashlight", Place::Anywhere, {"Flashlight"}, "the flashlight overlay"), "UI");
    for (const char* band : {"flashpos", "flblackleft", "flblackright", "flblacktop", "flblackbottom"})
      add("Flashlight", Need(band, Place::SceneChild, {"Sprite"}, "a part of the flashlight's darkness"));
    add("Effects", Need("Info", Place::Anywhere, {}, "the info panel"), "UI");
    add("Info", Need("itext", Place::Anywhere, kLabel, "the info panel's hint text"));
    add("Effects", Need("BlackScreen", Place::Anywhere, {}, "the fade"));
    add("Effects", Need("Borders", Place::Anywhere, {}, "the screen's borders"));
    add("Effects", Need("Rain", Place::Anywhere, {}, "the rain, switched on in rainy scenes"));
    add("Effects", Need("Salut", Place::Anywhere, {}, "the fireworks, switched on by a win"));
    // Electro, Muhi and honey are originals that get copied out of the overlay. CopiedOverlayNodes
    // lists the same three names and has to stay in step with these rows.
    add("Effects", Need("Electro", Place::Anywhere, {"Particles"},
                        "the sparks copied below a room's wires in an alarm"));
    add("Effects", Need("Muhi", Place::Anywhere, {}, "the fly swarm copied to lamps"));
    // Default is asked for in this row alone, because the jar's copies stand inside scenes and not
    // among the overlay's panels.
    add("Effects", Need("honey", Place::Anywhere, kDevice, "the honey jar copied into scenes"), "Default");

    add("Effects", Need("Cell", Place::Anywhere, {"CellController"}, "the phone"), "UI");
    add("Cell", Need("codes", Place::Anywhere, {}, "the keypad"));
    // The keypad has the keys 1 to 9 and no 0, each with a backdrop of the same number. The same
    // range builds cell_num1 to cell_num9 in BuiltInTextKeys, so both loops have to change
    // together.
    for (int k = 1; k <= 9; ++k) {
      add("Cell", NeedUnder("cell_num" + std::to_string(k), "codes", {"HitBox", "Text"}, "a keypad key"));
      add("Cell", NeedUnder("cbd" + std::to_string(k), "codes", {}, "a keypad key's backdrop"));
    }
    add("Cell", NeedUnder("label_cell_code", "codes", kLabel, "the code to type"));
    add("Cell", NeedUnder("label_cell_encode", "codes", kLabel, "the digits typed"));
    // The dialog takes three rows: the node itself and two buttons that have to sit below it. A
    // confirm_yes elsewhere on the phone does not count.
    add("Cell", Need("confirm", Place::Anywhere, {}, "the leave-the-night dialog"));
    add("Cell", NeedUnder("confirm_yes", "confirm", {"HitBox"}, "leaves the night"));
    add("Cell", NeedUnder("confirm_no", "confirm", {"HitBox"}, "closes the dialog"));
    add("Cell", Need("light_ind", Place::Anywhere, kPicture, "the phone's alarm light"));
    add("Cell", Need("msg", Place::Anywhere, kTappable, "the message light, tapped to slide the phone"));
    add("Cell", contains("cell_message", {"Text"}, "the message text"));
    add("Cell", Need("mes_left", Place::Anywhere, {"HitBox"}, "pages to the older message"));
    add("Cell", Need("mes_right", Place::Anywhere, {"HitBox"}, "pages to the newer message"));
    add("Cell", Need("label_mes_left", Place::Anywhere, kLabel, "the left arrow"));
    add("Cell", Need("label_mes_right", Place::Anywhere, kLabel, "the right arrow"));
    add("Cell", Need("med", Place::Anywhere, {"HitBox"}, "puts out a honey jar"));
    add("Cell", Need("label_cell_mcount", Place::Anywhere, kLabel, "the honey jars left"));
    // label_cell_mcount contains cell_mcount, so the label of the row above can be this first
    // match, and it passes because kLabel includes Text. If another node with the word comes
    // earlier in the tree, that one needs Text instead. The cell_time row below works the same
    // way.
    add("Cell", contains("cell_mcount", {"Text"}, "the first match is where the jar count is shown"));
    add("Cell",
        Need("label_cell_time", Place::Anywhere, kLabel, "the night clock, tapped to slide the phone"));
    add("Cell", contains("cell_time", {"Text"}, "the first match is where the clock is shown"));
    add("Cell", Need("cell_tomenu", Place::Anywhere, {"HitBox"}, "asks to leave the night"));
    add("Cell", Need("label_tomenu", Place::Anywhere, kLabel, "the menu button's label"));
    add("Cell", Need("cell_hlpmd", Place::Anywhere, {"HitBox"}, "the help about honey"));
    // A button that lacks a HitBox could not be tapped, so a second or third open_map node is held
    // to the same rule as the first.
    NodeRule openMap = contains("open_map", {"HitBox"}, "opens the map");
    openMap.firstOnly = false;  // every such button opens the map
    add("Cell", openMap);
    add("Cell", Need("cell_body", Place::Anywhere, {"HitBox"}, "the phone's body"));

    add("Effects", Need("Map", Place::Anywhere, {"MapController"}, "the map"), "UI");
    add("Map", Need("fon", Place::Anywhere, {"Sprite"}, "the map's background"));
    add("Map", Need("label_fmap", Place::Anywhere, kLabel, "the forest path's arrows"));
    add("Map", Need("label_mapexit", Place::Anywhere, kLabel, "the exit's label"));
    add("Map", Need("map_exit", Place::Anywhere, {"HitBox"}, "closes the map"));

    add("Effects", Need("DVR", Place::Anywhere, {"DVRController"}, "the camera viewer"), "UI");
    add("DVR", Need("cam_close", Place::Anywhere, {"HitBox"}, "closes the camera viewer"));
    add("DVR", Need("cam_name", Place::Anywhere, {"Text"}, "the watched scene's caption"));
    // The green veil goes by its position and not by a name, so a node placed before it inside
    // Noise would be taken for the veil.
    add("DVR", Need("Noise", Place::SceneChild, {"Sprite"},
                    "the flickering noise; its first child is the green veil"));
    return r;
  }();
  return rules;
}

// The intro has its own tree and its own message screen: the letter label and the three date
// labels appear here as well as under scene_mail in SceneRules, so renaming one means looking at
// both tables. No row here asks for a layer.
const std::vector<HolderRule>& IntroRules() {
  static const std::vector<HolderRule> rules = [] {
    std::vector<HolderRule> r;
    auto add = [&](std::string holder, NodeRule node) {
      r.push_back({std::move(holder), std::move(node), ""});
    };
    add("", Need("Effects", Place::Anywhere, {}, "the intro's moving forest and house"));
    // scene_house is one of the four parts made in this loop and then serves as a holder itself,
    // for haha.
    for (const char* name : {"forest", "grass", "tree", "scene_house"})
      add("Effects", Need(name, Place::Anywhere, {}, "a part of the run through the forest"));
    add("scene_house", Need("haha", Place::Anywhere, {}, "the outro's change to the house"));
    add("", Need("lbg", Place::Anywhere, {}, "the background"));
    add("lbg", Need("fog1", Place::Anywhere, {"Sprite"}, "a fog layer"));
    add("lbg", Need("fog2", Place::Anywhere, {"Sprite"}, "a fog layer"));
    add("", Need("CameraRun", Place::Anywhere, {"Camera"}, "the running view"));
    add("", Need("CameraMail", Place::Anywhere, {"Camera"}, "the message screen's camera"));
    add("CameraMail", Need("scene_mail", Place::Anywhere, {}, "the message screen"));
    // RequiredTextKeys has a key of the same name for this title, and a clickcont key to go with
    // label_clickcont below.
    add("CameraMail", Need("textintro", Place::Anywhere, {"Text"}, "the title"));
    for (const char* label :
         {"label_textmon", "label_clickcont", "label_textmail", "label_textdate", "label_textyear"})
      add("CameraMail", Need(label, Place::Anywhere, kLabel, "a label of the message screen"));
    add("", Need("Rain", Place::Anywhere, {}, "the intro's rain"));
    return r;
  }();
  return rules;
}

const std::vector<std::string>& WorldCameraComponents() {
  static const Strings components = {"Camera", "GameController", "GestureController", "PostProcess"};
  return components;
}

// The rows for these nodes are in OverlayRules, under Effects. The spelling matters, including the
// capitals: Electro is the overlay's node, while electro in small letters is the word of a
// BehaviourWords row.
const std::vector<std::string>& CopiedOverlayNodes() {
  static const Strings names = {"Muhi", "Electro", "honey"};
  return names;
}

// Paths are spelled as Content keeps its templates, by folder and file name without the extension.
// The capital in Prefabs/chart and the small letter in prefabs/Sound both matter, because
// Content::Template compares the path letter by letter.
const std::vector<TemplateRule>& TemplateRules() {
  static const std::vector<TemplateRule> rules = [] {
    TemplateRule chart{"Prefabs/chart", {"PieChart", "Sprite", "SortGroup"}, {}};
    // Sectors are numbered from 1, so the sixteen nodes are pie1 to pie16 and pie0 is not asked
    // for.
    for (int i = 1; i <= 16; ++i)
      chart.nodes.push_back(
          Need("pie" + std::to_string(i), Place::SceneChild, {"Sprite"}, "a sector of the pie chart"));
    TemplateRule sound{"prefabs/Sound", {"Sound", "AudioPlayer"}, {}};
    return std::vector<TemplateRule>{chart, sound};
  }();
  return rules;
}

const std::vector<std::string>& RequiredMaterials() {
  static const Strings names = {"Color"};
  return names;
}

// Game components load as inert data with their fields as written, so loading does not notice a
// value of the wrong kind, and this table states which kind is expected. A number in resource, for
// instance, makes Resource() return "" just as if the field were absent. Components such as
// BearController and MapController have no row, so nothing is said here about their fields.
const std::vector<ComponentFields>& GameComponentFields() {
  using K = FieldKind;
  static const std::vector<ComponentFields> fields = {
      {"ObjectController",
       {{"resource", K::String},
        {"time", K::Number},
        {"sp", K::Vector},
        {"locked", K::Bool},
        {"closed", K::Bool},
        {"protect", K::Bool},
        {"rescode", K::String},
        {"p", K::Number},
        {"toc", K::Colour}}},
      {"SceneController", {{"back", K::Bool}, {"inside", K::Bool}}},
      {"TextController", {{"noinit", K::Bool}}},
      {"Captions", {{"seconds", K::Number}}},
  };
  return fields;
}

const std::vector<std::string>& SoundNames() {
  static const Strings names = [] {
    Strings n = {"alarm",   "ambient", "beep",    "boing",     "budilnik", "camin",  "camout",   "cant",
                 "cell",    "chaynik", "clean",   "clock",     "crows",    "crunch", "darkness", "eat",
                 "electro", "evil",    "fan",     "fear",      "fix",      "flush",  "forest",   "fridge",
                 "fsnow",   "hangup",  "haunted", "hihihi",    "hohoho",   "hoot",   "igrushki", "knock",
                 "lock",    "locked",  "lt1",     "mbox",      "motor",    "noise",  "paper",    "phone",
                 "rain",    "roar",    "run",     "salut",     "set",      "skrip",  "snd1",     "snd2",
                 "snd3",    "steps",   "switch",  "tick",      "toilet",   "train1", "train2",   "train3",
                 "tv",      "typing",  "udar",    "voiceover", "whoosh"};
    // Adds voice1 to voice7, one for each night. The same seven nights appear in the mail keys
    // and, from night2 on, in the message ids of RequiredTextKeys, so another night touches all
    // three places.
    for (int night = 1; night <= 7; ++night) n.push_back("voice" + std::to_string(night));
    return n;
  }();
  return names;
}

// Joins fixed keys, numbered families and one message per bear kind. The list is built again on
// each call, so a caller that searches it repeatedly should keep the result.
std::vector<std::string> RequiredTextKeys() {
  Strings keys = {"hinthoney", "unsurv",    "nottoday",  "templocked", "locked",
                  "congrats1", "congrats2", "textintro", "clickcont",  "bestiary",
                  "unknown",   "cell_map",  "september", "october",    "november"};
  // The settings panel's captions switch.
  keys.insert(keys.end(), {"set_on", "set_off"});
  for (int reason = 1; reason <= 4; ++reason) keys.push_back("fail" + std::to_string(reason));
  for (int night = 1; night <= 7; ++night) keys.push_back("mail" + std::to_string(night));
  // Three lines each for the beginning and the end, so the loop gives six keys, from intro_mes1 to
  // outro_mes3.
  for (int line = 1; line <= 3; ++line) {
    keys.push_back("intro_mes" + std::to_string(line));
    keys.push_back("outro_mes" + std::to_string(line));
  }
  // The ids are written without their common beginning: night2 becomes cell_msgnight2 and 1
  // becomes cell_msg1. Nine help ids have a partner that starts with if, such as helprun and
  // ifrun; helpnav, helpdoors, helpalarm, helphoney and helplight stand alone.
  const Strings messages = {
      "1",       "intro",     "night2",         "night3",       "night4",   "night5",   "night6",
      "night7",  "helpnav",   "helpdoors",      "helpalarm",    "helprun",  "ifrun",    "helphide",
      "ifhide",  "helpmap",   "ifmap",          "helpfix",      "iffix",    "helpcode", "ifcode",
      "helpgj",  "ifgj",      "helpcodehidden", "ifcodehidden", "helppath", "ifpath",   "helptrain",
      "iftrain", "helphoney", "helplight"};
  for (const auto& id : messages) keys.push_back("cell_msg" + id);
  for (const BearKind& kind : BearKinds()) keys.push_back("cell_msg" + kind.name);
  return keys;
}

// None of these keys is in RequiredTextKeys, so a key that moves from one list to the other has to
// leave the first.
const std::vector<std::string>& BuiltInTextKeys() {
  static const Strings keys = [] {
    Strings k = {"calendar30", "calendar31", "mapexit",      "cell_time", "daynum",
                 "cell_code",  "bestclose",  "cell_helpmed", "map"};
    // One text for each keypad key that OverlayRules asks for, over the same range from 1 to 9.
    for (int i = 1; i <= 9; ++i) k.push_back("cell_num" + std::to_string(i));
    return k;
  }();
  return keys;
}

// cell_ctext is in neither RequiredTextKeys nor BuiltInTextKeys, so whoever needs the full set of
// known keys has to ask all three functions.
const std::vector<std::string>& CodeSetTextKeys() {
  static const Strings keys = {"cell_ctext"};
  return keys;
}

// The same two codes that the constructor of Content reads from the Text folder. A code added only
// here has no loaded table, and Content::Texts returns null for it.
const std::vector<std::string>& Languages() {
  static const Strings languages = {"en", "ru"};
  return languages;
}

}  // namespace validator
