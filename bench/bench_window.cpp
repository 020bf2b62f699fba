// The window's drawing of one frame (world, UI and GUI labels, no game step) of the busiest levels
// at 1280 x 720, on SDL's offscreen driver unless another is set; the goal is under 4 ms. A frame
// counts until its picture is finished: a driver that draws in threads of its own (Mesa's) would
// otherwise be timed only for taking the commands, which is how a frame measured a quarter of its
// cost.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/shared/setup.h"
#include "app/window/parts.h"
#include "engine/prefs_store.h"

namespace {

// The levels with the most objects: index 3 (four walls of fences and props, horses, enemies) and
// index 19 (the citadel's fences, banners and defenders).
void BM_WindowFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? app::createRenderer(window) : nullptr;  // the window's choice
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " + (info.name ? info.name : "renderer"));
  {
    auto dir = std::filesystem::temp_directory_path() / ("bench-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    eng::Engine engine;
    engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
    app::registerAllTypes(engine.types());
    app::loadBuildList(engine);
    engine.prefs().setInt("Map", 1);
    engine.prefs().setInt("CurrentLevelOfStoryOne", level);
    engine.prefs().setInt("LevelsOfStory_One", level + 1);
    engine.loadSceneNow("StoryOne_Levels");
    app::ScenarioRunner runner(engine);
    runner.runLine("frames 2", "bench");
    runner.runLine("press Canvas/ObjectiveScreen/OkButton", "bench");
    runner.runLine("frames 30", "bench");
    std::string error;
    auto catalogue = app::loadCatalogue(std::string(WARRIOR_CONTENT_DIR) + "/art/catalogue.json", error);
    if (!catalogue) {
      state.SkipWithError(error.c_str());
      return;
    }
    app::Painter painter(renderer, engine.log(), *catalogue);
    eng::UiPointer pointer;
    app::View view = app::View::fit(1280, 720);
    painter.drawFrame(engine, pointer, view);  // sheets load and texts render once, outside the measure
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) {
      SDL_RenderClear(renderer);
      painter.drawFrame(engine, pointer, view);
      // Reading one pixel waits for the picture to be done, as the present of a real window does.
      Uint32 pixel = 0;
      SDL_Rect corner{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    }
    // The work of every thread, the driver's too: on a busy machine the wall time says more of the
    // others' load than of this frame.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    double cpu = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) + static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) * 1e-9;
    state.counters["all_threads_cpu_ms"] = cpu * 1000 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    std::filesystem::remove_all(dir);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
}
BENCHMARK(BM_WindowFrame)->Arg(3)->Arg(19)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
