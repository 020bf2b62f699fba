// Scenario commands for the player's own inputs: the finger on the HUD, the movement stick, steering
// toward an object; and `expect field`, which reads any registered field.
#include <algorithm>
#include <cmath>

#include "app/runner/scenario.h"
#include "app/runner/scenario_words.h"
#include "engine/engine.h"
#include "kits/character/character_controller.h"
#include "kits/character/player_actions.h"
#include "kits/character/yaw.h"

namespace app {

using eng::GameObject;

namespace {

// Plays the finger, the stick and steering by writing to the engine's pending input and running
// frames of 1/30 s for the game to act on it, and compares registered fields with wanted values. A
// press, tap or hold is fingerDown, the frames in between if there are any, then fingerUp. The
// button, its path as written and the point touched stay in the runner between the two, so `down`
// and `up` can stand on separate lines with other commands between them. One finger at most is
// down at a time, and a click counts only if the button can still be reached when it lifts.
constexpr float kFrame = 1.0f / 30.0f;

// Rounds up to whole frames: 0.05 s is 1.5 frames and gives 2. The small subtraction keeps a
// rounding error from adding a frame, so a product of 3.00001 gives 3, not 4.
int framesFor(float seconds) { return static_cast<int>(std::ceil(seconds * 30.0f - 1e-4f)); }


// Where a finger reaches the button: its rect's centre, else the first point of a grid over the
// rect where the hit test finds the button itself (a panel may cover part of it).
bool reachablePoint(const eng::Engine& engine, eng::Button& b, float& x, float& y, std::string& why) {
  auto boxes = eng::layoutUi(engine);
  const eng::UiBox* box = nullptr;
  for (auto& bx : boxes)
    if (bx.object == b.gameObject()) box = &bx;
  if (!box || box->w <= 0 || box->h <= 0) {
    why = "button '" + b.gameObject()->path() + "' has no place on the canvas (no rect)";
    return false;
  }
  // Leaves the probed point in x and y, so after a hit the caller has the very point that worked.
  // The hit must be this button, not merely something inside its rect.
  auto tryAt = [&](float fx, float fy) {
    x = box->x + fx * box->w;
    y = box->y + fy * box->h;
    return eng::selectableAt(boxes, x, y) == &b;
  };
  if (tryAt(0.5f, 0.5f)) return true;
  // Probes at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width and height, row by row.
  constexpr int kGrid = 5;
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j)
      if (tryAt((j + 0.5f) / kGrid, (i + 0.5f) / kGrid)) return true;
  // Looks at the centre again only to name what covers it; null means that nothing selectable is
  // there.
  eng::Selectable* over = eng::selectableAt(boxes, box->x + box->w / 2, box->y + box->h / 2);
  why = "button '" + b.gameObject()->path() + "' is covered by " +
        (over ? "'" + over->gameObject()->path() + "'" : std::string("a panel"));
  return false;
}

}  // namespace

void ScenarioRunner::setStick(float x, float y) {
  eng::Input& in = engine_.pendingInput();
  in.axisX = x;
  in.axisY = y;
}

bool ScenarioRunner::fingerDown(const std::string& path, bool held, std::string& why) {
  if (finger_) {
    why = "a finger is still down on '" + fingerPath_ + "'";
    return false;
  }
  auto* found = dynamic_cast<eng::Button*>(componentAt(path, "Button", why));
  if (!found) return false;
  if (!found->usable()) {
    why = "button '" + found->gameObject()->path() + "' is " +
          (found->isActiveAndEnabled() ? "not pressable (interactable off)" : "not shown");
    return false;
  }
  // Comes before finger_ is set, so a button that cannot be reached leaves no finger down.
  if (!reachablePoint(engine_, *found, fingerX_, fingerY_, why)) return false;
  finger_ = found;
  // Kept as written, not as resolved: `up` has to spell the path just as `down` did.
  fingerPath_ = path;
  // The finger goes down as the window's mouse does: the UI takes it at once, as at the next
  // frame's input stage, the game sees it in that frame, held until it lifts.
  eng::Input& in = engine_.pendingInput();
  in.pointerX = fingerX_;
  in.pointerY = fingerY_;
  in.pointerDown = true;
  in.pointerHeld = held;
  oneCommit([&] { pointer_.press(engine_, fingerX_, fingerY_); });
  return true;
}

bool ScenarioRunner::fingerUp(const std::string& path, std::string& why) {
  if (fingerPath_.empty() || path != fingerPath_) {
    why = "no finger is down on '" + path + "'";
    return false;
  }
  eng::Button* b = finger_.get();
  // Decided before the release, because the click itself may hide or lock the button, as a close
  // button does. The button must still exist, be the one the pointer holds, be usable and be on
  // top at the point first touched.
  bool clicks = b && pointer_.held() == b && b->usable() && eng::selectableAt(eng::layoutUi(engine_), fingerX_, fingerY_) == b;
  engine_.pendingInput().pointerHeld = false;
  oneCommit([&] { pointer_.release(engine_, fingerX_, fingerY_); });
  // Cleared whether or not the click counted, so the next `down` is not refused.
  finger_.reset();
  fingerPath_.clear();
  if (clicks) return true;
  why = "button '" + path + "' was hidden, locked or covered before the finger lifted";
  return false;
}

bool ScenarioRunner::press(const std::string& path, float seconds, std::string& why) {
  if (!fingerDown(path, seconds >= 0, why)) return false;
  // Negative seconds mean a plain press: no frame runs and the game never sees the pointer held.
  // Zero still runs one frame, and 2 s runs 60.
  if (seconds >= 0) engine_.runFrames(std::max(1, framesFor(seconds)));
  return fingerUp(path, why);
}

bool ScenarioRunner::steer(const Words& w, std::string& why) {
  float within, seconds;
  if (w.size() != 4 || !parseSeconds(w[2], within) || !parseSeconds(w[3], seconds)) {
    why = usageOf("steer");
    return false;
  }
  GameObject* t = resolve(w[1], why);
  if (!t) return false;
  // Frames run while this is kept, and the target may be destroyed in one of them; the Ref is
  // tested again on each pass.
  eng::Ref<GameObject> target(t);
  int limit = framesFor(seconds);
  for (int frame = 0;; ++frame) {
    // Looked up on each pass, since a frame may remove or replace the player.
    GameObject* player = kits::findPlayer(engine_);
    auto* cc = player ? player->getComponent<kits::CharacterController>() : nullptr;
    if (!cc) why = "steer: no player to steer";
    else if (!target || !target->activeInHierarchy()) why = "steer: '" + w[1] + "' is gone";
    if (!cc || !target || !target->activeInHierarchy()) break;
    eng::Vec3 d = kits::flat(target->worldPosition() - player->worldPosition());
    if (d.length() <= within) {
      setStick(0, 0);
      return true;
    }
    // Tested after the distance, so arriving with the last frame still succeeds. A limit of 1 s
    // allows 30 frames and 31 looks at the distance; 0 s passes only if the player is already near
    // enough.
    if (frame >= limit) {
      why = "steer: still " + floatText(d.length()) + " m from '" + w[1] + "' after " + w[3] + " s";
      break;
    }
    eng::Vec3 s = cc->stickFor(d.normalized());
    setStick(s.x, s.z);
    engine_.runFrames(1, kFrame);
  }
  // Without this the player would walk on in the commands that follow a failed steer.
  setStick(0, 0);
  return false;
}

bool ScenarioRunner::pressOrTap(const Words& w, std::string& why) {
  if (w.size() != 2) { why = usageOf(w[0]); return false; }
  return press(w[1], w[0] == "tap" ? 0 : -1, why);
}

bool ScenarioRunner::hold(const Words& w, std::string& why) {
  float seconds;
  if (w.size() != 3 || !parseSeconds(w[2], seconds)) { why = usageOf("hold"); return false; }
  return press(w[1], seconds, why);
}

bool ScenarioRunner::downOrUp(const Words& w, std::string& why) {
  if (w.size() != 2) { why = usageOf(w[0]); return false; }
  return w[0] == "down" ? fingerDown(w[1], true, why) : fingerUp(w[1], why);
}

bool ScenarioRunner::drag(const Words& w, std::string& why) {
  float dx, dy;
  // parseFloat accepts "inf" and "nan", hence the finite tests.
  if (w.size() != 3 || !parseFloat(w[1], dx) || !parseFloat(w[2], dy) || !std::isfinite(dx) || !std::isfinite(dy)) {
    why = usageOf("drag");
    return false;
  }
  // A finger already down on a button stays down; otherwise this one lifts after the frame.
  eng::Input& in = engine_.pendingInput();
  // True between `down` and `up`, so the drag gives back a finger that was already held.
  bool held = in.pointerHeld;
  in.pointerHeld = true;
  in.dragX += dx;
  in.dragY += dy;
  engine_.runFrames(1, kFrame);
  engine_.pendingInput().pointerHeld = held;
  return true;
}

bool ScenarioRunner::stick(const Words& w, std::string& why) {
  float x, y, seconds = -1;
  // Minus one in seconds marks a missing time. A NaN axis fails the <= tests and is refused.
  bool ok = (w.size() == 3 || (w.size() == 4 && parseSeconds(w[3], seconds))) && parseFloat(w[1], x) &&
            parseFloat(w[2], y) && std::fabs(x) <= 1 && std::fabs(y) <= 1;
  if (!ok) { why = usageOf("stick"); return false; }
  setStick(x, y);
  // With a time the stick returns to the centre afterwards: `stick 0 1 2` pushes for 60 frames.
  // Without one no frame runs here and the axes stay set for later commands.
  if (seconds >= 0) {
    engine_.runFrames(framesFor(seconds), kFrame);
    setStick(0, 0);
  }
  return true;
}

bool ScenarioRunner::expectField(const Words& w, std::string& why) {
  auto dot = w.size() == 5 ? w[3].find('.') : std::string::npos;
  if (dot == std::string::npos) {
    why = usageOf("expect field");
    return false;
  }
  std::string type = w[3].substr(0, dot), name = w[3].substr(dot + 1);
  eng::Component* c = componentAt(w[2], type, why);
  if (!c) return false;
  const eng::FieldInfo* f = c->typeInfo()->field(name);
  if (!f) {
    why = type + " has no field '" + name + "'";
    return false;
  }
  if (!f->show) {
    why = w[3] + " is a " + f->typeName + " field, which a scenario cannot read";
    return false;
  }
  std::string seen = f->show(static_cast<const void*>(c));
  float want, got;
  // Unquoted numbers are compared by value, so 3 matches a field shown as 3.00001. Otherwise the
  // texts must be identical, with the quotes of the wanted word included.
  bool numbers = !isQuoted(w[4]) && parseFloat(w[4], want) && parseFloat(seen, got);
  if (numbers ? near(got, want) : seen == w[4]) return true;
  why = "field " + c->gameObject()->path() + " " + w[3] + ": expected " + w[4] + ", seen " + seen;
  return false;
}

}  // namespace app
