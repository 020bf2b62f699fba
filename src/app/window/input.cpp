// The window's input: keys, the mouse and touch fingers become the engine's input. One finger (or
// the mouse) may hold the on-screen stick while another presses the HUD's buttons.
#include "app/window/parts.h"

#include "app/window/record.h"

namespace app {

namespace {

constexpr SDL_FingerID kMouse = -1;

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

}  // namespace

// A plain image there (the HUD's pad under the stick) leaves the finger to the stick.
bool uiUnder(const eng::Engine& engine, float x, float y) {
  for (const eng::UiBox& b : eng::layoutUi(engine)) {
    if (!b.contains(x, y)) continue;
    for (auto& c : b.object->components())
      if (dynamic_cast<const eng::Selectable*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

bool WindowInput::handle(const SDL_Event& e, const View& view) {
  if (e.type == SDL_QUIT) return false;
  events_.emplace_back(e, view);
  return true;
}

void WindowInput::deliver(bool stickShown) {
  engine_.deliverInput([this, alive = std::weak_ptr<int>(alive_), events = std::move(events_), stickShown] {
    if (alive.expired()) return;
    for (const auto& [e, view] : events) process(e, view);
    updateAxes(stickShown);
    if (recorder_) recorder_->beforeStep(engine_.pendingInput());
  });
  events_.clear();
}

void WindowInput::process(const SDL_Event& e, const View& view) {
  eng::Input& in = engine_.pendingInput();
  // A finger touches where it is: only the mouse is locked (a touch screen has no pointer to lock).
  auto pixelX = [&](float fx) { return view.canvasX(fx * view.width); };
  auto pixelY = [&](float fy) { return view.canvasY(fy * view.height); };
  switch (e.type) {
    case SDL_KEYDOWN: keyDown(e.key); break;
    case SDL_KEYUP: in.keysHeld.erase(keyName(e.key.keysym.sym)); break;
    case SDL_TEXTINPUT:
      in.text += e.text.text;
      pointer_.typeText(e.text.text);
      break;
    // The mouse is one more finger; SDL's mouse events made from touches would count twice.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        fingerDown(kMouse, canvasX(view, static_cast<float>(e.button.x)), canvasY(view, static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      fingerMove(kMouse, canvasX(view, static_cast<float>(e.motion.x)), canvasY(view, static_cast<float>(e.motion.y)),
                 e.motion.xrel / view.scale, e.motion.yrel / view.scale);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        fingerUp(kMouse, canvasX(view, static_cast<float>(e.button.x)), canvasY(view, static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN: fingerDown(e.tfinger.fingerId, pixelX(e.tfinger.x), pixelY(e.tfinger.y)); break;
    case SDL_FINGERMOTION:
      fingerMove(e.tfinger.fingerId, pixelX(e.tfinger.x), pixelY(e.tfinger.y), e.tfinger.dx * view.width / view.scale,
                 e.tfinger.dy * view.height / view.scale);
      break;
    case SDL_FINGERUP: fingerUp(e.tfinger.fingerId, pixelX(e.tfinger.x), pixelY(e.tfinger.y)); break;
    case SDL_APP_WILLENTERBACKGROUND: loseFocus(); break;
    case SDL_APP_DIDENTERFOREGROUND: gainFocus(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loseFocus();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) gainFocus();
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && pointerFinger_ == kNone) pointer_.move(engine_, -1, -1);  // nothing stays lit
      break;
    default: break;
  }
}

// Keys, fingers and the stick released while the window was not looking would stay held for ever;
// the game pauses as its pause button would.
void WindowInput::loseFocus() {
  eng::Input& in = engine_.pendingInput();
  in.keysHeld.clear();
  in.pointerHeld = false;
  stick_.held = false;
  stickFinger_ = pointerFinger_ = kNone;
  if (recorder_) recorder_->focus(false);
  engine_.applicationFocus(false);
}

void WindowInput::gainFocus() {
  if (recorder_) recorder_->focus(true);
  engine_.applicationFocus(true);
}

void WindowInput::fingerDown(SDL_FingerID id, float x, float y) {
  float dx = x - stick_.x, dy = y - stick_.y;
  if (stick_.shown && stickFinger_ == kNone && dx * dx + dy * dy <= stick_.radius * stick_.radius * 1.44f && !uiUnder(engine_, x, y)) {
    stickFinger_ = id;
    stick_.held = true;
    moveStick(x, y);
    return;
  }
  if (pointerFinger_ != kNone) return;  // the UI follows one finger at a time
  pointerFinger_ = id;
  eng::Input& in = engine_.pendingInput();
  in.pointerX = x;
  in.pointerY = y;
  in.pointerDown = in.pointerHeld = true;
  eng::InputField* typing = pointer_.focused();
  pointer_.press(engine_, x, y);
  if (recorder_) recorder_->fingerDown(typing, x, y, pointer_.held());
}

void WindowInput::fingerMove(SDL_FingerID id, float x, float y, float dx, float dy) {
  if (id == stickFinger_) {
    moveStick(x, y);
    return;
  }
  if (pointerFinger_ != kNone && id != pointerFinger_) return;
  eng::Input& in = engine_.pendingInput();
  in.pointerX = x;
  in.pointerY = y;
  if (in.pointerHeld) {
    in.dragX += dx;
    in.dragY += dy;
  }
  pointer_.move(engine_, x, y);
  if (recorder_) recorder_->fingerMoved(pointer_.held());
}

void WindowInput::fingerUp(SDL_FingerID id, float x, float y) {
  if (id == stickFinger_) {
    stickFinger_ = kNone;
    stick_.held = false;
    stick_.knobX = stick_.knobY = 0;
    return;
  }
  if (id != pointerFinger_) return;
  pointerFinger_ = kNone;
  engine_.pendingInput().pointerHeld = false;
  if (recorder_) recorder_->lifting(pointer_.held(), x, y);
  pointer_.release(engine_, x, y);
}

void WindowInput::moveStick(float x, float y) {
  float dx = (x - stick_.x) / stick_.radius, dy = (y - stick_.y) / stick_.radius;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len > 1) dx /= len, dy /= len;
  stick_.knobX = dx;
  stick_.knobY = dy;
}

void WindowInput::keyDown(const SDL_KeyboardEvent& k) {
  std::string name = keyName(k.keysym.sym);
  // While a text input has the focus the keyboard types; it does not steer the game.
  if (pointer_.focused()) {
    if (name == "backspace") pointer_.backspace();
    else if (name == "return" && !k.repeat) {
      if (recorder_) recorder_->entryFinished(pointer_.focused());
      pointer_.submit();
    }
    else if (name == "escape" && !k.repeat) pointer_.cancelFocus();
    return;
  }
  if (name.empty() || k.repeat) return;
  eng::Input& in = engine_.pendingInput();
  in.keysDown.insert(name);
  in.keysHeld.insert(name);
  if (recorder_) recorder_->key(name);
}

void WindowInput::applyPointerState(bool free) {
  const eng::PointerState& want = engine_.pointerState();
  SDL_ShowCursor(want.visible || free ? SDL_ENABLE : SDL_DISABLE);
  bool lock = !free && want.lock == eng::PointerLock::Locked;
  if (static_cast<bool>(SDL_GetRelativeMouseMode()) != lock) SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
}

// The movement stick: WASD and the arrow keys, and the on-screen stick. The game steers relative to
// its camera's yaw, which the fixed drawn view does not show, so the window turns the push from the
// screen into the camera's frame: up the screen walks up the screen, whatever the camera's yaw.
void WindowInput::updateAxes(bool stickShown) {
  stick_.shown = stickShown;
  eng::CanvasArea area = eng::visibleCanvas(engine_.screen().width, engine_.screen().height);
  stick_.x = area.x + Stick::kFromLeft;
  stick_.y = area.y + area.h - Stick::kFromBottom;
  if (!stickShown && stickFinger_ != kNone) fingerUp(stickFinger_, 0, 0);
  eng::Input& in = engine_.pendingInput();
  // A key that went down this frame counts even if it came up again before the frame: a quick tap
  // turns and steps the warrior for that frame instead of being lost.
  auto held = [&](const char* a, const char* b) {
    return in.key(a) || in.key(b) || in.keyDown(a) || in.keyDown(b) ? 1.0f : 0.0f;
  };
  eng::Vec3 push{held("d", "right") - held("a", "left") + (stick_.held ? stick_.knobX : 0), 0,
                 held("w", "up") - held("s", "down") - (stick_.held ? stick_.knobY : 0)};
  if (push.length() > 1) push = push.normalized();
  if (const auto& views = engine_.tagged(viewTag_); !views.empty())
    push = eng::Mat3::fromEuler({0, WorldPainter::kUpYaw - views.front()->worldRotation().y, 0}) * push;
  in.axisX = push.x;
  in.axisY = push.z;
}

}  // namespace app
