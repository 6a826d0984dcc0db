// The scene graph: active flags, the component steps, transforms, identity
// numbers, search, destruction, copies and application scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/object_id.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

using Lines = std::vector<std::string>;

// Records its steps as "<tag> <step>" and can run an action in Update.
class Probe : public ComponentOf<Probe> {
 public:
  static constexpr const char* kType = "Probe";
  // The log is borrowed and shared: probes of one test write to the same list, so the order of its
  // lines is the order of steps across nodes. A cloned probe carries the same pointer and tag and
  // logs under its source's name.
  Probe(Lines* log, std::string tag, int startOrder = 0)
      : log_(log), tag_(std::move(tag)), order_(startOrder) {}
  ~Probe() override {
    if (destroyedCount) ++*destroyedCount;
  }
  int StartOrder() const override { return order_; }
  void Awake() override { Write("awake"); }
  void Start() override { Write("start"); }
  void Update() override {
    Write("update");
    // The step is logged before the action runs, so whatever the action causes, such as the
    // wake-up of a new node, is logged after this probe's "update" line.
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Write("late"); }
  void Write(const std::string& step) { log_->push_back(tag_ + " " + step); }

  // Called again in each Update while it is set, so an action meant to happen once must check the
  // frame count itself.
  std::function<void(Probe&)> onUpdate;
  int value = 0;
  // Raised by one in the destructor, which lets a test tell the moment memory is freed from the
  // moment a node leaves the game. Null means the probe is not counted.
  int* destroyedCount = nullptr;

 private:
  Lines* log_;
  std::string tag_;
  int order_;
};

class SceneTest : public ::testing::Test {
 protected:
  // A node with a probe tagged like the node.
  Probe* Probed(const std::string& name, Node* parent = nullptr, int startOrder = 0) {
    // The node is already active in the world when the probe is added, so "awake" is logged inside
    // this call. Tests that look only at a frame's steps call Take first to drop that line.
    return world.CreateNode(name, parent)->Add<Probe>(&log, name, startOrder);
  }
  void Frame() { world.Frame(1.0 / 60); }
  // Returns the steps logged since the last call and leaves the log empty, so each expectation
  // covers just one stretch of the test.
  Lines Take() { return std::exchange(log, {}); }

  // Members are destroyed in reverse order, so log is gone before world is torn down. Nothing that
  // runs during the world's destruction, Probe's destructor included, may write to the log.
  World world;
  Lines log;
};

TEST_F(SceneTest, ActiveInHierarchyNeedsEveryAncestorActiveAndTheNodeAlive) {
  Node* a = world.CreateNode("a");
  Node* b = world.CreateNode("b", a);
  Node* c = world.CreateNode("c", b);
  a->SetActive(false);
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_FALSE(b->ActiveInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());
  // Destroying b marks c as well, though c's own flag stays set. No frame runs after this, so both
  // pointers can still be read below.
  world.Destroy(b);
  EXPECT_TRUE(c->ActiveSelf()) << "own flags are kept";
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_TRUE(c->Destroyed());
}

TEST_F(SceneTest, AwakeRunsOnceWhenTheNodeIsFirstActiveInTheHierarchy) {
  // The tree is built outside any world, so adding probes logs nothing yet. The child gets its
  // probe before the parent does, which shows that the later order of steps comes from the tree
  // and not from the order of adding.
  auto parent = std::make_unique<Node>("parent");
  parent->SetActive(false);
  auto child = std::make_unique<Node>("child");
  child->Add<Probe>(&log, "child");
  parent->AddChild(std::move(child));
  parent->Add<Probe>(&log, "parent");
  Node* p = world.Adopt(std::move(parent));
  Frame();
  EXPECT_TRUE(Take().empty()) << "nothing runs for an inactive node";

  p->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"parent awake", "child awake"})) << "wake-up runs inside SetActive";
  Frame();
  // Each step runs over the whole tree before the next step begins: all starts, then all updates,
  // then all late updates, with the parent ahead of its child within each.
  EXPECT_EQ(Take(), (Lines{"parent start", "child start", "parent update", "child update", "parent late",
                           "child late"}));
  // The frame run while the parent is inactive adds no lines, so the list below holds the steps of
  // the last frame alone.
  p->SetActive(false);
  Frame();
  p->SetActive(true);
  Frame();
  EXPECT_EQ(Take(), (Lines{"parent update", "child update", "parent late", "child late"}))
      << "no second wake-up or start-up";
}

TEST_F(SceneTest, StartsRunBeforeAnyUpdateOfTheFrameLowestStartOrderFirst) {
  Probed("late", nullptr, 5);
  Probed("a");
  Probed("first", nullptr, -1);
  Probed("b");
  Take();
  Frame();
  Lines frame = Take();
  // Four probes give four start lines at the head of the frame. The orders 5, 0, -1, 0 sort to -1,
  // 0, 0, 5, and the tie between "a" and "b" falls to the one created first.
  Lines starts(frame.begin(), frame.begin() + 4);
  EXPECT_EQ(starts, (Lines{"first start", "a start", "b start", "late start"}))
      << "equal orders keep tree order";
  // The node named "late" was created first, so it updates first even though its start order of 5
  // made it start last. Start order has no say in updates.
  EXPECT_EQ(frame[4], "late update") << "updates follow in tree order";
  Frame();
  for (auto& l : Take()) EXPECT_EQ(l.find("start"), std::string::npos) << l;
}

TEST_F(SceneTest, ComponentsAndNodesAddedInUpdateWakeAtOnceAndStartNextFrame) {
  Probe* host = Probed("host");
  host->onUpdate = [&](Probe& self) {
    // The count is already 1 during the first frame, so this acts in the second frame only.
    // Without the check each further frame would add another probe and another node.
    if (self.GetWorld().FrameCount() != 2) return;
    self.GetNode()->Add<Probe>(&log, "added");
    Probed("spawned");
  };
  Frame();
  Take();
  Frame();
  // The new probes wake inside the calls that add them but get no late update in this frame,
  // because a component that has not started takes no part in the frame's steps.
  EXPECT_EQ(Take(), (Lines{"host update", "added awake", "spawned awake", "host late"}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"added start", "spawned start", "host update", "added update", "spawned update",
                           "host late", "added late", "spawned late"}));
}

TEST_F(SceneTest, NodeActivatedInUpdateStartsNextFrame) {
  Node* sleeper = world.CreateNode("sleeper");
  sleeper->SetActive(false);
  sleeper->Add<Probe>(&log, "sleeper");
  Probe* waker = Probed("waker");
  // The sleeper comes before the waker in the tree, so the walk has already passed it when it is
  // activated. It wakes inside SetActive and logs nothing else until the next frame, where it goes
  // first again.
  waker->onUpdate = [&](Probe& self) {
    if (self.GetWorld().FrameCount() == 1) sleeper->SetActive(true);
  };
  Frame();
  // The leading "waker awake" comes from Probed, before the frame began; the log was not cleared
  // in between.
  EXPECT_EQ(Take(), (Lines{"waker awake", "waker start", "waker update", "sleeper awake", "waker late"}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"sleeper start", "sleeper update", "waker update", "sleeper late", "waker late"}));
}

// --- Transforms.

void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
  // The tolerance is absolute and applies to each axis by itself, not to the distance between the
  // points.
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// One row of the table below. Angles are in degrees, and an empty brace is a zero vector, which
// for a scale would flatten everything, so each row spells its scale out.
struct TransformCase {
  const char* what;
  Vec3 parentPos, parentEuler, parentScale;
  Vec3 childPos, childEuler;
  Vec3 point;  // in the child's space
  Vec3 want;   // in the world
};
// GoogleTest finds this by argument-dependent lookup and prints the row's title in failure
// messages; it has to stay in the namespace of TransformCase to be found.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.what; }

class WorldTransform : public ::testing::TestWithParam<TransformCase> {};

// GoogleTest accepts only letters, digits and underscores in parameter names, so "z turns x
// towards y" becomes "z_turns_x_towards_y". The results must also differ from each other, so two
// titles may not differ in punctuation alone.
std::string CaseName(const ::testing::TestParamInfo<TransformCase>& p) {
  std::string n = p.param.what;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

TEST_P(WorldTransform, ComposesParentThenChild) {
  const TransformCase& c = GetParam();
  World world;
  Node* parent = world.CreateNode("parent");
  parent->localPosition = c.parentPos;
  parent->SetLocalEuler(c.parentEuler);
  parent->localScale = c.parentScale;
  Node* child = world.CreateNode("child", parent);
  child->localPosition = c.childPos;
  child->SetLocalEuler(c.childEuler);
  ExpectNear(child->WorldMatrix().TransformPoint(c.point), c.want);
  // The child's world rotation is the parent's rotation applied after the child's own. Undoing the
  // child's own turn first must leave just the parent's, whatever the parent's scale is.
  ExpectNear(child->WorldRotation().Rotate(child->localRotation.Inverse().Rotate({1, 0, 0})),
             parent->localRotation.Rotate({1, 0, 0}));

  // Moving the child to a world point and back reads the same point.
  child->SetWorldPosition({3, -2, 7});
  ExpectNear(child->WorldPosition(), {3, -2, 7});
}

// The last row, step by step: the point (1,0,0) turns with the child to (0,1,0), moves by the
// child's position to (1,1,0), is scaled by the parent to (2,1,0), turns to (-1,2,0) and moves to
// (-1,2,1). Turning before scaling would end at (-2,1,1), so an uneven scale is what makes this
// row tell the two orders apart.
INSTANTIATE_TEST_SUITE_P(
    Table, WorldTransform,
    ::testing::Values(
        TransformCase{"translation", {1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0}, {}, {}, {2, 2, 3}},
        TransformCase{"z turns x towards y", {}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {}, {}, {0, 1, 0}},
        TransformCase{"y turns x away from z", {}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {}, {}, {0, 0, -1}},
        TransformCase{"x turns y towards z", {}, {90, 0, 0}, {1, 1, 1}, {0, 1, 0}, {}, {}, {0, 0, 1}},
        TransformCase{"scale", {}, {}, {2, 3, 1}, {1, 1, 0}, {}, {}, {2, 3, 0}},
        TransformCase{"scale then rotation then translation",
                      {5, 0, 0},
                      {0, 0, 90},
                      {2, 2, 2},
                      {1, 0, 0},
                      {},
                      {},
                      {5, 2, 0}},
        TransformCase{"the child's own rotation and a point in it",
                      {0, 0, 1},
                      {0, 0, 90},
                      {2, 1, 1},
                      {1, 0, 0},
                      {0, 0, 90},
                      {1, 0, 0},
                      {-1, 2, 1}}),
    CaseName);

TEST(Euler, RotationsApplyAboutZThenXThenY) {
  // z first takes x to y, then x takes y to z; y first would take x to -z.
  ExpectNear(Quat::Euler({90, 0, 90}).Rotate({1, 0, 0}), {0, 0, 1});
  // Here z takes x to y and the turn about y leaves it there. With y first, x would go to -z and
  // the z turn would leave it at (0,0,-1).
  ExpectNear(Quat::Euler({0, 90, 90}).Rotate({1, 0, 0}), {0, 1, 0});
}

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, QuaternionBackToTheSameAngles) {
  Vec3 deg = GetParam();
  Node n;
  n.SetLocalEuler(deg);
  Vec3 back = n.LocalEuler();
  // Compares angles around the circle. For -30 and 330 the difference is 360, which fmod turns
  // into 0; for 359.999 and 0 the second operand of min gives 0.001 instead of almost a full turn.
  auto same = [](float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d) < 1e-2f;
  };
  EXPECT_TRUE(same(back.x, deg.x) && same(back.y, deg.y) && same(back.z, deg.z))
      << "(" << deg.x << ", " << deg.y << ", " << deg.z << ") came back as (" << back.x << ", " << back.y
      << ", " << back.z << ")";
  // Angles are reported from 0 up to but not including 360, so an input of -30 has to come back as
  // 330 and not as it was given.
  for (float c : {back.x, back.y, back.z}) {
    EXPECT_GE(c, 0.0f);
    EXPECT_LT(c, 360.0f);
  }
}

// A rotation can be written as two different triples: {30, 0, 0} and {150, 180, 180} turn alike.
// The x angles here all lie less than 90 degrees from zero around the circle, the form expected
// back; an x of 150 would fail although the rotation is right.
INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 45, 0}, Vec3{0, 0, 60},
                                           Vec3{10, 20, 30}, Vec3{80, 170, 350}, Vec3{300, 10, 200},
                                           Vec3{275, 359, 1}, Vec3{-30, -45, -60}, Vec3{0, 180, 0}));

// With x at 90 or 270 the y and z turns share one axis, so the separate angles are lost: {90, 30,
// 0} and {90, 40, 10} are the same rotation. The test therefore compares what the rotation does to
// the three axes, which fixes it completely.
TEST(Euler, AtGimbalLockTheAnglesStillGiveTheSameRotation) {
  for (Vec3 deg : {Vec3{90, 30, 0}, Vec3{90, 0, 40}, Vec3{270, 20, 70}}) {
    Quat q = Quat::Euler(deg);
    Quat back = Quat::Euler(q.EulerAngles());
    for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
      ExpectNear(back.Rotate(v), q.Rotate(v), 1e-3f);
  }
}

// --- Identity numbers.

TEST_F(SceneTest, IdentityNumbersAreDistinctTenDigitsAndNeverInsideOneAnother) {
  std::vector<ObjectId> ids;
  // Each round gives a node number and a component number, and every hundredth round adds the two
  // numbers of a copy. That makes 3000 + 30 numbers, all drawn from the same world.
  for (int i = 0; i < 1500; ++i) {
    Node* n = world.CreateNode(std::string("n").append(std::to_string(i)));
    ids.push_back(n->Id());
    ids.push_back(n->Add<HitBox>()->Id());
    if (i % 100 == 0) {
      auto copy = world.Instantiate(*n);
      ids.push_back(copy->Id());
      ids.push_back(copy->Components()[0]->Id());
    }
  }
  std::set<ObjectId> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), ids.size());

  // Routine names are a kind name followed by the owner's number and are
  // matched as text. Count, for every 10-character window of every name,
  // how many names hold it: an owner's number must be found in its own
  // routine's name only. Kinds end in letters and in digits other than 9.
  const char* kinds[] = {"Flash", "FlipC", "Move", "Step2", "Blink0"};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::string text = std::to_string(ids[i]);
    // The fixed length matters for the matching: numbers of different lengths could sit inside one
    // another, as 912 sits inside 9123.
    ASSERT_EQ(text.size(), 10u) << text;
    ASSERT_EQ(text[0], '9') << text;
    names.push_back(kinds[i % 5] + text);
  }
  std::map<std::string, int> holders;
  for (const std::string& name : names) {
    // A set, so that a name counts once per window even if the same text occurs in it twice.
    // "Flash" and a number make 15 characters and so 6 windows, the last being the number itself.
    std::set<std::string> windows;
    for (std::size_t at = 0; at + 10 <= name.size(); ++at) windows.insert(name.substr(at, 10));
    for (auto& w : windows) ++holders[w];
  }
  for (ObjectId id : ids)
    ASSERT_EQ(holders[std::to_string(id)], 1) << id << " occurs inside another routine name";
}

// --- Search.

TEST_F(SceneTest, FindVisitsActiveNodesDepthFirstThenKeptNodes) {
  Node* first = world.CreateNode("first");
  // The first "x" lies two levels below "first", while the second is a top-level node. Finding the
  // deep one shows that a branch is searched to its end before the next sibling.
  Node* deep = world.CreateNode("x", world.CreateNode("mid", first));
  Node* second = world.CreateNode("x");
  EXPECT_EQ(world.Find("x"), deep) << "depth-first pre-order";
  deep->SetActive(false);
  EXPECT_EQ(world.Find("x"), second);
  first->SetActive(false);
  EXPECT_EQ(world.Find("mid"), nullptr) << "below an inactive node";
  EXPECT_EQ(world.Find("X"), nullptr) << "exact and case-sensitive";

  Node* kept = world.CreateNode("kept");
  // Marking a node moves it under a separate root, so a search has to look there as well as in the
  // scene.
  world.DontDestroyOnLoad(kept);
  EXPECT_EQ(kept->Parent(), world.KeepRoot());
  EXPECT_EQ(world.Find("kept"), kept);
}

TEST_F(SceneTest, DestroyedNodesAreOutOfTheGameAtOnceAndFreedAtTheEndOfTheFrame) {
  int freed = 0;
  Probe* killer = Probed("killer");
  Node* victim = world.CreateNode("victim");
  Probe* v = victim->Add<Probe>(&log, "victim");
  v->destroyedCount = &freed;
  Node* child = world.CreateNode("child", victim);
  child->Add<Probe>(&log, "child")->destroyedCount = &freed;
  Frame();
  Take();
  // The killer was created before the victim and so updates first. The victim and its child still
  // have their update and late update ahead of them in this frame, and must lose both.
  killer->onUpdate = [&](Probe& self) {
    if (self.GetWorld().FrameCount() != 2) return;
    self.GetWorld().Destroy(victim);
    self.GetWorld().Destroy(child);  // already going with its parent
    self.GetWorld().Destroy(victim);
    EXPECT_EQ(self.GetWorld().Find("victim"), nullptr);
    EXPECT_EQ(self.GetWorld().Find("child"), nullptr);
    EXPECT_EQ(victim->Name(), "victim") << "still in memory until the end of the frame";
  };
  Frame();
  EXPECT_EQ(Take(), (Lines{"killer update", "killer late"})) << "no further steps, even later in the frame";
  // Two probes freed, once each, although Destroy was called three times: repeated requests for
  // the same subtree must not free it twice.
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(world.SceneRoot()->ChildCount(), 1u);
}

TEST_F(SceneTest, CloneCopiesFieldsWithNewIdentityAndWakesTheCopy) {
  Node* source = world.CreateNode("lamp");
  source->localPosition = {1, 2, 3};
  source->SetLocalEuler({0, 0, 30});
  source->localScale = {2, 2, 2};
  source->SetLayer(Layer::UI);
  source->Add<Probe>(&log, "lamp")->value = 42;
  source->Add<HitBox>()->size = {3, 4};
  Node* bulb = world.CreateNode("bulb", source);
  // The inactive child shows that a node's own flag is copied too; a copy that came out active
  // would fail the check on Child(0) below.
  bulb->SetActive(false);
  Frame();
  Take();

  Node* copy = world.Instantiate(*source);
  EXPECT_EQ(Take(), (Lines{"lamp awake"})) << "the copy wakes; the source is not woken again";
  EXPECT_EQ(copy->Name(), "lamp");
  EXPECT_NE(copy->Id(), source->Id());
  EXPECT_EQ(copy->localPosition, source->localPosition);
  EXPECT_EQ(copy->localRotation, source->localRotation);
  EXPECT_EQ(copy->localScale, source->localScale);
  EXPECT_EQ(copy->GetLayer(), Layer::UI);
  ASSERT_EQ(copy->Components().size(), 2u);
  EXPECT_EQ(copy->Get<Probe>()->value, 42);
  EXPECT_EQ(copy->Get<HitBox>()->size, (Vec2{3, 4}));
  // A component copied field by field would still point at the source's node, so cloning has to
  // attach it to the new one.
  EXPECT_EQ(copy->Get<Probe>()->GetNode(), copy);
  EXPECT_NE(copy->Get<Probe>()->Id(), source->Get<Probe>()->Id());
  ASSERT_EQ(copy->ChildCount(), 1u);
  EXPECT_FALSE(copy->Child(0)->ActiveSelf());
  EXPECT_EQ(copy->Child(0)->Parent(), copy);
  EXPECT_NE(copy->Child(0)->Id(), bulb->Id());

  copy->Get<Probe>()->value = 7;
  EXPECT_EQ(source->Get<Probe>()->value, 42);
  Frame();
  // Only one start line: the source started in the earlier frame, while the copy must not inherit
  // that state and starts now. Both then update under the same tag.
  EXPECT_EQ(Take(), (Lines{"lamp start", "lamp update", "lamp update", "lamp late", "lamp late"}));
}

// --- Application scene loads.

// Scene trees by name: "A" and "B" hold probed roots, "missing" does not exist.
class SceneLoadTest : public SceneTest {
 protected:
  void SetUp() override {
    // Takes the place of scene files. The tree is built in full and handed over detached, so no
    // probe wakes in here; a null result means that there is no such scene.
    world.SetSceneSource([this](const std::string& name) -> std::unique_ptr<Node> {
      if (name == "missing") return nullptr;
      auto root = std::make_unique<Node>(name);
      for (int i = 0; i < 2; ++i) {
        auto n = std::make_unique<Node>(name + std::to_string(i));
        Probe* p = n->Add<Probe>(&log, name + std::to_string(i));
        p->destroyedCount = &freed;
        // Read at the time of each load, so a test can set the hook after one scene is in place
        // and affect only the next. The probe is on its node by now, but the node is not yet in
        // the scene's tree.
        if (onLoadedProbe) onLoadedProbe(*p);
        root->AddChild(std::move(n));
      }
      return root;
    });
    world.onSceneLoaded = [this](const std::string& name) { loads.push_back(name); };
  }
  int freed = 0;
  Lines loads;
  std::function<void(Probe&)> onLoadedProbe;
};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAndKeepsNodesMarkedToSurvive) {
  ASSERT_TRUE(world.LoadNow("A"));
  Node* keep = world.CreateNode("keep");
  keep->Add<Probe>(&log, "keep");
  world.DontDestroyOnLoad(keep);
  Frame();
  Take();

  ASSERT_TRUE(world.LoadNow("B"));
  // LoadNow called between frames does its work before returning, so the old probes are freed
  // without a frame being run.
  EXPECT_EQ(freed, 2) << "the previous scene's components are gone";
  EXPECT_EQ(world.Find("A0"), nullptr);
  EXPECT_EQ(world.Find("keep"), keep);
  EXPECT_EQ(world.CurrentScene(), "B");
  EXPECT_EQ(loads, (Lines{"A", "B"}));
  Frame();
  EXPECT_EQ(Take(), (Lines{"B0 awake", "B1 awake", "B0 start", "B1 start", "B0 update", "B1 update",
                           "keep update", "B0 late", "B1 late", "keep late"}))
      << "the kept node is neither woken nor started again";

  // The old scene must not be torn down until the source has delivered a new one; otherwise a bad
  // name would leave the world empty.
  EXPECT_FALSE(world.LoadNow("missing"));
  EXPECT_EQ(world.CurrentScene(), "B") << "a scene that cannot be loaded leaves the current one";
  EXPECT_NE(world.Find("B0"), nullptr);
}

TEST_F(SceneLoadTest, KeepingAChildKeepsItsWholeRoot) {
  ASSERT_TRUE(world.LoadNow("A"));
  Node* inner = world.CreateNode("inner", world.Find("A1"));
  // Moving only "inner" would tear it from the nodes it hangs on. What is kept is its topmost
  // ancestor in the scene, "A1" with all below it, while the sibling "A0" goes with the scene.
  world.DontDestroyOnLoad(inner);
  ASSERT_TRUE(world.LoadNow("B"));
  EXPECT_EQ(world.Find("inner"), inner);
  EXPECT_EQ(inner->Parent()->Name(), "A1");
  EXPECT_EQ(world.Find("A0"), nullptr);
}

// Reports at wake-up whether the node "A1" can be found.
class Seeker : public ComponentOf<Seeker> {
 public:
  static constexpr const char* kType = "Seeker";
  explicit Seeker(Lines* out) : out_(out) {}
  void Awake() override { out_->push_back(GetWorld().Find("A1") ? "found" : "missing"); }

 private:
  Lines* out_;
};

// Never returns by itself, so it ends only when the world drops its routines. The coroutine holds
// the log by reference and the name by pointer, so both must outlive it; the callers pass string
// literals.
Routine Forever(Lines& log, const char* name) {
  for (;;) {
    co_await NextFrame();
    log.push_back(std::string(name) + " step");
  }
}

// Starts a routine from its wake-up step.
class Starter : public ComponentOf<Starter> {
 public:
  static constexpr const char* kType = "Starter";
  explicit Starter(Lines* l) : log_(l) {}
  void Awake() override { GetWorld().Routines().Start(Forever(*log_, "new")); }

 private:
  Lines* log_;
};

TEST_F(SceneLoadTest, WakeUpStepsOfALoadedSceneSeeTheWholeScene) {
  // The first root's wake-up looks for the last root, as a level start's
  // helpers look for nodes anywhere in the level.
  Lines found;
  // Replaces the source set in SetUp. "A1" comes after the seeker's node, so waking nodes one by
  // one as they enter the world would log "missing".
  world.SetSceneSource([&](const std::string&) {
    auto root = std::make_unique<Node>("A");
    root->AddChild(std::make_unique<Node>("A0"))->Add<Seeker>(&found);
    root->AddChild(std::make_unique<Node>("A1"));
    return root;
  });
  ASSERT_TRUE(world.LoadNow("A"));
  EXPECT_EQ(found, (Lines{"found"}));
}

TEST_F(SceneLoadTest, LoadRightAfterADestroyForgetsTheDestroyedNodeSafely) {
  ASSERT_TRUE(world.LoadNow("A"));
  // No frame is running, so the destroyed node stays in memory awaiting the end of the next one.
  // The load frees it earlier, and the world must then forget the pending removal, or the Frame
  // below would touch freed memory.
  world.Destroy(world.Find("A0"));
  ASSERT_TRUE(world.LoadNow("B"));  // outside a frame: the destroyed node goes with its scene
  EXPECT_EQ(freed, 2);
  Frame();
  EXPECT_NE(world.Find("B0"), nullptr);
}

Routine LoadsFromInside(World& world, Probe* owner, Lines& log) {
  // Waiting once moves the request into the routine step of a frame, where the scene and this very
  // routine are still in use.
  co_await NextFrame();
  world.RequestLoad("B");
  // The scene is still there for the rest of this step.
  owner->value += 1;
  log.push_back("asked " + owner->GetNode()->Name());
  // The load happens while the routine is suspended here, and the routine is discarded with its
  // scene, so the line after this must not run.
  co_await NextFrame();
  log.push_back("never");
}

TEST_F(SceneLoadTest, LoadRequestedByARoutineTakesEffectAtTheEndOfTheFrame) {
  ASSERT_TRUE(world.LoadNow("A"));
  Probe* owner = world.Find("A0")->Get<Probe>();
  world.Routines().Start(LoadsFromInside(world, owner, log));
  world.Routines().Start(Forever(log, "other"));
  Take();
  Frame();
  // Routines step after the updates and before the late updates, in the order they were started.
  // The new scene wakes at the end of this frame but starts only in the next.
  EXPECT_EQ(Take(), (Lines{"A0 start", "A1 start", "A0 update", "A1 update", "asked A0", "other step",
                           "A0 late", "A1 late", "B0 awake", "B1 awake"}))
      << "the old scene runs to the end of the frame, then the new one wakes";
  EXPECT_EQ(world.CurrentScene(), "B");
  EXPECT_EQ(world.Routines().Count(), 0u) << "the previous scene's routines are gone";
  EXPECT_EQ(freed, 2);
  EXPECT_FALSE(world.LoadPending());
  Frame();
  EXPECT_EQ(Take(), (Lines{"B0 start", "B1 start", "B0 update", "B1 update", "B0 late", "B1 late"}));
}

TEST_F(SceneLoadTest, RoutinesStartedByTheNewScenesWakeUpSurviveTheLoad) {
  ASSERT_TRUE(world.LoadNow("A"));
  // The old scene's routines have to be dropped before the new scene wakes. Dropping them
  // afterwards would also remove "new", which Starter begins during its wake-up.
  world.Routines().Start(Forever(log, "old"));
  onLoadedProbe = [&](Probe& p) {
    if (p.GetNode()->Name() == "B0") p.GetNode()->Add<Starter>(&log);
  };
  world.RequestLoad("B");
  Frame();
  Take();
  Frame();
  Lines frame = Take();
  EXPECT_NE(std::find(frame.begin(), frame.end(), "new step"), frame.end());
  EXPECT_EQ(std::find(frame.begin(), frame.end(), "old step"), frame.end());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Type tests without dynamic_cast must still see through derived classes.
class Plain : public ComponentOf<Plain> {
 public:
  static constexpr const char* kType = "Plain";
};
// Declares no type information of its own and inherits Plain's, yet the test below expects a Plain
// object not to pass as a FromPlain.
class FromPlain : public Plain {};

TEST(ComponentTypeTest, AsAndGetFindAComponentByItsClassOrABaseClass) {
  Node n("n");
  auto* sprite = n.Add<Sprite>();
  auto* derived = n.Add<FromPlain>();
  Plain plain;
  EXPECT_EQ(As<Plain>(static_cast<Component*>(derived)), derived);
  EXPECT_EQ(As<FromPlain>(static_cast<Component*>(derived)), derived);
  EXPECT_EQ(As<FromPlain>(static_cast<Component*>(&plain)), nullptr);
  EXPECT_EQ(As<Sprite>(static_cast<Component*>(derived)), nullptr);
  EXPECT_EQ(As<Plain>(static_cast<Component*>(sprite)), nullptr);
  EXPECT_EQ(As<Sprite>(static_cast<Component*>(nullptr)), nullptr);
  // Get skips the sprite and accepts the derived component for its base class, so asking for a
  // base may return a more specific object.
  EXPECT_EQ(n.Get<Plain>(), derived);
  EXPECT_EQ(n.Get<Sprite>(), sprite);
  EXPECT_EQ(n.Get<Camera>(), nullptr);
}

}  // namespace
}  // namespace eng
