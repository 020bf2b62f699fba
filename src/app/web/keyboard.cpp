// A phone has no keyboard until a text field of the page has the focus: when a finger lifts over
// one of the game's text inputs, the page focuses a field of its own, which opens the phone's
// keyboard, and hands what is typed there to the game as the window's own text and key events.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/web/web.h"
#include "app/window/parts.h"

extern "C" {

// Whether the game's UI has a text input at this point of the canvas element (CSS pixels).
EMSCRIPTEN_KEEPALIVE int web_text_input_at(float x, float y) {
  eng::Engine* engine = app::webEngine();
  if (!engine) return 0;
  app::View view = app::View::fit(engine->screen().width, engine->screen().height);
  auto boxes = eng::layoutUi(*engine);
  return dynamic_cast<eng::InputField*>(eng::selectableAt(boxes, view.canvasX(x), view.canvasY(y))) != nullptr;
}

// Text typed on the phone's keyboard, as SDL's text events (at most 31 bytes each, whole characters).
EMSCRIPTEN_KEEPALIVE void web_type(const char* text) {
  std::string rest = text ? text : "";
  while (!rest.empty()) {
    size_t n = std::min(rest.size(), sizeof(SDL_TextInputEvent::text) - 1);
    while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;  // not inside a character
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, rest.data(), n);
    SDL_PushEvent(&e);
    rest.erase(0, n);
  }
}

// Backspace (0) or Enter (1) on the phone's keyboard, pressed and let go.
EMSCRIPTEN_KEEPALIVE void web_key(int which) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = which == 1 ? SDLK_RETURN : SDLK_BACKSPACE;
    e.key.keysym.scancode = which == 1 ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&e);
  }
}

}  // extern "C"
