// Scene files: includes and their overrides, and errors that name the file
// and the place while the rest of the tree still loads.
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/components.h"

namespace eng {
namespace {

// Each test puts scene text into files, calls Load and checks the returned tree together with
// Errors() and logged. The map stands in for a disk: its keys are the scene paths, matched
// exactly, and a test must fill it before loading because the reader looks paths up during the
// load.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // Engine component types have to be registered before a load, or HitBox and Sprite would come
  // out as inert data instead of typed components.
  SceneLoaderTest() {
    RegisterEngineComponents(registry);
    // The sink captures this and writes into logged, so it must not stay installed after the
    // fixture is gone. SetLogSink hands back the sink it replaces, which is kept for the
    // destructor.
    previousSink = SetLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  // The destructor body runs before the members are destroyed, so the old sink is back in place
  // while logged still exists.
  ~SceneLoaderTest() override { SetLogSink(std::move(previousSink)); }

  // Builds a new loader on each call, so Errors() and InertTypes() describe the latest load only,
  // while logged keeps growing through the whole test. The caller owns the returned tree, which is
  // null when the root file itself fails.
  std::unique_ptr<Node> Load(const std::string& path) {
    loader =
        std::make_unique<SceneLoader>(registry, [this](const std::string& p) -> std::optional<std::string> {
          // A path that is not in the map gives nullopt, which is how a test plays a missing file.
          // Found text is returned as a copy, so the map entry stays usable for further includes.
          auto it = files.find(p);
          if (it == files.end()) return std::nullopt;
          return it->second;
        });
    return loader->Load(path);
  }
  // Needs an earlier Load, since loader is null until then. The reference belongs to that loader
  // and dangles once the next Load replaces it.
  const std::vector<std::string>& Errors() const { return loader->Errors(); }
  // Lists direct children only, in tree order, so a comparison also catches a child that was moved
  // or skipped.
  static std::vector<std::string> ChildNames(const Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.Children()) out.push_back(c->Name());
    return out;
  }

  ComponentRegistry registry;
  std::map<std::string, std::string> files;
  std::unique_ptr<SceneLoader> loader;
  std::vector<std::string> logged;
  LogSink previousSink;
};

TEST_F(SceneLoaderTest, ReadsNodesTransformsAndComponents) {
  files["Scenes/room"] = R"({
    "name": "room", "pos": [1, 2], "rot": [0, 0, 90], "scale": [2, 3, 4],
    "components": [ { "type": "HitBox", "size": [1.5, 0.5], "trigger": true }, { "type": "Sprite", "order": 7 } ],
    "children": [ { "name": "lamp", "active": false, "layer": "UI" } ]
  })";
  auto room = Load("Scenes/room");
  ASSERT_TRUE(room);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(room->localPosition, (Vec3{1, 2, 0})) << "a missing z stays 0";
  // Compared with a tolerance because the angle may not come back from the stored rotation as
  // exactly 90.
  EXPECT_NEAR(room->LocalEuler().z, 90, 1e-3);
  EXPECT_EQ(room->localScale, (Vec3{2, 3, 4}));
  ASSERT_TRUE(room->Get<HitBox>());
  EXPECT_EQ(room->Get<HitBox>()->size, (Vec2{1.5f, 0.5f}));
  EXPECT_TRUE(room->Get<HitBox>()->trigger);
  EXPECT_EQ(room->Get<Sprite>()->order, 7);
  ASSERT_EQ(room->ChildCount(), 1u);
  EXPECT_FALSE(room->Child(0)->ActiveSelf());
  EXPECT_EQ(room->Child(0)->GetLayer(), Layer::UI);
  EXPECT_EQ(room->GetLayer(), Layer::Default);
}

TEST_F(SceneLoaderTest, IncludesNestAndTheirKeysOverrideTheIncludedRoot) {
  // The first include overrides name, pos, active and scale but leaves out rot; the second
  // overrides nothing and shows that those overrides do not leak into another include of the same
  // file.
  files["Scenes/main"] = R"({ "name": "main", "children": [
    { "include": "Scenes/room", "name": "room_1", "pos": [5, 0, 0], "active": false, "scale": [2, 2, 2] },
    { "include": "Scenes/room" }
  ] })";
  files["Scenes/room"] = R"({ "name": "room", "pos": [1, 1, 1], "rot": [0, 0, 45],
    "children": [ { "include": "Scenes/lamp" } ] })";
  files["Scenes/lamp"] = R"({ "name": "lamp", "components": [ { "type": "HitBox" } ] })";
  auto main = Load("Scenes/main");
  ASSERT_TRUE(main);
  EXPECT_TRUE(Errors().empty());
  // The plain include keeps the name from its own file, "room", while the first one is renamed to
  // "room_1".
  ASSERT_EQ(ChildNames(*main), (std::vector<std::string>{"room_1", "room"}));
  Node* over = main->Child(0);
  EXPECT_EQ(over->localPosition, (Vec3{5, 0, 0}));
  EXPECT_FALSE(over->ActiveSelf());
  EXPECT_EQ(over->localScale, (Vec3{2, 2, 2}));
  EXPECT_NEAR(over->LocalEuler().z, 45, 1e-3) << "keys not given keep the included root's value";
  Node* plain = main->Child(1);
  EXPECT_EQ(plain->localPosition, (Vec3{1, 1, 1}));
  EXPECT_TRUE(plain->ActiveSelf());
  ASSERT_EQ(ChildNames(*over), (std::vector<std::string>{"lamp"}));
  EXPECT_TRUE(over->Child(0)->Get<HitBox>());
  EXPECT_NE(over->Child(0)->Id(), plain->Child(0)->Id()) << "each include is a tree of its own";
}

TEST_F(SceneLoaderTest, IncludedTreesTakeTheLayerOfWhereTheyAreIncluded) {
  // The same file is included three ways: under a parent on the UI layer, with a layer on the
  // include itself, and with neither. Its child "worldly" sets Default explicitly, which tells an
  // inherited layer from a forced one.
  files["Scenes/main"] = R"({ "name": "main", "children": [
    { "name": "Effects", "layer": "UI", "children": [ { "include": "Scenes/phone" } ] },
    { "include": "Scenes/phone", "layer": "UI", "name": "forced" },
    { "include": "Scenes/phone", "name": "world" }
  ] })";
  files["Scenes/phone"] = R"({ "name": "phone", "children": [
    { "name": "screen" }, { "name": "worldly", "layer": "Default" } ] })";
  auto main = Load("Scenes/main");
  ASSERT_TRUE(main);
  Node* inUi = main->Child(0)->Child(0);
  EXPECT_EQ(inUi->GetLayer(), Layer::UI) << "no layer in the file: the parent's";
  EXPECT_EQ(inUi->Child(0)->GetLayer(), Layer::UI);
  EXPECT_EQ(inUi->Child(1)->GetLayer(), Layer::Default) << "a node's own layer is kept";
  Node* forced = main->Child(1);
  EXPECT_EQ(forced->GetLayer(), Layer::UI);
  // The same "worldly" node stayed on Default under the UI parent above; here the include's layer
  // wins even over the node's own.
  EXPECT_EQ(forced->Child(1)->GetLayer(), Layer::UI) << "a layer on the include applies to its whole tree";
  EXPECT_EQ(main->Child(2)->GetLayer(), Layer::Default);
}

TEST_F(SceneLoaderTest, IncludeCyclesAreReportedAndTheRestLoads) {
  // Loading a goes a, b, then a again. Only that last include is dropped, so b keeps "leaf" and a
  // keeps both b and "sibling".
  files["Scenes/a"] = R"({ "name": "a", "children": [ { "include": "Scenes/b" }, { "name": "sibling" } ] })";
  files["Scenes/b"] = R"({ "name": "b", "children": [ { "include": "Scenes/a" }, { "name": "leaf" } ] })";
  files["Scenes/self"] = R"({ "name": "self", "children": [ { "include": "Scenes/self" } ] })";
  auto a = Load("Scenes/a");
  ASSERT_TRUE(a);
  EXPECT_EQ(ChildNames(*a), (std::vector<std::string>{"b", "sibling"}));
  EXPECT_EQ(ChildNames(*a->Child(0)), (std::vector<std::string>{"leaf"}));
  ASSERT_EQ(Errors().size(), 1u);
  // The message has to name both the file holding the bad include and the file it points back to,
  // so the search is for each path rather than for a fixed text.
  EXPECT_NE(Errors()[0].find("Scenes/b"), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[0].find("Scenes/a"), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[0].find("includes itself"), std::string::npos) << Errors()[0];

  auto self = Load("Scenes/self");
  ASSERT_TRUE(self);
  EXPECT_EQ(self->ChildCount(), 0u);
  // Still one, not two, because this Load started with a fresh loader and the error from the a and
  // b cycle went with the old one.
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SceneLoaderTest, MissingIncludeIsLeftOutAndNamed) {
  files["Scenes/main"] =
      R"({ "name": "main", "children": [ { "include": "Scenes/nope" }, { "name": "kept" } ] })";
  auto main = Load("Scenes/main");
  ASSERT_TRUE(main);
  EXPECT_EQ(ChildNames(*main), (std::vector<std::string>{"kept"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "Scenes/nope: scene file not found (included by Scenes/main)");

  // With no including file there is no parent to leave the node out of, so the load returns null
  // and the message has no "included by" part.
  EXPECT_FALSE(Load("Scenes/absent"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "Scenes/absent: scene file not found");
}

struct MalformedCase {
  const char* text;
  const char* place;  // as the message must give it
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. A failing case is then shown by its place instead of raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.place; }

class MalformedJson : public SceneLoaderTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedJson, MessageGivesTheFileLineAndColumn) {
  files["Scenes/bad"] = GetParam().text;
  EXPECT_FALSE(Load("Scenes/bad"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], std::string("Scenes/bad: ") + GetParam().place + ": not valid JSON");
  // The whole lists can be compared because this test loads once and the only line logged is the
  // error.
  EXPECT_EQ(logged, Errors()) << "errors are logged as they happen";
}

// Lines and columns count from 1 and point to where parsing stopped. In the first case two spaces,
// "name", a colon and a space fill columns 1 to 10, so the stray comma is at 11. In the third,
// "tru" ends at column 9 and the blank where "e" was due is 10. For "[" the place is one past the
// end of the text.
INSTANTIATE_TEST_SUITE_P(Table, MalformedJson,
                         ::testing::Values(MalformedCase{"{\n  \"name\": ,\n}", "line 2, column 11"},
                                           MalformedCase{"{ \"name\": \"x\" }\n\n  x", "line 3, column 3"},
                                           MalformedCase{"{\n \"a\": 1,\n \"b\": tru }", "line 3, column 10"},
                                           MalformedCase{"[", "line 1, column 2"}));

struct WrongTypeCase {
  const char* child;    // JSON of the second child of the root
  const char* message;  // the error after "Scenes/level: "
};
void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.child; }

class WrongFieldType : public SceneLoaderTest, public ::testing::WithParamInterface<WrongTypeCase> {};

// The child under test is spliced between two good ones, so its index is 1 in every expected path,
// and both neighbours must survive.
TEST_P(WrongFieldType, NamesTheFileAndPlaceAndSkipsOnlyThatChild) {
  files["Scenes/level"] = std::string(R"({ "name": "level", "children": [ { "name": "first" }, )") +
                          GetParam().child + R"(, { "name": "third" } ] })";
  auto level = Load("Scenes/level");
  ASSERT_TRUE(level);
  EXPECT_EQ(ChildNames(*level), (std::vector<std::string>{"first", "third"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], std::string("Scenes/level: ") + GetParam().message);
}

// A path ends at the offending field, or at the node or component itself when the fault is a
// missing key or a wrong kind of value. The second case has two bad components but expects one
// error: reading a child stops at its first fault.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongFieldType,
    ::testing::Values(
        WrongTypeCase{R"({ "name": "b", "components": [ { "type": "HitBox", "size": "big" } ] })",
                      "/children/1/components/0/size: expected an array of 2 numbers"},
        WrongTypeCase{R"({ "name": "b", "components": [ {}, { "type": "Sprite", "order": "front" } ] })",
                      "/children/1/components/0: expected a component with a \"type\""},
        WrongTypeCase{R"({ "name": "b", "components": [ { "type": "Sprite", "order": "front" } ] })",
                      "/children/1/components/0/order: expected an integer"},
        WrongTypeCase{R"({ "name": "b", "pos": [1, "2"] })",
                      "/children/1/pos: expected an array of 2 to 3 numbers"},
        WrongTypeCase{R"({ "name": "b", "active": "yes" })", "/children/1/active: expected true or false"},
        WrongTypeCase{R"({ "name": 5 })", "/children/1/name: expected a string"},
        WrongTypeCase{R"({ "name": "b", "layer": "Top" })",
                      "/children/1/layer: expected \"Default\" or \"UI\""},
        WrongTypeCase{R"({ "name": "b", "components": {} })", "/children/1/components: expected an array"},
        WrongTypeCase{R"({ "pos": [0, 0] })", "/children/1: a node needs a \"name\""},
        WrongTypeCase{R"(["b"])", "/children/1: expected a node object"}));

TEST_F(SceneLoaderTest, DeepBadChildIsSkippedAndItsParentKept) {
  files["Scenes/level"] = R"({ "name": "level", "children": [ { "name": "room", "children": [
    { "name": "ok" }, { "name": "bad", "rot": "none" }, { "name": "also ok" } ] } ] })";
  auto level = Load("Scenes/level");
  ASSERT_TRUE(level);
  EXPECT_EQ(ChildNames(*level->Child(0)), (std::vector<std::string>{"ok", "also ok"}));
  ASSERT_EQ(Errors().size(), 1u);
  // Indexes count positions in the file, so the bad node is 1 under "room" even though "also ok"
  // takes that place in the loaded tree.
  EXPECT_EQ(Errors()[0], "Scenes/level: /children/0/children/1/rot: expected an array of 2 to 3 numbers");
}

TEST_F(SceneLoaderTest, NodesNestedPastTheLimitAreLeftOutWithTheirPlace) {
  // Deep enough to overflow the stack of a loader that recursed without a limit.
  const int deep = 20000;
  std::string text;
  // Each pass opens one object and its children array, and the loop after the leaf closes them in
  // pairs, giving 20001 levels in all.
  for (int i = 0; i < deep; ++i) text += R"({ "name": "n", "children": [ )";
  text += R"({ "name": "leaf" })";
  for (int i = 0; i < deep; ++i) text += " ] }";
  files["Scenes/deep"] = text;
  auto root = Load("Scenes/deep");
  ASSERT_TRUE(root);
  int depth = 1;
  // Follows first children only, which is enough as each node here has at most one. The count
  // starts at 1 so that the root is a level too.
  for (const Node* n = root.get(); !n->Children().empty(); n = n->Child(0)) ++depth;
  EXPECT_EQ(depth, SceneLoader::kMaxDepth);
  // The first node past the limit is dropped with everything below it, so the thousands of deeper
  // levels add no errors of their own.
  ASSERT_EQ(Errors().size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix check. The full
  // path is too long to spell out.
  EXPECT_EQ(Errors()[0].rfind("Scenes/deep: /children/0/children/0", 0), 0u);
  EXPECT_NE(Errors()[0].find("nested deeper than 128"), std::string::npos);
}

TEST_F(SceneLoaderTest, IncludesThatMultiplyStopAtTheNodeLimit) {
  // Each file includes the next ten times: 10^8 nodes if nothing stopped it.
  for (int i = 0; i < 8; ++i) {
    const std::string next = "{ \"include\": \"Scenes/f" + std::to_string(i + 1) + "\" }";
    // Starts with one include and the loop adds nine more, making ten.
    std::string children = next;
    for (int k = 1; k < 10; ++k) children += ", " + next;
    files["Scenes/f" + std::to_string(i)] = "{ \"name\": \"f\", \"children\": [ " + children + " ] }";
  }
  // Ends the chain, as f7 includes f8. The tree is just nine levels deep, so the node limit is
  // what stops it, not the nesting limit.
  files["Scenes/f8"] = R"({ "name": "leaf" })";
  auto root = Load("Scenes/f0");
  ASSERT_TRUE(root);
  // A std::function captured by reference lets the lambda call itself. Each call counts its own
  // node as 1 and adds its subtrees.
  std::function<int(const Node&)> count = [&](const Node& n) {
    int c = 1;
    for (auto& ch : n.Children()) c += count(*ch);
    return c;
  };
  // The limit is exact and includes the root. Full levels f0 to f4 hold 11111 nodes and f5 would
  // bring the sum to 111111, so the load is cut before every f5 is built.
  EXPECT_EQ(count(*root), SceneLoader::kMaxNodes);
  // How many errors follow is left open; only the first must give the reason.
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors()[0].find("more than 100000 nodes in one load"), std::string::npos) << Errors()[0];
}

TEST_F(SceneLoaderTest, ErrorAtTheRootFailsTheFileAndAnIncludeOfIt) {
  files["Scenes/broken"] = R"({ "name": "broken", "scale": true })";
  files["Scenes/main"] =
      R"({ "name": "main", "children": [ { "include": "Scenes/broken" }, { "name": "kept" } ] })";
  // A bad field on the root leaves nothing to skip it from, so the whole file yields null, unlike
  // a bad child.
  EXPECT_FALSE(Load("Scenes/broken"));
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Scenes/broken: /scale: expected an array of 2 to 3 numbers"}));
  auto main = Load("Scenes/main");
  ASSERT_TRUE(main);
  EXPECT_EQ(ChildNames(*main), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Scenes/broken: /scale: expected an array of 2 to 3 numbers"}))
      << "the included file is named, not the one that includes it";
}

TEST_F(SceneLoaderTest, UnknownComponentTypesLoadAsInertDataLoggedOncePerType) {
  files["Scenes/level"] = R"({ "name": "level", "children": [
    { "name": "room_1", "components": [ { "type": "SceneController", "inside": true, "doors": ["a", "b"] } ] },
    { "name": "room_2", "components": [ { "type": "SceneController" }, { "type": "HitBox" } ] },
    { "name": "bear", "components": [ { "type": "BearController" } ] }
  ] })";
  auto level = Load("Scenes/level");
  ASSERT_TRUE(level);
  EXPECT_TRUE(Errors().empty()) << "inert data is not an error";
  // There is no registered class to ask for, so the component is looked up by the type name from
  // the file and then cast to reach its fields.
  auto* inert = dynamic_cast<InertComponent*>(level->Child(0)->GetByType("SceneController"));
  ASSERT_TRUE(inert);
  EXPECT_STREQ(inert->Type(), "SceneController");
  // The fallback is false, so this passes only if the stored value was really kept.
  EXPECT_EQ(inert->fields.value("inside", false), true);
  EXPECT_EQ(inert->fields["doors"].size(), 2u);
  EXPECT_TRUE(level->Child(1)->Get<HitBox>()) << "known types next to it still load";
  // InertTypes() is a sorted set, while the log below follows the order in which types were met.
  // SceneController appears in two rooms but is logged once.
  EXPECT_EQ(loader->InertTypes(), (std::set<std::string>{"BearController", "SceneController"}));
  EXPECT_EQ(logged,
            (std::vector<std::string>{"component type SceneController has no code yet; kept as data",
                                      "component type BearController has no code yet; kept as data"}));

  // A copy keeps the type name and the fields.
  auto copy = level->Child(0)->Clone();
  auto* copied = dynamic_cast<InertComponent*>(copy->GetByType("SceneController"));
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->fields, inert->fields);
}

// A game component known only to this test. kType is the name that a scene's "type" must give for
// the registry to create one.
class Door : public ComponentOf<Door> {
 public:
  static constexpr const char* kType = "Door";
  void Load(const FieldReader& r) override { target = r.String("target", ""); }
  std::string target;
};

TEST_F(SceneLoaderTest, RegisteredGameTypesAreCreatedByTheirName) {
  // Must come before the load; without it "Door" would be kept as inert data and Get<Door>() would
  // find nothing.
  registry.Register<Door>();
  files["Scenes/hall"] = R"({ "name": "hall", "components": [ { "type": "Door", "target": "room_2" } ] })";
  auto hall = Load("Scenes/hall");
  ASSERT_TRUE(hall);
  ASSERT_TRUE(hall->Get<Door>());
  EXPECT_EQ(hall->Get<Door>()->target, "room_2");
  EXPECT_TRUE(loader->InertTypes().empty());
}

// Files parsed ahead, a share a step: a load built from them equals one that
// reads them itself, each prepared file serves one load, and a file that
// cannot be parsed ahead is left for the load, which reports it as ever.
TEST_F(SceneLoaderTest, FilesParsedAheadBuildTheSameTreeOnce) {
  files["Scenes/main"] = R"({ "name": "main", "children": [
    { "include": "Scenes/room", "name": "room_1", "pos": [5, 0, 0] }, { "include": "Scenes/broken" } ] })";
  files["Scenes/room"] = R"({ "name": "room", "children": [ { "include": "Scenes/lamp" } ] })";
  files["Scenes/lamp"] = R"({ "name": "lamp", "components": [ { "type": "HitBox", "size": [2, 3] } ] })";
  files["Scenes/broken"] = R"({ "name": )";
  // Counts reads made by the cache alone. The loader below gets a separate reader, so its reads do
  // not show here.
  int reads = 0;
  SceneFileCache cache([&](const std::string& p) -> std::optional<std::string> {
    ++reads;
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
  cache.Prepare("Scenes/main");
  EXPECT_TRUE(cache.Step(1)) << "one file a step at this budget: its includes are left";
  EXPECT_EQ(reads, 1);
  // Step returns true while files are still waiting, so the empty loop drains the queue, including
  // files discovered on the way.
  while (cache.Step(1)) {
  }
  // The four are main, room, broken and lamp. The broken file costs a read although its parse
  // fails and is not kept.
  EXPECT_EQ(reads, 4) << "each file read once, includes found as parsed";
  EXPECT_EQ(cache.ParsedCount(), 3u) << "the broken file is not kept";

  auto read = [this](const std::string& p) -> std::optional<std::string> {
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  // Built directly instead of through the fixture's Load, which would make a loader with no cache.
  // Errors are therefore read from ahead, not from Errors().
  SceneLoader ahead(registry, read);
  ahead.cache = &cache;
  // Changed after parsing but before loading, so the old lamp with its HitBox can come only from
  // the cache, and the new name only from a fresh read.
  files["Scenes/lamp"] = R"({ "name": "changed" })";  // read now, the load would see this
  auto built = ahead.Load("Scenes/main");
  ASSERT_TRUE(built);
  ASSERT_EQ(ChildNames(*built), (std::vector<std::string>{"room_1"}));
  ASSERT_EQ(ChildNames(*built->Child(0)), (std::vector<std::string>{"lamp"})) << "built from the parsed file";
  EXPECT_EQ(built->Child(0)->Child(0)->Get<HitBox>()->size, (Vec2{2, 3}));
  EXPECT_EQ(built->Child(0)->localPosition, (Vec3{5, 0, 0}));
  // The broken file is not in the cache, so the loader reads it, reports it and leaves that
  // include out, as in a load without a cache.
  ASSERT_EQ(ahead.Errors().size(), 1u);
  EXPECT_NE(ahead.Errors()[0].find("Scenes/broken"), std::string::npos) << ahead.Errors()[0];
  // main, room and lamp were each taken once, which leaves the cache empty for the next load.
  EXPECT_EQ(cache.TakenCount(), 3u);
  EXPECT_EQ(cache.ParsedCount(), 0u);

  // The cache is attached again but has nothing left to give, so the files come through read and
  // the changed lamp shows up.
  ahead.cache = &cache;
  auto again = ahead.Load("Scenes/main");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Child(0)->Child(0)->Name(), "changed") << "a second load reads the files itself";
}

}  // namespace
}  // namespace eng
