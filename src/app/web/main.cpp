// The web page's client. Before main runs, the page has taken the profile's lock (one tab per
// profile) and read the profile from the browser's storage into /profile; every frame that wrote
// the profile syncs it back once, as the native store flushes once.
#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <memory>

#include "app/shared/open_address.h"
#include "app/shared/setup.h"
#include "app/web/web.h"
#include "app/window/loop.h"
#include "engine/prefs_store.h"

namespace app {

namespace {

constexpr const char* kProfileDir = "/profile";  // the page mounts the browser's storage here

// Addresses open in a new tab of the browser, never as a script of this page.
class WebPlatform : public eng::Platform {
 public:
  explicit WebPlatform(eng::Log& log) : log_(log) {}
  void openAddress(const std::string& address) override {
    if (!isWebAddress(address)) {
      log_.warning("not a web address, not opened: " + address);
      return;
    }
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  }

 private:
  eng::Log& log_;
};

struct WebGame {
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::DataDirLock> lock;
  std::unique_ptr<WindowLoop> loop;
  int64_t flushes = 0;
};

WebGame* running = nullptr;

void oneFrame() {
  WebGame& g = *running;
  bool more = g.loop->frame();
  if (int64_t f = g.engine->prefs().flushes(); f != g.flushes) {
    g.flushes = f;
    EM_ASM({ Module.syncProfile(); });
  }
  if (more) return;
  g.loop->finish();
  emscripten_cancel_main_loop();
  g.loop.reset();
  EM_ASM({ Module.gameEnded && Module.gameEnded(); });
}

// The game as the desktop starts it; false (with the reason logged) when it cannot start.
bool start(WebGame& g) {
  eng::EngineConfig cfg;
  cfg.contentDir = "/content";
  g.engine = std::make_unique<eng::Engine>(cfg);
  eng::Engine& engine = *g.engine;
  engine.log().setEcho(true);
  std::string lockError;
  g.lock = eng::DataDirLock::acquire(kProfileDir, lockError);
  if (!g.lock) {
    engine.log().error(lockError);
    return false;
  }
  engine.setPrefs(std::make_unique<eng::PrefsStore>(std::filesystem::path(kProfileDir) / "prefs.db", engine.log()));
  registerAllTypes(engine.types());
  tellPlayerOfFailedLoads(engine);
  attachDataDir(engine, kProfileDir);
  if (!loadBuildList(engine) || engine.buildList().empty()) return false;
  engine.app().setPlatform(std::make_unique<WebPlatform>(engine.log()));
  g.flushes = engine.prefs().flushes();
  try {
    engine.loadSceneNow(engine.buildList()[0]);
  } catch (const std::exception& e) {
    engine.log().error(e.what());
    return false;
  }
  g.loop = std::make_unique<WindowLoop>(engine, WindowRun{});
  return g.loop->ok();
}

}  // namespace

eng::Engine* webEngine() { return running && running->loop ? running->engine.get() : nullptr; }

}  // namespace app

int main() {
  static app::WebGame game;
  if (!app::start(game)) {
    EM_ASM({ Module.gameFailed && Module.gameFailed(); });
    return 1;
  }
  app::running = &game;
  // The browser calls a frame at each of its animation frames; main does not return to a loop.
  emscripten_set_main_loop(app::oneFrame, 0, 1);
  return 0;
}
