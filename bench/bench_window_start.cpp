// The window client's start as a returning player meets it: from the engine's creation (profile,
// build list, video, renderer, catalogue, sound) through the splash to the end of the first frame
// that shows the main menu, less the splash's own wait. The game runs in real time, as in play, on
// SDL's offscreen driver unless another is set; the goal is 150 ms beyond the splash.
// Usage: bench_window_start [benchmark options]
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/shared/setup.h"
#include "app/window/loop.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "temp_dir.h"

namespace {

// The splash's startDelay (content/scenes/Splash.json): time the player is meant to wait.
constexpr double kSplashSeconds = 3;

bool menuShown(eng::Engine& engine) {
  for (eng::Scene* s : engine.scenes())
    if (s->name() == "Menus") return true;
  return false;
}

void BM_FirstMenuFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempDir dir("bench-window-start");
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool shown = false;
    {
      eng::Engine engine;
      engine.setPrefs(std::make_unique<eng::PrefsStore>(dir.path / "prefs.db", engine.log()));
      app::registerAllTypes(engine.types());
      app::attachDataDir(engine, dir.path);
      app::loadBuildList(engine);
      // A returning player: the splash leads to the main menu, not to the name entry.
      engine.prefs().setInt("FirstRun", 3);
      engine.prefs().setInt("IsPlayerNameSet", 3);
      engine.prefs().setString("PlayerName", "Ayla");
      if (!app::windowAvailable()) {
        state.SkipWithError("no video driver");
        return;
      }
      engine.loadSceneNow(engine.buildList().front());
      app::WindowLoop loop(engine, app::WindowRun{});
      if (!loop.ok()) {
        state.SkipWithError("the window did not open");
        return;
      }
      while (!shown && loop.frame()) {
        shown = menuShown(engine);
        if (double spare = shown ? 0 : loop.spareTime(); spare > 0) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
      }
      std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count() - kSplashSeconds);
    }
    if (!shown) {
      state.SkipWithError("the main menu never showed");
      return;
    }
  }
}
BENCHMARK(BM_FirstMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
