// The window client: SDL2 events become the engine's input, each frame runs on real time and is drawn.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "app/shared/window.h"
#include "app/window/loop.h"
#include "app/window/overlay.h"
#include "app/window/parts.h"
#include "app/window/record.h"
#include "engine/ui.h"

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

// The pictures the first screen shows (its images' art) and the ground that lies under it.
std::vector<std::string> firstPictures(eng::Engine& engine, const Catalogue& catalogue) {
  std::vector<std::string> out;
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (auto* img = o.getComponent<eng::Image>(); img && img->enabled())
      if (const SpriteArt* art = catalogue.sprite(img->sprite); art && !art->image.empty()) out.push_back(art->image);
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
  };
  for (eng::Scene* s : engine.scenes())
    for (size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i]);
  if (!catalogue.ground.tileset.empty()) {
    std::string dir = catalogue.artDir.empty() || catalogue.artDir.back() == '/' ? catalogue.artDir : catalogue.artDir + '/';
    try {
      out.push_back(parseTileset(readDefsFile(dir + catalogue.ground.tileset), catalogue.ground.tileset).image);
    } catch (const DefsError&) {
      // Said when the ground is drawn.
    }
  }
  return out;
}

// Whether GL here would draw on a graphics device. Without one (no render node: a server, a
// virtual machine), Mesa's GL is a software rasteriser: it draws our sprites slower than SDL's own
// renderer, takes most of the start to set up and holds about 90 MB more.
bool graphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  if (const char* s = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0) return false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

}  // namespace

SDL_Renderer* createRenderer(SDL_Window* window, Uint32 flags) {
  // SDL_RENDER_DRIVER, when set, is the player's choice and is kept.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool software = (!asked || !*asked) && !graphicsDevice();
  SDL_Renderer* renderer = nullptr;
  if (software) {
    // SDL would otherwise show the software renderer's picture through a GL texture, loading GL after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return renderer;
}

bool windowAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // When no display answers, SDL falls back to a driver that shows nothing; that one only when asked for.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view name = driver ? driver : "";
  if ((!asked || !*asked) && (name == "offscreen" || name == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display answers");
    return false;
  }
  return true;
}

// What lives while the window is open, in the order it is built (the painter and the sound read the
// catalogue; the input writes the pointer).
struct WindowLoop::Parts {
  Parts(eng::Engine& e, const WindowRun& r, SDL_Renderer* renderer, Catalogue art)
      : engine(e), run(r), input(e, pointer), catalogue(std::move(art)), painter(renderer, e.log(), catalogue),
        sound(e.log(), catalogue), inspector(e, painter.world()) {
    input.steerFrom(catalogue.viewTag);
#ifndef __EMSCRIPTEN__
    e.pointerState().lockable = true;  // a desktop's mouse; a browser page's pointer stays the page's
#endif
  }

  eng::Engine& engine;
  WindowRun run;
  SdlWindow w;  // set by the loop before anything draws; destroyed after the parts below
  std::optional<PlayRecorder> recorder;
  eng::UiPointer pointer;
  WindowInput input;
  Catalogue catalogue;
  Painter painter;
  SoundPlayer sound;
  Inspector inspector;
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = 0, frameStart = 0;
  int frame = 0;
  bool ttf = false;
};

WindowLoop::WindowLoop(eng::Engine& engine, const WindowRun& run) {
  eng::Log& log = engine.log();
  if (!windowAvailable()) {
    log.error(std::string("the window cannot open: ") + SDL_GetError());
    return;
  }
  // A recorded play steps as the headless runner does, and notes the window's size, so that its
  // replay matches.
  std::optional<PlayRecorder> recorder;
  ScenarioHeader start = run.start;
  start.width = run.width, start.height = run.height;
  if (!run.record.empty() && !recorder.emplace(engine, run.record, start).ok()) return;
  bool ttf = TTF_Init() == 0;
  if (!ttf) log.warning(std::string("text drawing unavailable: ") + TTF_GetError());
  // The first screen's pictures are read while the renderer starts, which takes as long.
  Catalogue catalogue = windowCatalogue(engine);
  Decoding ahead = decodeAhead(catalogue.artDir, firstPictures(engine, catalogue));
  SdlWindow w;
  w.window = SDL_CreateWindow("Warrior", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, run.width, run.height,
                              SDL_WINDOW_RESIZABLE);
  if (w.window) w.renderer = createRenderer(w.window, SDL_RENDERER_PRESENTVSYNC);
  if (!w.renderer) {
    log.error(std::string("the window cannot open: ") + SDL_GetError());
    for (auto& [path, pending] : ahead)
      if (SDL_Surface* s = pending.get()) SDL_FreeSurface(s);
    if (ttf) TTF_Quit();
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  std::string name = info.name ? info.name : "renderer";
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (name == "software" && (!asked || !*asked) && !graphicsDevice())
    name += "; no graphics device, so GL would draw in software too: SDL_RENDER_DRIVER=opengl asks for it";
  log.info("window opened (" + name + ")");

  parts_ = std::make_unique<Parts>(engine, run, w.renderer, std::move(catalogue));
  parts_->painter.world().sprites().adopt(std::move(ahead));
  std::swap(parts_->w.window, w.window);
  std::swap(parts_->w.renderer, w.renderer);
  parts_->ttf = ttf;
  if (recorder) parts_->recorder.emplace(std::move(*recorder));
  parts_->input.record(parts_->recorder ? &*parts_->recorder : nullptr);
  parts_->last = SDL_GetPerformanceCounter();
  SDL_StartTextInput();
}

WindowLoop::~WindowLoop() {
  if (parts_) {
    bool ttf = parts_->ttf;
    parts_.reset();
    if (ttf) TTF_Quit();
  }
  SDL_Quit();
}

bool WindowLoop::ok() const { return parts_ != nullptr; }

bool WindowLoop::frame() {
  if (!parts_) return false;
  Parts& p = *parts_;
  eng::Engine& engine = p.engine;
  if ((p.run.frames >= 0 && p.frame >= p.run.frames) || engine.app().quitRequested()) return false;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(p.w.renderer, &width, &height);
  engine.screen() = {width, height};
  View view = View::fit(width, height);
  if (p.run.beforeFrame) p.run.beforeFrame(p.frame);
  SDL_Event e;
  bool open = true;
  while (open && SDL_PollEvent(&e)) open = p.inspector.handle(e, view) || p.input.handle(e, view);
  if (!open) return false;

  Uint64 now = SDL_GetPerformanceCounter();
  float dt = p.recorder ? kRecordStep : p.frame == 0 ? 1.0f / 60.0f : static_cast<float>(now - p.last) / static_cast<float>(p.freq);
  p.last = p.frameStart = now;
  if (auto gameDelta = p.inspector.frameTime(dt)) {  // its single steps are the runner's frames too
    p.input.deliver(p.painter.playing(engine));  // handled inside the frame, with its commit
    engine.step(*gameDelta);
    if (p.recorder) p.recorder->stepped();
  }
  p.input.applyPointerState(p.inspector.open());
  p.sound.playNew(engine.audio());
  p.sound.followMusic(engine, p.painter.world());

  SDL_SetRenderDrawColor(p.w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.w.renderer);
  p.painter.drawFrame(engine, p.pointer, view, p.input.stick());
  p.inspector.draw(p.w.renderer, p.painter, view);
  SDL_RenderPresent(p.w.renderer);
  if (p.frame == 0) p.painter.world().sprites().dropUnclaimed();
  ++p.frame;
  return (p.run.frames < 0 || p.frame < p.run.frames) && !engine.app().quitRequested();
}

double WindowLoop::spareTime() const {
  if (!parts_ || !parts_->run.realTime) return 0;
  const Parts& p = *parts_;
  // Without vertical sync the loop would spin; hold it to the game's frame rate (60 unless set),
  // and a recording to its steps, so that game time keeps to real time.
  int fps = p.recorder ? 30 : p.engine.app().targetFrameRate > 0 ? p.engine.app().targetFrameRate : 60;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - p.frameStart) / static_cast<double>(p.freq);
  return std::max(0.0, 1.0 / fps - spent);
}

int WindowLoop::finish() {
  if (!parts_) return 1;
  Parts& p = *parts_;
  SDL_StopTextInput();
  if (p.recorder) p.recorder->finish();
  if (p.run.screenshot.empty()) return 0;
  // One more drawing of the world as the last frame left it, without advancing the game.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(p.w.renderer, &width, &height);
  p.engine.screen() = {width, height};  // the UI lays itself out for the picture's shape
  SDL_SetRenderDrawColor(p.w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.w.renderer);
  p.input.updateAxes(p.painter.playing(p.engine));  // the stick shows in the picture as in play
  p.painter.drawFrame(p.engine, p.pointer, View::fit(width, height), p.input.stick());
  p.inspector.draw(p.w.renderer, p.painter, View::fit(width, height));
  return writeScreenshot(p.w.renderer, p.run.screenshot, p.engine.log()) ? 0 : 1;
}

int runWindow(eng::Engine& engine, const WindowRun& run) {
  WindowLoop loop(engine, run);
  if (!loop.ok()) return 1;
  while (loop.frame())
    if (double spare = loop.spareTime(); spare > 0) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
  return loop.finish();
}

}  // namespace app
