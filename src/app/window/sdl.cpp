// The window client: SDL2 events become the engine's input, each frame runs on real time and is drawn.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/shared/window.h"
#include "app/window/overlay.h"
#include "app/window/parts.h"
#include "app/window/record.h"

namespace app {

namespace {

constexpr float kRecordStep = 1.0f / 30.0f;  // the headless runner's frame

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// The content's catalogue; a fixture content folder without one borrows the game's.
Catalogue windowCatalogue(eng::Engine& engine) {
  std::filesystem::path file = engine.assets().contentDir() / "art" / "catalogue.json";
  if (!std::filesystem::exists(file)) file = std::filesystem::path(WARRIOR_CONTENT_DIR) / "art" / "catalogue.json";
  std::string error;
  if (auto c = loadCatalogue(file.string(), error)) return *c;
  engine.log().error("the art catalogue cannot be used: " + error);
  return {};
}

}  // namespace

bool windowAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

namespace {

// The renderer's picture as PNG; read before the next present, which leaves the back buffer undefined.
bool writeScreenshot(SDL_Renderer* renderer, const std::string& file, eng::Log& log) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = surf && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surf->pixels, surf->pitch) == 0 &&
            IMG_SavePNG(surf, file.c_str()) == 0;
  if (ok) log.info("screenshot written: " + file);
  else log.error("the screenshot " + file + " cannot be written: " + SDL_GetError());
  if (surf) SDL_FreeSurface(surf);
  return ok;
}

}  // namespace

int runWindow(eng::Engine& engine, const WindowRun& run) {
  const int frames = run.frames;
  const std::string& screenshot = run.screenshot;
  eng::Log& log = engine.log();
  if (!windowAvailable()) {
    log.error(std::string("the window cannot open: ") + SDL_GetError());
    return 1;
  }
  // A recorded play steps as the headless runner does, so that its replay matches.
  std::optional<PlayRecorder> recorder;
  if (!run.record.empty() && !recorder.emplace(engine, run.record, run.start).ok()) return 1;
  bool ttf = TTF_Init() == 0;
  if (!ttf) log.warning(std::string("text drawing unavailable: ") + TTF_GetError());
  int code = 0;
  {
    SdlWindow w;
    w.window = SDL_CreateWindow("Warrior", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(eng::kCanvasWidth),
                                static_cast<int>(eng::kCanvasHeight), SDL_WINDOW_RESIZABLE);
    if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w.window && !w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
      log.error(std::string("the window cannot open: ") + SDL_GetError());
      code = 1;
    } else {
      SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_BLEND);
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(w.renderer, &info);
      log.info(std::string("window opened (") + (info.name ? info.name : "renderer") + ")");

      eng::UiPointer pointer;
      WindowInput input(engine, pointer);
      Catalogue catalogue = windowCatalogue(engine);
      Painter painter(w.renderer, log, catalogue);
      SoundPlayer sound(log, catalogue);
      Inspector inspector(engine, painter.world());
      input.record(recorder ? &*recorder : nullptr);
      SDL_StartTextInput();

      Uint64 freq = SDL_GetPerformanceFrequency();
      Uint64 last = SDL_GetPerformanceCounter();
      bool open = true;
      for (int frame = 0; open && (frames < 0 || frame < frames) && !engine.app().quitRequested(); ++frame) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(w.renderer, &width, &height);
        engine.screen() = {width, height};
        View view = View::fit(width, height);
        if (run.beforeFrame) run.beforeFrame(frame);
        SDL_Event e;
        while (open && SDL_PollEvent(&e)) open = inspector.handle(e, view) || input.handle(e, view);
        if (!open) break;
        input.updateAxes(painter.playing(engine));
        if (recorder) recorder->beforeStep(engine.pendingInput());

        Uint64 now = SDL_GetPerformanceCounter();
        float dt = recorder ? kRecordStep : frame == 0 ? 1.0f / 60.0f : static_cast<float>(now - last) / static_cast<float>(freq);
        last = now;
        if (auto gameDelta = inspector.frameTime(dt)) {  // its single steps are the runner's frames too
          engine.step(*gameDelta);
          if (recorder) recorder->stepped();
        }
        input.applyPointerState(inspector.open());
        sound.playNew(engine.audio());
        sound.followMusic(engine);

        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        painter.drawFrame(engine, pointer, view, input.stick());
        inspector.draw(w.renderer, painter, view);
        SDL_RenderPresent(w.renderer);

        // Without vertical sync the loop would spin; hold it to the game's frame rate (60 unless set),
        // and a recording to its steps, so that game time keeps to real time.
        int fps = recorder ? 30 : engine.app().targetFrameRate > 0 ? engine.app().targetFrameRate : 60;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        double budget = 1.0 / fps;
        if (run.realTime && spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
      }
      SDL_StopTextInput();
      if (recorder) recorder->finish();
      if (!screenshot.empty()) {
        // One more drawing of the world as the last frame left it, without advancing the game.
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(w.renderer, &width, &height);
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        input.updateAxes(painter.playing(engine));  // the stick shows in the picture as in play
        painter.drawFrame(engine, pointer, View::fit(width, height), input.stick());
        inspector.draw(w.renderer, painter, View::fit(width, height));
        if (!writeScreenshot(w.renderer, screenshot, log)) code = 1;
      }
    }
  }
  if (ttf) TTF_Quit();
  SDL_Quit();
  return code;
}

}  // namespace app
