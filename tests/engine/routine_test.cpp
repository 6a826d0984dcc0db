// The routine model: eager first steps, the six waits at their places in the
// frame loop, stops from inside running routines, and errors.
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routine/scheduler.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// The frame counts expected below follow from this step: 0.05 s is 3 frames and 1 s is 60.
constexpr double kDt = 1.0 / 60;

// Lines stamped with the frame they were written in ("update 3").
struct Trace {
  // Must be set before the first line is written, since the call operator reads the frame count
  // through it. The count is 0 until the first Frame call, so "step 0" means a step that ran
  // inside Start.
  const World* world = nullptr;
  std::vector<std::string> lines;
  void operator()(const std::string& what) {
    lines.push_back(what + " " + std::to_string(world->FrameCount()));
  }
};

// Writes a line when the coroutine frame that holds it is destroyed.
struct Guard {
  // Written through in the destructor, so the Trace must still be alive when the coroutine frame
  // goes.
  Trace* trace;
  std::string name;
  ~Guard() { (*trace)(name + " destroyed"); }
};

// Marks the frame loop's groups 1 and 3 in the trace, and can run one action
// in its Update of a chosen frame.
class GroupMarker : public ComponentOf<GroupMarker> {
 public:
  static constexpr const char* kType = "GroupMarker";
  Trace* trace = nullptr;
  // Frames count from 1 inside Update, so the default 0 matches no frame.
  std::uint64_t actionFrame = 0;
  std::function<void()> action;
  void Update() override {
    (*trace)("update");
    // Runs after the "update" line is written, so whatever the action causes shows up behind it in
    // the trace.
    if (action && GetWorld().FrameCount() == actionFrame) action();
  }
  void LateUpdate() override { (*trace)("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.world = &world;
    marker = world.CreateNode("marker")->Add<GroupMarker>();
    marker->trace = &trace;
  }
  void Frame() {
    // The callback stands in for rendering and marks group 4 of the frame.
    world.Frame(kDt, [this] { trace("render"); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Only the lines that mention name.
  std::vector<std::string> Matching(const std::string& name) const {
    // A line matches when it starts with name, so a shared prefix picks up several routines:
    // "call" finds both "caller" and "callee".
    std::vector<std::string> out;
    for (auto& l : trace.lines)
      if (l.rfind(name, 0) == 0) out.push_back(l);
    return out;
  }
  // The lines of one frame, in order.
  std::vector<std::string> FrameLines(std::uint64_t frame) const {
    std::vector<std::string> out;
    // The leading space keeps frame 1 from matching frame 11: "step 11" ends in "11" but not in "
    // 1".
    std::string suffix = " " + std::to_string(frame);
    for (auto& l : trace.lines)
      if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(l.substr(0, l.size() - suffix.size()));
    return out;
  }

  World world;
  // A reference to the world's own scheduler, so it must be declared after world.
  Scheduler& routines = world.Routines();
  Trace trace;
  GroupMarker* marker = nullptr;
};

using Lines = std::vector<std::string>;

// Writes steps + 1 lines, the first of them inside Start. With steps 0 it ends there without
// suspending, yet it is still a coroutine because its body contains co_await.
Routine FrameSteps(Trace& t, int steps) {
  t("step");
  for (int i = 0; i < steps; ++i) {
    co_await NextFrame();
    t("step");
  }
}

// The handle tells the two outcomes apart: it is set for a routine that suspended and empty for
// one that already ended, which is also no longer counted.
TEST_F(RoutineTest, FirstStepRunsInsideStartAndEmptyHandleMeansEndedThere) {
  auto waiting = routines.Start(FrameSteps(trace, 1).Kind("Waits"));
  EXPECT_EQ(Matching("step"), (Lines{"step 0"})) << "the first step ran before Start returned";
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(routines.IsRunning(waiting));

  auto ended = routines.Start(FrameSteps(trace, 0).Kind("Ends"));
  EXPECT_FALSE(ended) << "a routine that ends in its first step gives an empty handle";
  EXPECT_EQ(routines.Count(), 1u);
  Frame();
  EXPECT_FALSE(routines.IsRunning(waiting));
  EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, OneFrameResumesInTheNextFramesRoutineGroup) {
  routines.Start(FrameSteps(trace, 2));
  Frames(2);
  // Group 1 (update), 2 (routines), 3 (late), 4 (render) in every frame.
  EXPECT_EQ(FrameLines(1), (Lines{"update", "step", "late", "render"}));
  EXPECT_EQ(FrameLines(2), (Lines{"update", "step", "late", "render"}));
  EXPECT_EQ(Matching("step"), (Lines{"step 0", "step 1", "step 2"}));
}

// The routine group of frame 3 runs after this Update, so a scheduler that resumed everything
// suspended would give a second "step" in frame 3.
TEST_F(RoutineTest, RoutineStartedInUpdateWaitsForTheNextFrame) {
  marker->actionFrame = 3;
  marker->action = [&] { routines.Start(FrameSteps(trace, 1)); };
  Frames(4);
  EXPECT_EQ(FrameLines(3), (Lines{"update", "step", "late", "render"}))
      << "only the eager first step in frame 3";
  EXPECT_EQ(Matching("step"), (Lines{"step 3", "step 4"}));
}

Routine WaitSeconds(Trace& t, double seconds) {
  co_await Seconds(seconds);
  t("resumed");
}

struct SecondsCase {
  double seconds;
  int warmupFrames;  // frames run before the wait begins
  int resumeAfter;   // frames after the wait began
};
// GoogleTest finds this overload through the parameter's namespace and uses it to print the case
// instead of raw bytes.
void PrintTo(const SecondsCase& c, std::ostream* os) {
  *os << c.seconds << " s after " << c.warmupFrames << " frames";
}

class SecondsWait : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWait, ResumesAtTheFirstFrameWithEnoughTimePassed) {
  const SecondsCase& c = GetParam();
  Frames(c.warmupFrames);
  routines.Start(WaitSeconds(trace, c.seconds));
  // The 3 extra frames show that the routine resumes once and writes nothing more.
  Frames(c.resumeAfter + 3);
  EXPECT_EQ(Matching("resumed"), (Lines{"resumed " + std::to_string(c.warmupFrames + c.resumeAfter)}));
}

// The expected frame is the first whose summed time reaches the wait. Three frames make 0.05 s, so
// 0.051 s needs a fourth (0.067 s). Any tolerance for rounding must therefore stay well under a
// millisecond. In the last row the wait begins after frame 37 and ends in frame 97.
INSTANTIATE_TEST_SUITE_P(Table, SecondsWait,
                         ::testing::Values(SecondsCase{0, 0, 1},        // zero seconds: the next frame
                                           SecondsCase{0, 5, 1},        //
                                           SecondsCase{kDt, 0, 1},      // exactly one frame time
                                           SecondsCase{0.05, 0, 3},     // 3 frames summed in floating point
                                           SecondsCase{0.051, 0, 4},    // a little more: one frame later
                                           SecondsCase{1.0, 0, 60},     // 60 summed frame times reach 1 s
                                           SecondsCase{1.0, 37, 60}));  // from a later start time

// Uneven frames: 0.3 + 0.1 falls short of 0.5 and the third frame reaches it.
TEST_F(RoutineTest, SecondsCountFrameTimeNotFrames) {
  routines.Start(WaitSeconds(trace, 0.5));
  world.Frame(0.3);
  world.Frame(0.1);
  EXPECT_TRUE(Matching("resumed").empty());
  world.Frame(0.1);
  EXPECT_EQ(Matching("resumed"), (Lines{"resumed 3"}));
}

// A coroutine stores reference parameters as references, so flag and tests must outlive the wait.
// Both belong to the test, which changes or reads them from outside.
Routine WaitUntilFlag(Trace& t, const bool& flag, int& tests) {
  co_await Until([&] {
    ++tests;
    return flag;
  });
  t("until");
}

Routine WaitWhileFlag(Trace& t, const bool& flag) {
  co_await While([&] { return flag; });
  t("while");
}

// The flag is set in group 1 of frame 5 and the condition is tested in group 2, so the wait ends
// in that same frame. A count of 5 also shows that no test was made inside Start.
TEST_F(RoutineTest, UntilIsTestedOncePerFrameAndResumesInTheFrameItHolds) {
  bool flag = false;
  int tests = 0;
  marker->actionFrame = 5;
  marker->action = [&] { flag = true; };
  routines.Start(WaitUntilFlag(trace, flag, tests));
  Frames(7);
  EXPECT_EQ(FrameLines(5), (Lines{"update", "until", "late", "render"}));
  EXPECT_EQ(tests, 5) << "once in each of frames 1 to 5, never again after";
}

TEST_F(RoutineTest, WhileResumesInTheFirstFrameItNoLongerHolds) {
  bool flag = true;
  marker->actionFrame = 4;
  marker->action = [&] { flag = false; };
  routines.Start(WaitWhileFlag(trace, flag));
  Frames(6);
  EXPECT_EQ(FrameLines(4), (Lines{"update", "while", "late", "render"}));
  EXPECT_EQ(Matching("while").size(), 1u);
}

// Neither condition may let the routine run on inside Start; both routines suspend first and
// resume in frame 1.
TEST_F(RoutineTest, ConditionsThatHoldAtOnceStillWaitForARoutineResumption) {
  bool yes = true, no = false;
  int tests = 0;
  routines.Start(WaitUntilFlag(trace, yes, tests));
  routines.Start(WaitWhileFlag(trace, no));
  EXPECT_TRUE(Matching("until").empty());
  EXPECT_TRUE(Matching("while").empty());
  Frame();
  EXPECT_EQ(Matching("until"), (Lines{"until 1"}));
  EXPECT_EQ(Matching("while"), (Lines{"while 1"}));
}

// Each EndOfFrame inside the loop begins after the previous one resumed, so it has to last until
// the end of the following frame.
Routine EndOfFrames(Trace& t, int count) {
  for (int i = 0; i < count; ++i) {
    co_await EndOfFrame();
    t("eof");
  }
  co_await NextFrame();
  t("next");
}

// Started in frame 2, the routine resumes at the end of frames 2 and 3. Its NextFrame then begins
// after rendering of frame 3 and ends in the routine group of frame 4.
TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
  marker->actionFrame = 2;
  marker->action = [&] { routines.Start(EndOfFrames(trace, 2)); };
  Frames(4);
  EXPECT_EQ(FrameLines(2), (Lines{"update", "late", "render", "eof"}));
  EXPECT_EQ(FrameLines(3), (Lines{"update", "late", "render", "eof"}));
  EXPECT_EQ(FrameLines(4), (Lines{"update", "next", "late", "render"}));
}

// Takes a pointer because the victim starts after this routine: the handle is still empty when the
// first step runs and is read one frame later.
Routine StopsAnother(Trace& t, Scheduler& s, RoutineHandle* victim) {
  co_await NextFrame();
  t("stopper");
  s.Stop(*victim);
}

// A pass resumes the routines that existed when it began, in start order; one
// that an earlier routine of the pass stopped or ended is left out, and the
// rest still run.
TEST_F(RoutineTest, ARoutineStoppedEarlierInTheSamePassIsNotResumed) {
  RoutineHandle victim;
  routines.Start(FrameSteps(trace, 3));
  routines.Start(StopsAnother(trace, routines, &victim));
  victim = routines.Start(FrameSteps(trace, 3));
  routines.Start(EndOfFrames(trace, 1));
  // Drops the first steps that ran inside Start.
  trace.lines.clear();
  Frame();
  EXPECT_EQ(FrameLines(1), (Lines{"update", "step", "stopper", "late", "render", "eof"}));
  EXPECT_FALSE(routines.IsRunning(victim));
}

// A routine that starts waiting for the end of the frame during the frame
// is resumed at its end, even when nothing waited for it before.
TEST_F(RoutineTest, AnEndOfFrameWaitBegunDuringTheFrameEndsThatFrame) {
  routines.Start(FrameSteps(trace, 5));
  Frames(2);
  marker->actionFrame = 3;
  marker->action = [&] { routines.Start(EndOfFrames(trace, 1)); };
  Frames(2);
  EXPECT_EQ(FrameLines(3), (Lines{"update", "step", "late", "render", "eof"}));
  EXPECT_EQ(FrameLines(4), (Lines{"update", "step", "next", "late", "render"}));
}

TEST_F(RoutineTest, EndOfFrameWithoutRendererStillResumesAtTheEndOfTheFrame) {
  routines.Start(EndOfFrames(trace, 1));
  world.Frame(kDt);
  EXPECT_EQ(FrameLines(1), (Lines{"update", "late", "eof"}));
}

// With frames 0 it ends inside Start, which gives its starter an empty handle.
Routine Inner(Trace& t, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  t("inner ends");
}

Routine Outer(Trace& t, Scheduler& s, int innerFrames) {
  RoutineHandle h = s.Start(Inner(t, innerFrames));
  t(h ? "outer waits" : "outer waits on empty");
  co_await h;
  t("outer resumes");
}

// No frame is lost between the two: the outer routine resumes in the pass in which the inner one
// ended.
TEST_F(RoutineTest, NestedWaitResumesRightAfterTheInnerRoutineEnds) {
  routines.Start(Outer(trace, routines, 3));
  Frames(4);
  EXPECT_EQ(FrameLines(0), (Lines{"outer waits"}));
  EXPECT_EQ(FrameLines(3), (Lines{"update", "inner ends", "outer resumes", "late", "render"}));
  EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, EmptyHandleIsAOneFrameWait) {
  routines.Start(Outer(trace, routines, 0));
  EXPECT_EQ(FrameLines(0), (Lines{"inner ends", "outer waits on empty"}));
  Frames(2);
  EXPECT_EQ(Matching("outer resumes"), (Lines{"outer resumes 1"}));
}

Routine AwaitHandle(Trace& t, const RoutineHandle& h) {
  co_await h;
  t("waiter resumes");
}

// The inner routine is stopped between frames 2 and 3, so its waiter resumes in frame 3. The
// second handle's routine ends in frame 4; awaiting it after frame 5 acts as a one-frame wait and
// resumes in frame 6.
TEST_F(RoutineTest, AStoppedOrLongEndedRoutineCountsAsEndedForItsWaiter) {
  RoutineHandle inner = routines.Start(Inner(trace, 100));
  routines.Start(AwaitHandle(trace, inner));
  Frames(2);
  EXPECT_TRUE(Matching("waiter resumes").empty());
  routines.Stop(inner);
  Frame();
  EXPECT_EQ(Matching("waiter resumes"), (Lines{"waiter resumes 3"}));
  EXPECT_TRUE(Matching("inner ends").empty()) << "a stopped routine runs no further step";

  // A handle kept after its routine ended never hangs the routine that awaits it.
  RoutineHandle done = routines.Start(Inner(trace, 1));
  Frames(2);
  routines.Start(AwaitHandle(trace, done));
  Frame();
  EXPECT_EQ(Matching("waiter resumes").back(), "waiter resumes 6");
}

// The handle is taken by value and so copied into the coroutine frame. The test below passes
// handles declared inside its loop, which are gone while this routine still waits.
Routine StopsAfter(Scheduler& s, RoutineHandle target, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  s.Stop(target);
}

// Others ending around a waiter never wake it; its own inner routine stopped
// earlier in a pass wakes it in that pass, later in the pass at the next one.
TEST_F(RoutineTest, AWaiterWakesOnlyForItsOwnInnerRoutineWhateverElseEnds) {
  for (bool stopperFirst : {true, false}) {
    SCOPED_TRACE(stopperFirst ? "stopper before the waiter" : "stopper after the waiter");
    trace.lines.clear();
    // The same world serves both rounds, so frames are counted from here: the second round starts
    // at frame 7.
    const std::uint64_t f0 = world.FrameCount();
    RoutineHandle inner = routines.Start(Inner(trace, 1000));
    RoutineHandle stopper;
    if (stopperFirst) stopper = routines.Start(StopsAfter(routines, inner, 6));
    routines.Start(AwaitHandle(trace, inner));
    if (!stopperFirst) stopper = routines.Start(StopsAfter(routines, inner, 6));
    // Short routines ending and stopped every frame meanwhile.
    for (int i = 1; i <= 5; ++i) {
      // Three ways to end besides the awaited routine: by itself, stopped right after its start,
      // and stopped by another routine during a pass.
      routines.Start(Inner(trace, i));
      routines.Stop(routines.Start(Inner(trace, i)));
      RoutineHandle other = routines.Start(Inner(trace, 1000));
      routines.Start(StopsAfter(routines, other, i));
      Frame();
      EXPECT_TRUE(Matching("waiter resumes").empty()) << "frame " << i;
    }
    Frame();
    Frame();
    // The stop comes in the sixth frame of the round. A waiter placed after the stopper still has
    // its turn in that pass; one placed before it has had its turn and wakes a frame later. The
    // lines are "waiter resumes 6" and, in the second round, "waiter resumes 14".
    const std::uint64_t woke = f0 + (stopperFirst ? 6 : 7);
    EXPECT_EQ(Matching("waiter resumes"), (Lines{"waiter resumes " + std::to_string(woke)}));
    EXPECT_FALSE(routines.IsRunning(inner));
    EXPECT_FALSE(routines.IsRunning(stopper));
    // Some routines of the fifth iteration would run on past the end of the round and into the
    // next one.
    routines.StopAll();
    EXPECT_EQ(routines.Count(), 0u);
  }
}

// --- Stops from inside running routines (run these under AddressSanitizer).

Routine StopsItself(Trace& t, Scheduler& s, const RoutineHandle& self) {
  Guard g{&t, "self"};
  co_await NextFrame();
  s.Stop(self);
  // The handle counts as ended from the moment of the stop, even though the step is still
  // executing.
  EXPECT_FALSE(s.IsRunning(self));
  t("self finishes its step");
  co_await NextFrame();
  t("self never");
}

// The coroutine frame cannot be destroyed while its own code runs, so the Guard's line has to come
// after the last line of the step, still in frame 1.
TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepAndIsThenDestroyed) {
  RoutineHandle self;
  self = routines.Start(StopsItself(trace, routines, self));
  Frames(3);
  EXPECT_EQ(Matching("self"), (Lines{"self finishes its step 1", "self destroyed 1"}));
  EXPECT_EQ(routines.Count(), 0u);
}

// Stops the caller from its eager first step, while the caller's step is still inside Start.
Routine StopsCaller(Trace& t, Scheduler& s, const RoutineHandle& caller) {
  Guard g{&t, "callee"};
  s.Stop(caller);  // the caller is on the stack below this step
  t("callee stopped its caller");
  co_await NextFrame();
  t("callee goes on");
}

// Waits one frame first so that the test's handle is assigned before it is handed to the inner
// routine.
Routine Caller(Trace& t, Scheduler& s, const RoutineHandle& self) {
  Guard g{&t, "caller"};
  co_await NextFrame();
  s.Start(StopsCaller(t, s, self));
  t("caller finishes its step");
  co_await NextFrame();
  t("caller never");
}

// The caller is destroyed once its step has ended and not inside Stop. The routine it started
// doesn't depend on it and goes on in frame 2.
TEST_F(RoutineTest, RoutineThatStopsItsCallerLetsTheCallersStepEndFirst) {
  RoutineHandle caller;
  caller = routines.Start(Caller(trace, routines, caller));
  Frames(3);
  EXPECT_EQ(Matching("call"), (Lines{"callee stopped its caller 1", "caller finishes its step 1",
                                     "caller destroyed 1", "callee goes on 2", "callee destroyed 2"}));
}

Routine StopsWaiter(Trace& t, Scheduler& s, const RoutineHandle& waiter) {
  co_await NextFrame();
  s.Stop(waiter);  // suspended on this routine's handle: destroyed at once
  t("inner stopped its waiter");
  co_await NextFrame();
  t("inner ends");
}

// Suspends on the inner routine in its first step. The inner one doesn't read self until a frame
// later, when the test has assigned it.
Routine WaitsOnStopper(Trace& t, Scheduler& s, const RoutineHandle& self) {
  Guard g{&t, "waiter"};
  co_await s.Start(StopsWaiter(t, s, self));
  t("waiter never");
}

// Destroying the waiter must not disturb the inner routine: it finishes its step and ends by
// itself in frame 2.
TEST_F(RoutineTest, InnerRoutineCanStopTheRoutineWaitingForIt) {
  RoutineHandle waiter;
  waiter = routines.Start(WaitsOnStopper(trace, routines, waiter));
  Frames(4);
  // Not on the stack, so the waiter is destroyed inside Stop.
  EXPECT_EQ(FrameLines(1),
            (Lines{"update", "waiter destroyed", "inner stopped its waiter", "late", "render"}));
  EXPECT_EQ(Matching("inner ends"), (Lines{"inner ends 2"}));
  EXPECT_TRUE(Matching("waiter never").empty());
}

// Three deep: the innermost step stops the routine two levels down the stack.
Routine Deepest(Trace& t, Scheduler& s, const RoutineHandle& a) {
  s.Stop(a);
  EXPECT_FALSE(s.IsRunning(a));
  t("c stopped a");
  co_await NextFrame();
  t("c goes on");
}

Routine Middle(Trace& t, Scheduler& s, const RoutineHandle& a) {
  s.Start(Deepest(t, s, a));
  t("b after c");
  co_await NextFrame();
  t("b goes on");
}

Routine Top(Trace& t, Scheduler& s, const RoutineHandle& self) {
  Guard g{&t, "a"};
  co_await NextFrame();
  s.Start(Middle(t, s, self));
  t("a after b");
  co_await NextFrame();
  t("a never");
}

// The stopped routine is destroyed after all three steps have unwound: c, then b, then a. In frame
// 2 the other two go on in start order, b before c.
TEST_F(RoutineTest, RoutineCanStopOneFartherDownTheStack) {
  RoutineHandle a;
  a = routines.Start(Top(trace, routines, a));
  Frames(3);
  EXPECT_EQ(FrameLines(1),
            (Lines{"update", "c stopped a", "b after c", "a after b", "a destroyed", "late", "render"}));
  EXPECT_EQ(FrameLines(2), (Lines{"update", "b goes on", "c goes on", "late", "render"}));
  EXPECT_TRUE(Matching("a never").empty());
}

Routine StopsEverything(Trace& t, Scheduler& s) {
  Guard g{&t, "stopper"};
  co_await NextFrame();
  s.StopAll();
  t("stopper after StopAll");
  s.Start(FrameSteps(t, 1));  // started after StopAll: lives on
  co_await NextFrame();
  t("stopper never");
}

// Never ends by itself, so its "destroyed" line comes from a stop or from the end of the world.
Routine Sleeper(Trace& t, const char* name) {
  Guard g{&t, name};
  for (;;) co_await NextFrame();
}

// One sleeper started before the stopper and one after it, and both go inside StopAll whatever
// their place in the pass. The "step" in frame 1 is the eager step of the routine started
// afterwards, which resumes in frame 2 as usual.
TEST_F(RoutineTest, StopAllFromInsideARoutineDestroysTheOthersAtOnceAndItselfAfterItsStep) {
  routines.Start(Sleeper(trace, "early"));
  routines.Start(StopsEverything(trace, routines));
  routines.Start(Sleeper(trace, "late"));
  Frames(3);
  EXPECT_EQ(FrameLines(1), (Lines{"update", "early destroyed", "late destroyed", "stopper after StopAll",
                                  "step", "stopper destroyed", "late", "render"}));
  EXPECT_EQ(Matching("step"), (Lines{"step 1", "step 2"}));
  EXPECT_EQ(routines.Count(), 0u);
}

// Stops itself and its starter while Start has not yet returned, so no handle to it exists.
Routine StopAllInFirstStep(Trace& t, Scheduler& s) {
  Guard g{&t, "inner"};
  s.StopAll();
  co_await NextFrame();
  t("inner never");
}

Routine StartsStopAll(Trace& t, Scheduler& s) {
  Guard g{&t, "outer"};
  RoutineHandle h = s.Start(StopAllInFirstStep(t, s));
  t(h ? "handle" : "empty handle");
  co_await NextFrame();
  t("outer never");
}

// The inner routine is destroyed as soon as its first step suspends, so Start returns an empty
// handle. The outer one still finishes its step, writes its line and is destroyed before the
// test's own Start returns, all in frame 0.
TEST_F(RoutineTest, StopAllFromANestedFirstStepStopsTheCallerToo) {
  routines.Start(StartsStopAll(trace, routines));
  EXPECT_EQ(trace.lines, (Lines{"inner destroyed 0", "empty handle 0", "outer destroyed 0"}));
  EXPECT_EQ(routines.Count(), 0u);
  Frame();
  EXPECT_TRUE(Matching("outer never").empty());
}

// Two routines are suspended, but only the sleeper holds a Guard, hence one line. The timed one
// must not write "resumed" on its way out.
TEST_F(RoutineTest, DestroyingTheWorldDestroysSuspendedRoutines) {
  auto w = std::make_unique<World>();
  Trace t{w.get(), {}};
  w->Routines().Start(Sleeper(t, "a"));
  w->Routines().Start(WaitSeconds(t, 100));
  w.reset();
  EXPECT_EQ(t.lines.size(), 1u);
  EXPECT_EQ(t.lines[0].rfind("a destroyed", 0), 0u);
}

// --- Errors.

Routine Throws(Trace& t, int afterFrames) {
  Guard g{&t, "thrower"};
  for (int i = 0; i < afterFrames; ++i) co_await NextFrame();
  throw std::runtime_error("lamp exploded");
}

// One routine fails inside Start and one during the pass of frame 2. The first gives an empty
// handle like any routine that ends in its first step; the second wakes its waiter in the same
// frame. The stepper writes 4 lines: one inside Start and three in frames 1 to 3.
TEST_F(RoutineTest, ExceptionsEndTheRoutineAndReachOnError) {
  std::vector<std::string> errors;
  routines.onError = [&](const std::string& kind, std::exception_ptr e) {
    try {
      // Rethrowing is how the message is read back out of an exception_ptr.
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      errors.push_back(kind + ": " + ex.what() + " in frame " + std::to_string(world.FrameCount()));
    }
  };
  EXPECT_FALSE(routines.Start(Throws(trace, 0).Kind("Boom")));
  RoutineHandle later = routines.Start(Throws(trace, 2).Kind("Later"));
  routines.Start(AwaitHandle(trace, later));
  routines.Start(FrameSteps(trace, 3));
  Frames(4);
  EXPECT_EQ(errors, (Lines{"Boom: lamp exploded in frame 0", "Later: lamp exploded in frame 2"}));
  EXPECT_EQ(Matching("thrower destroyed"), (Lines{"thrower destroyed 0", "thrower destroyed 2"}));
  EXPECT_EQ(Matching("waiter resumes"), (Lines{"waiter resumes 2"})) << "a failed routine has ended";
  EXPECT_EQ(Matching("step").size(), 4u) << "other routines go on";
  EXPECT_EQ(routines.Count(), 0u);
}

// With no callback set the exception must not travel out of World::Frame either.
TEST_F(RoutineTest, ExceptionWithoutOnErrorOnlyEndsTheRoutine) {
  routines.Start(Throws(trace, 1));
  EXPECT_NO_THROW(Frames(2));
  EXPECT_EQ(routines.Count(), 0u);
}

}  // namespace
}  // namespace eng
