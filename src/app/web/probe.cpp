// What the browser test asks the running page: any scenario expectation, where a UI element sits on
// the page, and which way the stick points toward an object. Read-only: it never plays a frame.
#include <emscripten.h>

#include <sstream>
#include <string>

#include "app/runner/scenario.h"
#include "app/shared/setup.h"
#include "app/web/web.h"
#include "app/window/parts.h"
#include "engine/prefs_store.h"
#include "kits/character/character_controller.h"
#include "kits/character/player_actions.h"
#include "kits/character/yaw.h"
#include "nlohmann/json.hpp"

namespace app {

namespace {

nlohmann::json answer(eng::Engine& engine, const std::string& line) {
  std::istringstream in(line);
  std::string what, arg;
  in >> what;
  std::getline(in >> std::ws, arg);
  if (what == "scene") return engine.activeScene() ? engine.activeScene()->name() : "";
  if (what == "pref") {
    for (auto& [key, type, value] : engine.prefs().dump())
      if (key == arg) return type == "string" ? nlohmann::json(value) : nlohmann::json(std::stod(value));
    return nullptr;
  }
  if (what == "under") {
    // The selectable a finger at this point of the canvas element reaches, if any.
    float x = 0, y = 0;
    std::istringstream(arg) >> x >> y;
    View view = View::fit(engine.screen().width, engine.screen().height);
    auto boxes = eng::layoutUi(engine);
    eng::Selectable* s = eng::selectableAt(boxes, view.canvasX(x), view.canvasY(y));
    return s ? nlohmann::json(s->gameObject()->path()) : nlohmann::json(nullptr);
  }
  ScenarioRunner runner(engine);
  addLayerCommands(runner);
  if (what == "expect") {
    runner.runLine(line, "page");
    if (runner.failed() == 0) return {{"ok", true}};
    return {{"ok", false}, {"why", runner.failures().empty() ? "" : runner.failures().front()}};
  }
  std::string why;
  eng::GameObject* o = runner.resolve(arg, why);
  if (!o) return {{"error", why}};
  if (what == "active") return o->activeInHierarchy();
  if (what == "text") {
    if (auto* t = o->getComponent<eng::Text>()) return t->text;
    if (auto* f = o->getComponent<eng::InputField>()) return f->text;
    return {{"error", "no text"}};
  }
  if (what == "rect") {
    // In the canvas element's pixels, as the window fits the UI canvas to it.
    View view = View::fit(engine.screen().width, engine.screen().height);
    for (const eng::UiBox& b : eng::layoutUi(engine))
      if (b.object == o) {
        SDL_FRect r = view.toScreen(b.x, b.y, b.w, b.h);
        return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
      }
    return {{"error", "no rect"}};
  }
  if (what == "steer") {
    // The stick (x right, y forward) that walks the player straight at the object, and how far it is.
    eng::GameObject* player = kits::findPlayer(engine);
    auto* cc = player ? player->getComponent<kits::CharacterController>() : nullptr;
    if (!cc) return {{"error", "no player"}};
    eng::Vec3 d = kits::flat(o->worldPosition() - player->worldPosition());
    eng::Vec3 s = d.length() > 0 ? cc->stickFor(d.normalized()) : eng::Vec3{};
    return {{"x", s.x}, {"y", s.z}, {"distance", d.length()}};
  }
  return {{"error", "unknown question: " + what}};
}

}  // namespace

}  // namespace app

// The page's own question, one line in, a JSON text out (kept until the next question).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_probe(const char* line) {
  static std::string out;
  eng::Engine* engine = app::webEngine();
  out = engine ? app::answer(*engine, line ? line : "").dump() : "null";
  return out.c_str();
}
