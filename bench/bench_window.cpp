// The window's drawing of one frame (world, UI and GUI labels, no game step) of the busiest level
// at 1280 x 720, on SDL's offscreen driver unless another is set; the goal is under 4 ms.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/shared/setup.h"
#include "app/window/parts.h"
#include "engine/prefs_store.h"

namespace {

// The level with the most objects: four walls of fences and props, horses, enemies.
constexpr int kBusiestLevel = 3;

void BM_WindowFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
    engine.prefs().setInt("CurrentLevelOfStoryOne", kBusiestLevel);
    engine.prefs().setInt("LevelsOfStory_One", kBusiestLevel + 1);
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
    for (auto _ : state) {
      SDL_RenderClear(renderer);
      painter.drawFrame(engine, pointer, view);
      SDL_RenderFlush(renderer);
    }
    std::filesystem::remove_all(dir);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
