// Logic per frame of the shipped level scene, headless, in a mounted level with horses (index 8)
// and in the busiest kill level (index 19): the level is loaded, played past its start, and the
// frames of the next ten seconds of play are timed; then it is loaded again, outside the timing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "level_start.h"
#include "temp_dir.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/register.h"
#include "kits/register.h"
#include "sdk/register.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kTimedFrames = 300;  // ten seconds of play per load


// A fresh engine in the level, past the objective screen and the first second of play.
std::unique_ptr<eng::Engine> playLevel(const fs::path& dir, int level) {
  auto engine = startLevel(dir, level, kFrame);
  engine->runFrames(30, kFrame);
  return engine;
}

void BM_LevelFrame(benchmark::State& state) {
  TempDir dir("level-bench");
  const int level = static_cast<int>(state.range(0));
  std::unique_ptr<eng::Engine> engine = playLevel(dir.path, level);
  if (!engine->findPath("LevelLoader")) {
    state.SkipWithError("the level scene did not load");
    return;
  }
  int played = 0;
  for (auto _ : state) {
    if (played == kTimedFrames) {
      state.PauseTiming();
      engine.reset();
      engine = playLevel(dir.path, level);
      played = 0;
      state.ResumeTiming();
    }
    engine->step(kFrame);
    ++played;
  }
  // Real time a frame stands for over the time it took: how much faster than real time it plays.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrame)->Arg(8)->Arg(19)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
