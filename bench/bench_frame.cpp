// Cost of one frame with many behaviours that each have a trivial per-frame hook, beside the floor:
// a plain loop of virtual calls over the same number of objects.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "count_allocations.h"
#include "engine/engine.h"


// Outside the anonymous namespace and not inlined, so that the optimiser cannot see the whole
// hierarchy and turn the floor's calls into plain increments.
namespace plain {
struct Plain {
  virtual ~Plain() = default;
  virtual void onUpdate() = 0;
};
struct PlainCounter : Plain {
  [[gnu::noinline]] void onUpdate() override { ++ticks; }
  long long ticks = 0;
};
}  // namespace plain

namespace {

using plain::Plain;
using plain::PlainCounter;

class Counter : public eng::Behaviour {
 public:
  void onUpdate() override { ++ticks; }
  long long ticks = 0;
};

void BM_Frame(benchmark::State& state) {
  eng::Engine engine;
  const auto n = static_cast<int>(state.range(0));
  std::vector<Counter*> counters;
  for (int i = 0; i < n; ++i) counters.push_back(engine.createObject("Counter")->addComponent<Counter>());
  engine.step(1.0f / 30.0f);  // starts run once, outside the measurement
  long long before = allocations.load();
  for (auto _ : state) engine.step(1.0f / 30.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  if (counters.front()->ticks != static_cast<long long>(state.iterations()) + 1)
    state.SkipWithError("per-frame hooks did not run once a frame");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000);

// The floor: one virtual call per object through a base pointer, objects allocated one by one.
void BM_VirtualCallFloor(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Plain>> objects;
  for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& o : objects) o->onUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualCallFloor)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
