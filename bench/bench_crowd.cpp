// How a level's frame grows with what is in it: the busiest kill level (index 19) with 10, 100 and
// 1,000 more swordsmen, all chasing the warrior or all idle far from him, and a plain world of
// 1,000 and 10,000 colliders. Each size reports its time over the next smaller one's, and every
// run how many allocations a frame made.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "count_allocations.h"
#include "collider_world.h"
#include "engine/engine.h"
#include "level_start.h"
#include "temp_dir.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/register.h"
#include "kits/character/character_ai.h"
#include "kits/character/health.h"
#include "kits/register.h"
#include "sdk/register.h"


namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kTimedFrames = 300;  // ten seconds of play per load


enum class Crowd { Chasing, Idle };

// A fresh engine in the level past its objective screen, with `extra` swordsmen: chasing ones
// stand in a square around the warrior and see him from anywhere; idle ones stand in a square
// far away, out of sight. The warrior cannot die, so that the level plays on.
std::unique_ptr<eng::Engine> playCrowd(const fs::path& dir, int level, int extra, Crowd crowd) {
  auto engine = startLevel(dir, level, kFrame);
  engine->runFrames(2, kFrame);
  const auto& players = engine->tagged("Player");
  if (players.empty()) return nullptr;
  eng::GameObject* player = players.front();
  if (auto* h = player->getComponent<kits::Health>()) h->health = h->maxHealth = 1e9f;
  eng::Vec3 home = player->worldPosition();
  eng::TemplateRef swordsman = engine->assets().loadTemplate("templates/enemy_swordsman.json");
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(extra))));
  float spacing = crowd == Crowd::Chasing ? 1.5f : 3.0f;
  eng::Vec3 corner = crowd == Crowd::Chasing ? home - eng::Vec3{side * spacing / 2, 0, side * spacing / 2}
                                             : home + eng::Vec3{400, 0, 400};
  for (int i = 0; i < extra; ++i) {
    eng::Vec3 at = corner + eng::Vec3{static_cast<float>(i % side) * spacing, 0, static_cast<float>(i / side) * spacing};
    eng::GameObject* o = engine->instantiate(swordsman, at, {});
    if (auto* ai = o->getComponent<kits::CharacterAI>(); ai && crowd == Crowd::Chasing) {
      ai->maxDetectDistance = ai->minDetectDistance = ai->distanceToLostTarget = 1e4f;
    }
  }
  engine->runFrames(30, kFrame);
  return engine;
}

void countAllocations(benchmark::State& state, long long before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_Crowd(benchmark::State& state, int level, Crowd crowd) {
  TempDir dir("crowd-bench");
  const int extra = static_cast<int>(state.range(0));
  std::unique_ptr<eng::Engine> engine = playCrowd(dir.path, level, extra, crowd);
  if (!engine) {
    state.SkipWithError("the level did not start");
    return;
  }
  int played = 0;
  long long before = allocations.load();
  long long reloads = 0;
  for (auto _ : state) {
    if (played == kTimedFrames) {
      state.PauseTiming();
      long long at = allocations.load();
      engine.reset();
      engine = playCrowd(dir.path, level, extra, crowd);
      played = 0;
      reloads += allocations.load() - at;
      state.ResumeTiming();
    }
    engine->step(kFrame);
    ++played;
  }
  countAllocations(state, before + reloads);
}
// The mounted level (index 8) as shipped, for its allocations beside level 19's (chasing, 0).
void BM_Level8(benchmark::State& state) { BM_Crowd(state, 8, Crowd::Idle); }
void BM_CrowdChasing(benchmark::State& state) { BM_Crowd(state, 19, Crowd::Chasing); }
void BM_CrowdIdle(benchmark::State& state) { BM_Crowd(state, 19, Crowd::Idle); }
BENCHMARK(BM_Level8)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdChasing)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdIdle)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// One frame of a world with n colliders at a constant density (collider_world.h).
void BM_Colliders(benchmark::State& state) {
  eng::Engine engine;
  bench::buildColliderWorld(engine, static_cast<int>(state.range(0)));
  // Two seconds, one swing of every drifter, so that the grid has made the cells they pass.
  engine.runFrames(60, kFrame);
  long long before = allocations.load();
  for (auto _ : state) engine.step(kFrame);
  countAllocations(state, before);
}
BENCHMARK(BM_Colliders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The console's report, then each size's time over the next smaller size's of the same benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      std::string name = r.benchmark_name();
      auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      std::string family = name.substr(0, slash);
      long size = std::atol(name.c_str() + slash + 1);
      double t = r.GetAdjustedRealTime();
      auto& sizes = seen_[family];
      if (!sizes.empty() && sizes.rbegin()->first > 0 && sizes.rbegin()->first < size)
        std::printf("%s: %ld -> %ld is %.1fx the size, %.2fx the time\n", family.c_str(), sizes.rbegin()->first, size,
                    static_cast<double>(size) / static_cast<double>(sizes.rbegin()->first), t / sizes.rbegin()->second);
      sizes[size] = t;
    }
  }

 private:
  std::map<std::string, std::map<long, double>> seen_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
