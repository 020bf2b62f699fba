// The window client: SDL2 events become the engine's input, each frame runs on real time and is drawn.
#include <algorithm>
#include <filesystem>

#include "app/window.h"
#include "app/window_parts.h"

namespace app {

namespace {

// Key names as the headless runner and the game use them: letters, digits, "escape", "space", ...
std::string keyName(SDL_Keycode k) {
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return std::string(1, static_cast<char>(k));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return "escape";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_TAB: return "tab";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
    default: return "";
  }
}

class WindowInput {
 public:
  WindowInput(eng::Engine& engine, eng::UiPointer& pointer) : engine_(engine), pointer_(pointer) {}

  // Returns false when the player closed the window.
  bool handle(const SDL_Event& e, const View& view) {
    eng::Input& in = engine_.pendingInput();
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_KEYDOWN: keyDown(e.key); break;
      case SDL_KEYUP: in.keysHeld.erase(keyName(e.key.keysym.sym)); break;
      case SDL_TEXTINPUT:
        in.text += e.text.text;
        pointer_.typeText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        in.pointerX = canvasX(view, e.button.x);
        in.pointerY = canvasY(view, e.button.y);
        in.pointerDown = in.pointerHeld = true;
        pointer_.press(engine_, in.pointerX, in.pointerY);
        break;
      case SDL_MOUSEMOTION:
        in.pointerX = canvasX(view, e.motion.x);
        in.pointerY = canvasY(view, e.motion.y);
        if (in.pointerHeld) {
          in.dragX += e.motion.xrel / view.scale;
          in.dragY += e.motion.yrel / view.scale;
        }
        pointer_.move(engine_, in.pointerX, in.pointerY);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        in.pointerHeld = false;
        pointer_.release(engine_, canvasX(view, e.button.x), canvasY(view, e.button.y));
        break;
      case SDL_WINDOWEVENT:
        // Keys and buttons released while the window was not looking would stay held for ever.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          in.keysHeld.clear();
          in.pointerHeld = false;
        }
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.move(engine_, -1, -1);  // nothing stays lit
        break;
      default: break;
    }
    return true;
  }

  // The pointer as the game asks for it: shown or hidden, free or locked (relative mouse mode).
  void applyPointerState() {
    const eng::PointerState& want = engine_.pointerState();
    SDL_ShowCursor(want.visible ? SDL_ENABLE : SDL_DISABLE);
    bool locked = want.lock == eng::PointerLock::Locked;
    if (static_cast<bool>(SDL_GetRelativeMouseMode()) != locked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  }

  // The movement stick from WASD and the arrow keys.
  void updateAxes() {
    eng::Input& in = engine_.pendingInput();
    auto held = [&](const char* a, const char* b) { return in.key(a) || in.key(b) ? 1.0f : 0.0f; };
    in.axisX = held("d", "right") - held("a", "left");
    in.axisY = held("w", "up") - held("s", "down");
  }

 private:
  void keyDown(const SDL_KeyboardEvent& k) {
    std::string name = keyName(k.keysym.sym);
    // While a text input has the focus the keyboard types; it does not steer the game.
    if (pointer_.focused()) {
      if (name == "backspace") pointer_.backspace();
      else if (name == "return" && !k.repeat) pointer_.submit();
      else if (name == "escape" && !k.repeat) pointer_.cancelFocus();
      return;
    }
    if (name.empty() || k.repeat) return;
    eng::Input& in = engine_.pendingInput();
    in.keysDown.insert(name);
    in.keysHeld.insert(name);
  }

  // A locked pointer acts at the centre of the canvas, as the engine samples it.
  bool locked() const { return engine_.pointerState().lock == eng::PointerLock::Locked; }
  float canvasX(const View& view, int x) const { return locked() ? eng::kCanvasWidth / 2 : view.canvasX(static_cast<float>(x)); }
  float canvasY(const View& view, int y) const { return locked() ? eng::kCanvasHeight / 2 : view.canvasY(static_cast<float>(y)); }

  eng::Engine& engine_;
  eng::UiPointer& pointer_;
};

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

int runWindow(eng::Engine& engine, int frames, const std::string& screenshot) {
  eng::Log& log = engine.log();
  if (!windowAvailable()) {
    log.error(std::string("the window cannot open: ") + SDL_GetError());
    return 1;
  }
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
      SDL_StartTextInput();

      Uint64 freq = SDL_GetPerformanceFrequency();
      Uint64 last = SDL_GetPerformanceCounter();
      bool open = true;
      for (int frame = 0; open && (frames < 0 || frame < frames) && !engine.app().quitRequested(); ++frame) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(w.renderer, &width, &height);
        engine.screen() = {width, height};
        View view = View::fit(width, height);
        SDL_Event e;
        while (open && SDL_PollEvent(&e)) open = input.handle(e, view);
        if (!open) break;
        input.updateAxes();

        Uint64 now = SDL_GetPerformanceCounter();
        float dt = frame == 0 ? 1.0f / 60.0f : static_cast<float>(now - last) / static_cast<float>(freq);
        last = now;
        engine.step(dt);
        input.applyPointerState();
        sound.playNew(engine.audio());
        sound.followMusic(engine);

        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        painter.drawFrame(engine, pointer, view);
        SDL_RenderPresent(w.renderer);

        // Without vertical sync the loop would spin; hold it to the game's frame rate (60 unless set).
        int fps = engine.app().targetFrameRate > 0 ? engine.app().targetFrameRate : 60;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        double budget = 1.0 / fps;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
      }
      SDL_StopTextInput();
      if (!screenshot.empty()) {
        // One more drawing of the world as the last frame left it, without advancing the game.
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(w.renderer, &width, &height);
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        painter.drawFrame(engine, pointer, View::fit(width, height));
        if (!writeScreenshot(w.renderer, screenshot, log)) code = 1;
      }
    }
  }
  if (ttf) TTF_Quit();
  SDL_Quit();
  return code;
}

}  // namespace app
