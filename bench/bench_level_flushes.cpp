// Disk flushes of the profile store while a level is won: the level_won_by_kills scenario played
// headless in-process, on a fresh data folder each run, as its scenario test plays it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/shared/setup.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"

namespace {

namespace fs = std::filesystem;

void BM_FlushesWhenALevelIsWon(benchmark::State& state) {
  int64_t flushes = 0;
  for (auto _ : state) {
    std::string tmpl = (fs::temp_directory_path() / "level-flushes-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return state.SkipWithError("no temporary folder");
    const fs::path dir = tmpl;
    {
      eng::EngineConfig cfg;
      cfg.seed = 1;
      eng::Engine engine(cfg);
      std::string why;
      auto lock = eng::DataDirLock::acquire(dir, why);
      engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
      app::registerAllTypes(engine.types());
      app::tellPlayerOfFailedLoads(engine);
      app::attachDataDir(engine, dir);
      if (!lock || !app::loadBuildList(engine)) return state.SkipWithError("the game could not start");
      engine.loadSceneNow("StoryOne_Levels");
      app::ScenarioRunner runner(engine);
      app::addLayerCommands(runner);
      if (!runner.runFile(WARRIOR_SCENARIOS "/level_won_by_kills.txt") || runner.failed() > 0)
        return state.SkipWithError("the scenario failed");
      flushes = engine.prefs().flushes();
    }
    fs::remove_all(dir);
  }
  state.counters["flushes"] = static_cast<double>(flushes);
}
// Once: the game's static counters (the rate screen's, say) outlive a run, as they outlive scenes.
BENCHMARK(BM_FlushesWhenALevelIsWon)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
