// The engine core's hot paths: routines, searches by name over a level-sized
// tree, and a frame of a world where nothing happens.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/components.h"
#include "engine/scene/world.h"

// Counts heap allocations, so the idle frame can show that it makes none.
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace eng;

Routine WaitForever() {
  for (;;) co_await NextFrame();
}

Routine EndAtOnce() { co_return; }

// Starting a routine that waits, then stopping it.
void BM_RoutineStartStop(benchmark::State& state) {
  Scheduler s;
  for (auto _ : state) {
    RoutineHandle h = s.Start(WaitForever().Kind("Forever"));
    s.Stop(h);
  }
}
BENCHMARK(BM_RoutineStartStop);

// A routine that ends within its first step.
void BM_RoutineStartEndsInFirstStep(benchmark::State& state) {
  Scheduler s;
  for (auto _ : state) benchmark::DoNotOptimize(s.Start(EndAtOnce()));
}
BENCHMARK(BM_RoutineStartEndsInFirstStep);

// One routine group with N routines waiting a frame each; items = routines resumed.
void BM_RoutineResumeFrame(benchmark::State& state) {
  Scheduler s;
  for (int i = 0; i < state.range(0); ++i) s.Start(WaitForever());
  double now = 0;
  for (auto _ : state) {
    s.BeginFrame(now += 1.0 / 60);
    s.ResumeFrame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResumeFrame)->Arg(10)->Arg(100)->Arg(1000);

// A level-sized tree: 8 scenes, each with a front and a back of 124
// elements (2,008 nodes), with the components that scene elements carry.
struct Level {
  World world;
  std::vector<Node*> scenes;
  Level() {
    for (int s = 0; s < 8; ++s) {
      Node* scene = world.CreateNode("scene_" + std::to_string(s));
      scenes.push_back(scene);
      for (const char* side : {"front", "back"}) {
        Node* sideNode = world.CreateNode(side, scene);
        for (int e = 0; e < 124; ++e) {
          Node* n = world.CreateNode("element_" + std::to_string(s) + "_" + side + "_" + std::to_string(e),
                                     sideNode);
          n->localPosition = {float(e % 12) - 6, float(e / 12) - 5, 0};
          n->Add<HitBox>();
          n->Add<Sprite>()->order = e % 7;
        }
      }
    }
  }
  std::size_t Count() const { return scenes.size() * (1 + 2 + 2 * 124); }
};

// Depth-first pre-order from node, inactive nodes included, as the game's
// helpers search below a root.
Node* FindChild(Node* node, std::string_view name) {
  if (node->Name() == name) return node;
  for (auto& c : node->Children())
    if (Node* f = FindChild(c.get(), name)) return f;
  return nullptr;
}
Node* FindChildContaining(Node* node, std::string_view part) {
  if (node->Name().find(part) != std::string::npos) return node;
  for (auto& c : node->Children())
    if (Node* f = FindChildContaining(c.get(), part)) return f;
  return nullptr;
}

// The last node in tree order and a name found nowhere: both walk everything.
void BM_WorldFind(benchmark::State& state) {
  Level level;
  std::string name = state.range(0) ? "element_7_back_123" : "nowhere";
  for (auto _ : state) benchmark::DoNotOptimize(level.world.Find(name));
  state.counters["nodes"] = double(level.Count());
}
BENCHMARK(BM_WorldFind)->Arg(1)->Arg(0)->ArgName("found");

void BM_FindChildExact(benchmark::State& state) {
  Level level;
  Node* root = level.world.SceneRoot();
  for (auto _ : state) benchmark::DoNotOptimize(FindChild(root, "element_7_back_123"));
  state.counters["nodes"] = double(level.Count());
}
BENCHMARK(BM_FindChildExact);

void BM_FindChildContaining(benchmark::State& state) {
  Level level;
  Node* root = level.world.SceneRoot();
  for (auto _ : state) benchmark::DoNotOptimize(FindChildContaining(root, "7_back_123"));
  state.counters["nodes"] = double(level.Count());
}
BENCHMARK(BM_FindChildContaining);

// A component with a per-frame step that does almost nothing, as most
// scene objects' steps do in a quiet moment.
class Ticker : public ComponentOf<Ticker> {
 public:
  static constexpr const char* kType = "Ticker";
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
  long ticks = 0;
};

// A frame of the whole loop without rendering: start-up checks, per-frame
// steps of every active component, the routine groups. Range: how many of
// the 2,008 nodes carry a Ticker; 50 routines wait a frame each.
void BM_IdleFrame(benchmark::State& state) {
  Level level;
  int tickers = 0;
  level.world.ForEachActive([&](Node& n) {
    if (tickers < state.range(0)) {
      n.Add<Ticker>();
      ++tickers;
    }
  });
  for (int i = 0; i < 50; ++i) level.world.Routines().Start(WaitForever());
  for (int i = 0; i < 3; ++i) level.world.Frame(1.0 / 60);  // start-up steps and buffers settle
  long before = gAllocations.load();
  for (auto _ : state) level.world.Frame(1.0 / 60);
  state.counters["allocs/frame"] =
      benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["nodes"] = double(level.Count());
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(200)->Arg(2008)->ArgName("tickers");

}  // namespace
