/*
 * Checks how the pool starts routines, names them, finds them and stops them. Run carries a
 * routine to its first wait and registers it under its kind or a given name, followed by its
 * owner's number; Get and Stop take that whole name, while GetContains and StopAllContains match
 * part of it. The tests then advance the world by frames and compare step counters with what the
 * registry holds. The routines keep raw pointers to counters local to each test, so none may be
 * resumed after the test body returns.
 */
#include "game/core/coroutine_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game_test_support.h"

namespace game {
namespace {

// A component with no behaviour, there only to own routines.
struct Host : eng::ComponentOf<Host> {
  static constexpr const char* kType = "TestHost";
};

// Counts a step before each wait, so it reads 1 after Run and 1 + n after n more frames. It ends
// only by being stopped.
eng::Routine Forever(int* steps) {
  for (;;) {
    ++*steps;
    co_await eng::NextFrame();
  }
}

// The co_return is what makes this a coroutine; with no wait in it, it ends within its first step.
eng::Routine Once(int* steps) {
  ++*steps;
  co_return;
}

// With n = 0 the loop never waits and done is set inside Run; with n = 2 it is set in the second
// frame after the start.
eng::Routine WaitFrames(int n, bool* done) {
  for (int i = 0; i < n; ++i) co_await eng::NextFrame();
  *done = true;
}

// The second count tells a wait of zero seconds from no wait at all: steps would already be 2 when
// Run returns if the wait were skipped.
eng::Routine ZeroSeconds(int* steps) {
  ++*steps;
  co_await eng::Seconds(0);
  ++*steps;
}

class CoroutinePoolTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    host = NodeWith<Host>("host");
    pool = std::make_unique<CoroutinePool>(*host);
  }
  // The pool was built on host, so it is released before the base fixture's own teardown.
  void TearDown() override {
    pool.reset();
    GameTest::TearDown();
  }
  Host* host = nullptr;
  std::unique_ptr<CoroutinePool> pool;
};

// The owner's number is set by hand so that the full name is known: "Flash" and -4212 give
// "Flash-4212", the minus sign coming from the number and not from a separator.
TEST_F(CoroutinePoolTest, RegistersTheKindNameFollowedByTheOwnersNumber) {
  Owner owner;
  owner.id = -4212;
  int steps = 0;
  pool->Run(Forever(&steps).Kind("Flash"), owner);
  EXPECT_EQ(pool->Names(), std::vector<std::string>{"Flash-4212"});
  EXPECT_TRUE(pool->Get("Flash", owner));
  EXPECT_FALSE(pool->Get("Flash", nullptr));
  EXPECT_TRUE(pool->Get("Flash-4212"));
  // A name given to Run replaces the kind name.
  pool->Run(Forever(&steps).Kind("Flash"), owner, "Glow");
  EXPECT_TRUE(pool->Get("Glow", owner));
}

// A component has a number apart from its node's, so a routine started for the node is not found
// through a component on it.
TEST_F(CoroutinePoolTest, NodeAndComponentAreDifferentOwners) {
  int steps = 0;
  eng::Node* node = world->CreateNode("door");
  auto* part = node->Add<Host>();
  pool->Run(Forever(&steps).Kind("Move"), node);
  EXPECT_TRUE(pool->Get("Move", node));
  EXPECT_FALSE(pool->Get("Move", part));
  EXPECT_EQ(pool->Names().front(), "Move" + std::to_string(node->Id()));
}

// Searching by part of a name is sound only if no owner's number lies inside another's: with plain
// numbers, 12 would also match the routines of 123. The 300 owners here, nodes and components
// mixed, must each find exactly one routine.
TEST_F(CoroutinePoolTest, NoOwnersNumberMatchesAnotherOwnersRoutines) {
  int steps = 0;
  std::vector<Owner> owners;
  for (int i = 0; i < 150; ++i) {
    eng::Node* n = world->CreateNode("n" + std::to_string(i));
    owners.emplace_back(n);
    owners.emplace_back(n->Add<Host>());
  }
  for (auto& o : owners) pool->Run(Forever(&steps).Kind("Derg"), o);
  for (auto& o : owners) {
    // An empty name with an owner makes a key of the owner's number alone.
    auto mine = pool->GetContains("", o);
    ASSERT_EQ(mine.size(), 1u) << CoroutinePool::Key("", o);
    EXPECT_EQ(mine[0].entry, pool->Get("Derg", o).entry);
  }
}

// A search by owner looks only at that owner's routines and at names with
// other digits; it must find just what a search of every name for the key
// finds, in the same order (and the same first one for the whole name),
// whatever the names and owners hold.
TEST_F(CoroutinePoolTest, SearchByOwnerFindsWhatASearchOfEveryNameFinds) {
  int steps = 0;
  eng::Node* a = world->CreateNode("a");
  eng::Node* b = world->CreateNode("b");
  auto* part = a->Add<Host>();
  const std::string aId = std::to_string(a->Id()), bId = std::to_string(b->Id());
  Owner odd, odder;  // numbers of another form: one's text is inside the other's
  odd.id = -4212;
  odder.id = -42123;
  struct Started {
    const char* kind;
    Owner owner;
    std::string name;
  };
  const std::vector<Started> started = {
      {"Flash", a, ""},           {"Flash", b, ""},     {"Follow", a, ""},
      {"Move2", b, ""},            // a kind name ending in a digit
      {"Glow", {}, "Glow" + aId},  // no owner, a's number in its name
      {"Pulse", b, "x" + aId},     // b's, with a's number in front of b's own
      {"Flash", part, ""},         // the component is another owner
      {"Flash", odd, ""},         {"Flash", odder, ""}, {"Knock", a, ""},
  };
  // Runs each name and owner through both searches and compares entry numbers, not names, since
  // equal names could hide a different order or a different routine. The node "c" has no routines,
  // so it covers an owner unknown to the pool.
  auto check = [&](const char* when) {
    for (const Owner& o : std::vector<Owner>{a, b, part, odd, odder, Owner(world->CreateNode("c"))})
      for (const std::string& name :
           std::vector<std::string>{"", "Flash", "Fl", "Move", "Move2", "x", "x" + aId, "Knock"}) {
        std::vector<std::uint64_t> byOwner, byName;
        for (const PoolRoutine& r : pool->GetContains(name, o)) byOwner.push_back(r.entry);
        for (const PoolRoutine& r : pool->GetContains(CoroutinePool::Key(name, o))) byName.push_back(r.entry);
        EXPECT_EQ(byOwner, byName) << when << ": " << CoroutinePool::Key(name, o);
        EXPECT_EQ(pool->Get(name, o).entry, pool->Get(CoroutinePool::Key(name, o)).entry)
            << when << ": " << CoroutinePool::Key(name, o);
      }
  };
  for (const Started& s : started) pool->Run(Forever(&steps).Kind(s.kind), s.owner, s.name);
  check("all running");
  EXPECT_EQ(pool->GetContains("", a).size(), 5u) << "a's three, and the two other names with a's number";
  pool->Stop("Follow", a);
  pool->Stop("x" + aId, b);
  // This key, "Flash-4212", is also the beginning of "Flash-42123", a routine of another owner.
  pool->StopAllContains("Flash", odd);
  check("some stopped");
  pool->StopAll();
  check("all stopped");
  pool->Run(Forever(&steps).Kind("Flash"), a);
  check("one started again");
  EXPECT_EQ(pool->GetContains("", a).size(), 1u);
}

// Run executes the first step itself, with no frame in between, so callers may rely on its effects
// as soon as it returns.
TEST_F(CoroutinePoolTest, FirstStepHasRunWhenRunReturns) {
  bool done = false;
  int steps = 0;
  pool->Run(Forever(&steps).Kind("Tap"));
  EXPECT_EQ(steps, 1);
  pool->Run(WaitFrames(0, &done).Kind("Quick"));
  EXPECT_TRUE(done);
}

// An entry whose routine ended in its first step is not removed by later frames. It holds
// CheckCoroutines at false until it is stopped by name, unlike a routine that has waited at least
// once.
TEST_F(CoroutinePoolTest, RoutineEndingInItsFirstStepKeepsItsEntry) {
  int steps = 0;
  pool->Run(Once(&steps).Kind("Once"), host);
  Frames(5);
  EXPECT_EQ(steps, 1);
  PoolRoutine r = pool->Get("Once", host);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r.handle);  // nothing left to run, the entry alone remains
  EXPECT_FALSE(pool->CheckCoroutines());
  pool->Stop("Once", host);
  EXPECT_TRUE(pool->CheckCoroutines());
}

// The first frame uses up one of the two waits; the second ends the routine, and its entry goes in
// that same frame without a Stop.
TEST_F(CoroutinePoolTest, RoutineThatWaitedLeavesTheRegistryInTheFrameItEnds) {
  bool done = false;
  pool->Run(WaitFrames(2, &done).Kind("Wait"));
  Frame();
  EXPECT_FALSE(done);
  EXPECT_TRUE(pool->Get("Wait"));
  Frame();
  EXPECT_TRUE(done);
  EXPECT_FALSE(pool->Get("Wait"));
  EXPECT_TRUE(pool->CheckCoroutines());
}

TEST_F(CoroutinePoolTest, WaitOfZeroSecondsResumesAtTheNextFrame) {
  int steps = 0;
  pool->Run(ZeroSeconds(&steps).Kind("Zero"));
  EXPECT_EQ(steps, 1);
  Frame();
  EXPECT_EQ(steps, 2);
}

// Names need not be unique. The test leaves open which of the two is stopped, so it checks only
// the sum of their steps.
TEST_F(CoroutinePoolTest, StopWithTwoEqualNamesStopsOnlyOne) {
  int a = 0, b = 0;
  pool->Run(Forever(&a).Kind("Follow"), host);
  pool->Run(Forever(&b).Kind("Follow"), host);
  pool->Stop("Follow", host);
  EXPECT_EQ(pool->Count(), 1u);
  Frames(3);
  EXPECT_EQ(a + b, 2 + 3);  // one of them ran three more steps
  EXPECT_TRUE(pool->Get("Follow", host));
}

// Three routines share one counter: 3 is their first steps alone, so none ran again. The other
// node's routine reaches 3 by itself, with its first step and two frames.
TEST_F(CoroutinePoolTest, StopAllContainsWithOnlyAnOwnerStopsEveryKindOfThatOwner) {
  eng::Node* bear = world->CreateNode("bear");
  eng::Node* other = world->CreateNode("other");
  int mine = 0, theirs = 0;
  for (const char* kind : {"Follow", "Knock", "Eat"}) pool->Run(Forever(&mine).Kind(kind), bear);
  pool->Run(Forever(&theirs).Kind("Follow"), other);
  pool->StopAllContains("", bear);
  Frames(2);
  EXPECT_EQ(mine, 3);
  EXPECT_EQ(theirs, 3);
  EXPECT_EQ(pool->Names(), std::vector<std::string>{"Follow" + std::to_string(other->Id())});
}

// Stop needs the whole name. "Move" lacks the owner's number and "Mov" is only the start of the
// kind, so neither matches.
TEST_F(CoroutinePoolTest, StopOfUnknownNameDoesNothing) {
  int steps = 0;
  pool->Run(Forever(&steps).Kind("Move"), host);
  pool->Stop("Move");
  pool->Stop("Mov", host);
  EXPECT_EQ(pool->Count(), 1u);
}

// Runs the inner routine in the same pool and waits on the handle that Run returns. Both have
// entries of their own, so either can be stopped by name; resumed stays 0 until the wait is over.
eng::Routine AwaitRun(CoroutinePool* pool, eng::Routine inner, int* resumed) {
  co_await pool->Run(std::move(inner));
  ++*resumed;
}

// The inner routine ends in the third frame, and the outer one must resume and finish in that same
// frame, leaving the registry empty.
TEST_F(CoroutinePoolTest, RunHandleCanBeAwaited) {
  bool done = false;
  int resumed = 0;
  pool->Run(AwaitRun(pool.get(), WaitFrames(3, &done).Kind("Inner"), &resumed).Kind("Outer"));
  Frames(2);
  EXPECT_EQ(resumed, 0);
  Frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(pool->CheckCoroutines());
}

// Stopping a routine releases whoever awaits it, as if it had ended; otherwise the outer one would
// wait forever.
TEST_F(CoroutinePoolTest, WaiterGoesOnWhenTheAwaitedRoutineIsStoppedByName) {
  int steps = 0, resumed = 0;
  pool->Run(AwaitRun(pool.get(), Forever(&steps).Kind("Inner"), &resumed).Kind("Outer"));
  pool->Stop("Inner");
  Frames(3);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(steps, 1);
}

// Here the waiter must not be released by the end of the inner routine, because it is being
// stopped as well. The entry left by the already finished "Once" has to go too.
TEST_F(CoroutinePoolTest, StopAllEndsEveryRoutineAndEmptiesTheRegistry) {
  int steps = 0, resumed = 0, once = 0;
  pool->Run(AwaitRun(pool.get(), Forever(&steps).Kind("Inner"), &resumed).Kind("Outer"));
  pool->Run(Once(&once).Kind("Once"));
  pool->StopAll();
  EXPECT_TRUE(pool->CheckCoroutines());
  Frames(3);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(resumed, 0);  // the waiter was stopped too
}

// Stops itself while Run is still executing its first step. The step goes on to the next co_await,
// and the second count must never be reached.
eng::Routine StopSelfFirst(CoroutinePool* pool, int* steps) {
  pool->Stop("Self");
  ++*steps;
  co_await eng::NextFrame();
  ++*steps;
}

// The same from a later frame, when the world is the one resuming it and other routines are
// stopped along with it.
eng::Routine StopAllLater(CoroutinePool* pool, int* steps) {
  co_await eng::NextFrame();
  pool->StopAll();
  ++*steps;
  co_await eng::NextFrame();
  ++*steps;
}

TEST_F(CoroutinePoolTest, RoutineMayStopItselfOrEverything) {
  int self = 0, all = 0, other = 0;
  pool->Run(StopSelfFirst(pool.get(), &self).Kind("Self"));
  EXPECT_FALSE(pool->Get("Self"));
  pool->Run(Forever(&other).Kind("Other"));
  pool->Run(StopAllLater(pool.get(), &all).Kind("Ender"));
  Frames(3);
  EXPECT_EQ(self, 1);  // its step finished, no further one ran
  EXPECT_EQ(all, 1);
  EXPECT_EQ(other, 2);  // its second step ran before the ender's in that frame
  EXPECT_TRUE(pool->CheckCoroutines());
}

// Run and Get must agree on a destroyed owner: both drop its number, so the routine is registered
// as plain "Move" and is still found through the same pointer.
TEST_F(CoroutinePoolTest, DestroyedOwnerCountsAsNoOwner) {
  eng::Node* gone = world->CreateNode("gone");
  world->Destroy(gone);
  int steps = 0;
  pool->Run(Forever(&steps).Kind("Move"), gone);
  EXPECT_EQ(pool->Names(), std::vector<std::string>{"Move"});
  EXPECT_TRUE(pool->Get("Move", gone));
}

}  // namespace
}  // namespace game
