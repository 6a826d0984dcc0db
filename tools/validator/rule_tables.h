// The naming rules that the game's code relies on, as tables. The checks
// read these tables and nothing else about the world's plan, so a new room, a
// new required node or a new behaviour word is a new row here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "validator/node_query.h"
#include "validator/report.h"

namespace validator {

// Where a required node lies. SceneChild: a direct child of the scene (or,
// in holder tables, of the holder).
enum class Place { Anywhere, Front, Back, EachSide, SceneChild };

// A node that a scene, the overlay or a template must hold.
struct NodeRule {
  Match match = Match::Exact;
  std::string name;
  Place place = Place::Anywhere;
  int min = 1;
  std::vector<std::string> components;  // component types it must carry
  std::string under;                    // exact name of an ancestor it must lie below
  Severity severity = Severity::Failure;
  std::string why;
  std::string rule;        // the rule named in reports ("" for the table's own)
  bool firstOnly = false;  // only the first match (depth-first) must carry the components
};

struct SceneRule {
  std::string name;
  bool location = false;          // walked by doors during a night
  bool alarmRoom = false;         // can hold an alarm or a bear
  bool darkenable = false;        // its switch pairs must be able to put out every lamp
  bool ambienceTappable = false;  // set-up makes its ambience the "continue" area
  std::optional<bool> inside;     // the authored SceneController.inside the game relies on
  std::vector<NodeRule> nodes;
};

// Every scene the level must hold, in the world's plan.
const std::vector<SceneRule>& SceneRules();
const SceneRule* FindSceneRule(const std::string& name);
// What every alarm room holds besides its own rows.
const std::vector<NodeRule>& AlarmRoomNodes();
// The scene where a night begins; every location is reached from it by doors.
inline const char* kStartScene = "motel_center";

// Names the game finds by an exact search of the whole scene: each exists at
// most once in its scene.
const std::vector<std::string>& UniqueSceneNames();
// Prefixes of names that must be unique within their scene (one lock lamp per door target).
const std::vector<std::string>& UniqueScenePrefixes();

// Hiding spots: the words of the bears' spot search, in its order, and the
// words that exclude a node from it.
const std::vector<std::string>& HidingWords();
const std::vector<std::string>& HidingExclusions();
inline constexpr int kMinHidingSpots = 2;
inline constexpr int kMinDigitLabels = 2;

enum class Relation { Below, SameSide };
struct PartRule {
  Match match = Match::Exact;
  std::string name;
  Relation relation = Relation::Below;
  std::vector<std::string> components;
  Severity severity = Severity::Failure;
  std::string why;
};

// An appliance (or another device with parts) and the names it relies on.
struct ApplianceRule {
  Match match = Match::Contains;  // how set-up recognises it
  std::string word;
  std::string requiredName;             // the one name it must carry ("" for any that matches)
  bool noise = false;                   // a noise appliance: counted by the bears' silence test
  bool oncePerScene = false;            // taps find it by a search of the whole scene
  std::vector<std::string> components;  // besides any it needs for its parts
  bool onSide = false;                  // it gets a pie-chart timer, which is made on its side
  std::vector<PartRule> parts;
  std::string what;
};
const std::vector<ApplianceRule>& ApplianceRules();
// Components every appliance, hatch, garbage node and toy train carries:
// it is tapped, rocked about its hit box and given a pie-chart timer.
const std::vector<std::string>& DeviceComponents();

// A word inside a name switches a rule on; a name holding a word must match
// one of the word's patterns ('*' any text, '#' digits) or be a meant name.
struct WordRule {
  std::string word;
  std::vector<std::string> allowed;
  std::string behaviour;  // what the word does, for the message
};
const std::vector<WordRule>& BehaviourWords();
// Exact names that are meant to carry a word although no pattern allows it.
const std::vector<std::string>& MeantNames();

struct BearKind {
  std::string name;
  bool wearsMask = false;
};
const std::vector<BearKind>& BearKinds();
const std::vector<std::string>& BearParts();  // the parts every kind has
inline const char* kBearMask = "mask";
inline const char* kBearsRoot = "Bears";
const std::vector<std::string>& BearRootComponents();
const std::vector<std::string>& BearPartComponents();
const std::vector<std::string>& BearEyes();

// A node the named holder must hold: the holder is found by exact name below
// the application scene (the first holder row of a table names the root).
struct HolderRule {
  std::string holder;
  NodeRule node;
  std::string layer;  // "UI" or "Default" when the game relies on it
};
const std::vector<HolderRule>& OverlayRules();  // in the level: Effects and what it holds
const std::vector<HolderRule>& IntroRules();    // in the intro scene ("" holder: the whole scene)
inline const char* kOverlayRoot = "Effects";
inline const char* kUICamera = "UICamera";
// The world camera carries the camera controller and these.
const std::vector<std::string>& WorldCameraComponents();
// Overlay nodes whose subtrees are copied into scenes (their names matter there).
const std::vector<std::string>& CopiedOverlayNodes();

struct TemplateRule {
  std::string path;
  std::vector<std::string> rootComponents;
  std::vector<NodeRule> nodes;  // Place::SceneChild: a direct child of the template's root
};
const std::vector<TemplateRule>& TemplateRules();
const std::vector<std::string>& RequiredMaterials();

// The data fields of game components, which load as data in the validator.
// Listed components have exactly these fields: another key is a typo the
// game would silently ignore.
enum class FieldKind { String, Bool, Number, Vector, Colour };
struct FieldRule {
  std::string name;
  FieldKind kind;
};
struct ComponentFields {
  std::string type;
  std::vector<FieldRule> fields;
};
const std::vector<ComponentFields>& GameComponentFields();

// Every clip the code plays by name, under "Audio/".
const std::vector<std::string>& SoundNames();

// Keys the logic names; they must exist in both languages.
std::vector<std::string> RequiredTextKeys();
// Keys the game adds itself: a file must not define them.
const std::vector<std::string>& BuiltInTextKeys();
// Keys the game sets at run time besides the built-in ones (never in a file, always there).
const std::vector<std::string>& CodeSetTextKeys();
const std::vector<std::string>& Languages();

}  // namespace validator
