// The content validator on a small content folder (tests/data/validator): the
// folder itself passes, and each copy broken in one way fails with the rule,
// file and node that a content author has to fix.

#include "validator/validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "validator/node_query.h"
#include "validator/text_table.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using validator::Finding;
using validator::Report;
using validator::Severity;

// NW_TEST_DATA has to expand to a string path. The folder it leads to is read as it stands or
// copied; tests that break something edit a ContentCopy instead.
fs::path Fixture() { return fs::path(NW_TEST_DATA) / "validator"; }

// Collects the findings of one severity, one indented line each, for use in assertion messages.
// The result is empty when there are none.
std::string Findings(const Report& report, Severity severity) {
  std::string out;
  for (const Finding& f : report.Findings())
    if (f.severity == severity) out += "  " + validator::FormatFinding(f) + "\n";
  return out;
}

// Severity, rule, file and node must all match exactly, so a warning can't stand in for an
// expected failure, nor the right rule on the wrong node. The message text is not compared, which
// leaves its wording free to change.
bool Has(const Report& report, Severity severity, const std::string& rule, const std::string& file,
         const std::string& node) {
  for (const Finding& f : report.Findings())
    if (f.severity == severity && f.rule == rule && f.where.file == file && f.where.node == node) return true;
  return false;
}

// Binary mode keeps carriage returns and line feeds as they are, so a file that is read, edited
// and written back differs only by the edit.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before the validator runs.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The node object named `name` in a scene file's tree (depth-first), and its parent's children array.
json* FindNode(json& node, const std::string& name, json** siblings = nullptr) {
  if (!node.contains("children")) return nullptr;
  for (json& child : node["children"]) {
    if (child.value("name", "") == name) {
      if (siblings) *siblings = &node["children"];
      return &child;
    }
    if (json* found = FindNode(child, name, siblings)) return found;
  }
  return nullptr;
}

// A copy of the fixture in the test's temporary folder, broken on purpose.
class ContentCopy {
 public:
  // `name` picks the folder, so tests that may run at the same time need different names. A folder
  // left by an interrupted run is removed first, because fs::copy reports an error on files that
  // already exist.
  explicit ContentCopy(const std::string& name)
      : root_(fs::path(testing::TempDir()) / ("nw_validator_" + name)) {
    fs::remove_all(root_);
    fs::copy(Fixture(), root_, fs::copy_options::recursive);
  }
  ~ContentCopy() { fs::remove_all(root_); }
  // The destructor deletes the folder, so a second object with the same root would remove it while
  // the first still needs it.
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  const fs::path& Root() const { return root_; }

  // Loads the file, hands the named node to `edit` and saves the result. Names are looked up in
  // the tree as it is now, so after a Rename later edits must use the new name.
  void EditNode(const std::string& file, const std::string& name, const std::function<void(json&)>& edit) {
    EditFile(file, [&](json& root) {
      // FindNode skips the node it starts from, so the root's own name is tested here.
      json* node = root.value("name", "") == name ? &root : FindNode(root, name);
      // A fatal assertion leaves only this lambda: the failure is recorded, `edit` is skipped, and
      // EditFile still writes the tree back.
      ASSERT_NE(node, nullptr) << name << " in " << file;
      edit(*node);
    });
  }
  void Rename(const std::string& file, const std::string& from, const std::string& to) {
    EditNode(file, from, [&](json& n) { n["name"] = to; });
  }
  // Removes the node with everything below it. The root can't be removed this way, as it sits in
  // no children array.
  void RemoveNode(const std::string& file, const std::string& name) {
    EditFile(file, [&](json& root) {
      json* siblings = nullptr;
      json* node = FindNode(root, name, &siblings);
      ASSERT_NE(node, nullptr) << name << " in " << file;
      // The array erases by index, so the index is found by comparing addresses. That takes out
      // exactly the node found, even if a sibling has the same name.
      for (std::size_t i = 0; i < siblings->size(); ++i)
        if (&(*siblings)[i] == node) siblings->erase(i);
    });
  }
  void AddChild(const std::string& file, const std::string& parent, json child) {
    // On a node without children, operator[] adds a null value and push_back turns it into an
    // array, so leaf nodes work as parents too.
    EditNode(file, parent, [&](json& n) { n["children"].push_back(std::move(child)); });
  }
  // Drops a key and its text from a localisation file.
  void RemovePair(const std::string& file, const std::string& key) {
    std::string text = ReadFile(root_ / file);
    // The line feed before and the space after keep a longer key that contains this one from
    // matching. The key must therefore start a line other than the file's first.
    const std::size_t at = text.find("\n" + key + " ");
    ASSERT_NE(at, std::string::npos) << key;
    const std::size_t open = text.find('"', at);
    // Erases from the key's first character through the closing quote and keeps the line feed
    // before it. With "\nab "x"" at offset 0, the closing quote is at 6, so 6 characters from
    // offset 1 go.
    text.erase(at + 1, text.find('"', open + 1) - at);
    WriteFile(root_ / file, text);
  }
  void Append(const std::string& file, const std::string& text) {
    WriteFile(root_ / file, ReadFile(root_ / file) + text);
  }
  void Write(const std::string& file, const std::string& text) { WriteFile(root_ / file, text); }
  // fs::remove returns false when there was no such file, so a mistyped path fails here and not as
  // a puzzling validator result.
  void Remove(const std::string& file) { ASSERT_TRUE(fs::remove(root_ / file)) << file; }

 private:
  // Parsing throws on malformed JSON, so this works only on files that are still valid. Saving
  // reformats the whole file with an indent of 2, but the values stay the same apart from the
  // edit.
  void EditFile(const std::string& file, const std::function<void(json&)>& edit) {
    json root = json::parse(ReadFile(root_ / file));
    edit(root);
    WriteFile(root_ / file, root.dump(2));
  }
  fs::path root_;
};

// A complete object with picture and trigger, so that a case adding one is about its name and not
// about a missing component.
json Prop(const std::string& name) {
  return {{"name", name},
          {"components", json::array({{{"type", "Sprite"}},
                                      {{"type", "ObjectController"}, {"resource", "Pictures/fixture/prop"}},
                                      {{"type", "HitBox"}, {"trigger", true}}})}};
}

TEST(ContentValidator, FixturePassesWithUnauthoredScenesAsWarnings) {
  const Report report = validator::Validate(Fixture());
  EXPECT_TRUE(report.Passed()) << Findings(report, Severity::Failure);
  EXPECT_TRUE(Has(report, Severity::Warning, "scene-not-authored", "Scenes/Level.json", "room_2"));
}

TEST(ContentValidator, UnauthoredRoomIsAWarningNotAFailure) {
  ContentCopy content("unauthored_room");
  // Both sides are emptied. The parts a room would otherwise need are then gone too, and this must
  // still count as a room not yet made, not as a broken one.
  content.EditNode("Scenes/room_1.json", "front", [](json& n) { n["children"] = json::array(); });
  content.EditNode("Scenes/room_1.json", "back", [](json& n) { n["children"] = json::array(); });
  const Report report = validator::Validate(content.Root());
  EXPECT_TRUE(report.Passed()) << Findings(report, Severity::Failure);
  EXPECT_TRUE(Has(report, Severity::Warning, "scene-not-authored", "Scenes/room_1.json", "room_1"));
}

// One way to break the fixture and the finding it must cause. `name` also becomes the copy's
// folder and the test's name, so it must be unique and hold only letters, digits and underscores.
struct Breakage {
  const char* name;
  std::function<void(ContentCopy&)> apply;
  const char* rule;
  const char* file;
  const char* node;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Breakage; without it, parameters are printed as raw bytes.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

class ContentValidatorCatches : public testing::TestWithParam<Breakage> {};

TEST_P(ContentValidatorCatches, NamingFileNodeAndRule) {
  const Breakage& b = GetParam();
  ContentCopy content(b.name);
  // A fatal assertion inside a helper doesn't end this test, so validation still runs, on a copy
  // that may not be broken as planned.
  b.apply(content);
  const Report report = validator::Validate(content.Root());
  EXPECT_FALSE(report.Passed());
  // One breakage may trip several rules. Only the expected finding is required, and the full list
  // is printed when it is absent.
  EXPECT_TRUE(Has(report, Severity::Failure, b.rule, b.file, b.node))
      << "expected " << b.file << ": " << b.node << ": " << b.rule << "\nfound:\n"
      << Findings(report, Severity::Failure);
}

const char* kRoom = "Scenes/room_1.json";

// Where a case renames or adds a node, the expected path uses the new name, since the validator
// sees only the edited copy.
INSTANTIATE_TEST_SUITE_P(
    Breakages, ContentValidatorCatches,
    testing::Values(
        Breakage{"door_to_no_scene",
                 [](ContentCopy& c) { c.Rename(kRoom, "door_motel_center", "door_motel_centre"); },
                 "door-target", kRoom, "room_1/front/door_motel_centre"},
        Breakage{"yard_door_without_lock_lamp",
                 [](ContentCopy& c) { c.RemoveNode("Scenes/motel_center.json", "light_lock_room_1"); },
                 "door-lock-lamp", "Scenes/motel_center.json", "motel_center/front/door_room_1"},
        Breakage{"bear_without_nose", [](ContentCopy& c) { c.RemoveNode("Scenes/bear.json", "nose"); },
                 "bear-part", "Scenes/bear.json", "Bears/bearsister"},
        Breakage{"masked_bear_without_mask",
                 [](ContentCopy& c) { c.RemoveNode("Scenes/bearmask.json", "mask"); }, "bear-part",
                 "Scenes/bearmask.json", "Bears/bearmask"},
        Breakage{"missing_sound", [](ContentCopy& c) { c.Remove("Audio/knock.ogg"); }, "sound",
                 "Audio/knock.ogg", "-"},
        Breakage{"missing_text_key", [](ContentCopy& c) { c.RemovePair("Text/ru.txt", "cell_msghelpnav"); },
                 "text-key", "Text/ru.txt", "cell_msghelpnav"},
        Breakage{"label_key_in_one_language", [](ContentCopy& c) { c.RemovePair("Text/en.txt", "vacancy"); },
                 "label-key", "Scenes/motel_center.json", "motel_center/front/label_vacancy"},
        Breakage{"built_in_key_in_a_file", [](ContentCopy& c) { c.Append("Text/en.txt", "mapexit \"x\"\n"); },
                 "text-builtin", "Text/en.txt", "mapexit"},
        Breakage{"room_without_hiding_spots",
                 [](ContentCopy& c) {
                   // Both names have to go, as the case is a room with no hiding spot left.
                   c.Rename(kRoom, "chair", "stool");
                   c.Rename(kRoom, "bed", "cot");
                 },
                 "room-hiding", kRoom, "room_1"},
        Breakage{"hatch_without_alarm_light", [](ContentCopy& c) { c.RemoveNode(kRoom, "light_lua"); },
                 "room-hatch", kRoom, "room_1/back/luk"},
        Breakage{"switch_that_cannot_darken_the_room",
                 [](ContentCopy& c) {
                   // The switch and its off variant are renamed together to keep them a pair, and
                   // a light with the matching name is added. What remains is light_lamp1, which
                   // no switch name matches any more, and that node is the one reported.
                   c.Rename(kRoom, "switch_lamp", "switch_ceiling");
                   c.Rename(kRoom, "switch_off_lamp", "switch_off_ceiling");
                   c.AddChild(kRoom, "front", Prop("light_ceiling"));
                 },
                 "room-switch", kRoom, "room_1/front/light_lamp1"},
        Breakage{"switch_without_its_off_variant",
                 [](ContentCopy& c) { c.RemoveNode(kRoom, "switch_off_lamp"); }, "switch-pair", kRoom,
                 "room_1/front/switch_lamp"},
        Breakage{"room_without_map_indicator",
                 [](ContentCopy& c) { c.RemoveNode("Scenes/overlay.json", "ind_room_1"); }, "room-indicator",
                 "Scenes/overlay.json", "Effects/Map"},
        Breakage{"accidental_phone_word",
                 [](ContentCopy& c) { c.AddChild(kRoom, "front", Prop("telephone_poster")); },
                 "behaviour-word", kRoom, "room_1/front/telephone_poster"},
        Breakage{"lamp_word_inside_a_bear",
                 [](ContentCopy& c) { c.AddChild("Scenes/bear.json", "head", Prop("light_lamp_lantern")); },
                 "behaviour-word", "Scenes/bear.json", "Bears/bear/body/head/light_lamp_lantern"},
        Breakage{"appliance_the_silence_test_cannot_hear",
                 [](ContentCopy& c) { c.Rename(kRoom, "budilnik", "budilnik2"); }, "appliance-name", kRoom,
                 "room_1/back/budilnik2"},
        Breakage{"missing_picture",
                 [](ContentCopy& c) {
                   // The component is addressed by position, so the fixture's bed must keep its
                   // picture in the second one.
                   c.EditNode(kRoom, "bed",
                              [](json& n) { n["components"][1]["resource"] = "Pictures/fixture/none"; });
                 },
                 "picture", kRoom, "room_1/front/bed"},
        Breakage{"misspelt_component_field",
                 [](ContentCopy& c) {
                   c.EditNode(kRoom, "bed", [](json& n) {
                     // The whole component is replaced, so the correctly spelt field is gone and
                     // "resorce" is the only one beside the type.
                     n["components"][1] = {{"type", "ObjectController"}, {"resorce", "x"}};
                   });
                 },
                 "field", kRoom, "room_1/front/bed"},
        Breakage{"caption_of_no_sound",
                 [](ContentCopy& c) {
                   // Both languages are given, so the key is the only thing wrong: the fixture's
                   // sound is knock. The next case is the reverse, with a good key and one
                   // language.
                   c.Write("Text/captions.json", R"({"knok": {"en": "Knocking", "ru": "Стук"}})");
                 },
                 "caption", "Text/captions.json", "knok"},
        Breakage{"caption_in_one_language",
                 [](ContentCopy& c) { c.Write("Text/captions.json", R"({"knock": {"en": "Knocking"}})"); },
                 "caption", "Text/captions.json", "knock"},
        Breakage{"scene_file_not_json",
                 [](ContentCopy& c) { c.Write("Scenes/motel_center.json", "{\"name\": "); }, "load",
                 "Scenes/motel_center.json", "-"}),
    [](const testing::TestParamInfo<Breakage>& p) { return std::string(p.param.name); });

TEST(ContentValidator, ForestTurnsLeadToNoScene) {
  ContentCopy content("forest_turn");
  // The name has the form of a door, and door_motel_centre fails for naming no scene, but forest
  // turns must be let through.
  content.AddChild(kRoom, "front", Prop("door_forest_forward"));
  const Report report = validator::Validate(content.Root());
  EXPECT_TRUE(report.Passed()) << Findings(report, Severity::Failure);
}

TEST(ContentValidator, FindingReadsFileNodeRuleMessage) {
  Finding fail{Severity::Failure, {"Scenes/room_1.json", "room_1/back/luk"}, "room-hatch", "no light"};
  // A failure carries no severity word, while a warning has "warning: " between rule and message.
  EXPECT_EQ(validator::FormatFinding(fail), "Scenes/room_1.json: room_1/back/luk: room-hatch: no light");
  Finding warn{Severity::Warning, {"Scenes/Level.json", "room_2"}, "scene-not-authored", "empty"};
  EXPECT_EQ(validator::FormatFinding(warn), "Scenes/Level.json: room_2: scene-not-authored: warning: empty");
}

TEST(ContentValidator, ReadsTextPairsAsTheGameDoes) {
  // The quotes give the keys "ab", "c" and "c". Three keys are read, but the second "c" replaces
  // the first, so its text is "y".
  const validator::TextTable t = validator::ParseTextTable("a b \r\n\"one\ntwo\" c \"x\" c \"y\"\n");
  EXPECT_EQ(t.items.at("ab"), "one\ntwo");
  EXPECT_EQ(t.items.at("c"), "y");
  EXPECT_EQ(t.keysInOrder.size(), 3u);
  // Five quotes make six pieces. Well-formed pairs always give an odd count, because a piece
  // follows the last closing quote.
  EXPECT_EQ(validator::ParseTextTable("k \"a\" stray\" j \"x\"").pieces % 2, 0u);
}

TEST(ContentValidator, NamePatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // '#' stands for one or more digits: it takes "12" in light_lua12_b but finds none in luk. '*'
  // takes the rest. The pattern must fit from the first character, so backdoor_x is no door.
  for (const Case& c : {Case{"luk2", "luk#", true}, Case{"luk", "luk#", false}, Case{"luk_a", "luk#", false},
                        Case{"light_lua12_b", "light_lua#_*", true}, Case{"door_room_1", "door_*", true},
                        Case{"backdoor_x", "door_*", false}})
    EXPECT_EQ(validator::PatternMatches(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  // The target is what follows the last "door_", so the earlier "motel_" part is dropped. A name
  // without "door_" gives an empty target.
  EXPECT_EQ(validator::DoorTarget("door_motel_door_room_2"), "room_2");
  EXPECT_EQ(validator::DoorTarget("door"), "");
}

}  // namespace
