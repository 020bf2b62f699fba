// The inspector's model and input: the tree and details read from the engine and its type registry,
// the keys that open, pause and step, and the clicks that select.
#include "app/window/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/window/parts.h"
#include "engine/fields.h"

namespace app {

namespace {

// Turns window events into inspector state, and engine state into rows of text. handle() decides
// whether an event stays with the inspector or goes on to the game; its F2 and F3 presses feed
// frameTime(), which sets how much game time a loop runs. tree(), details() and timeLine() keep no
// cache: they read the engine anew on each call, so clicks, scrolling and drawing work on rows
// built at that moment.
constexpr float kPickRadiusMetres = 0.8f;  // around where an object stands
constexpr float kPickHeightMetres = 2.2f;  // a figure stands this tall above its foot point

std::string onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

bool Inspector::handle(const SDL_Event& e, const View& view) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // A held key repeats its press; the repeats are swallowed without acting, or holding F1
      // would flicker the panels open and shut.
      if (e.key.repeat) return e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_F2 || e.key.keysym.sym == SDLK_F3;
      switch (e.key.keysym.sym) {
        case SDLK_F1: open_ = !open_; mouseTaken_ = false; return true;
        case SDLK_F2:
          paused_ = !paused_;
          // Steps still queued are dropped on either change, so none is left over for a later
          // pause.
          stepsAsked_ = 0;
          return true;
        case SDLK_F3:
          if (paused_) ++stepsAsked_;
          return true;
        default: return false;
      }
    case SDL_KEYUP:
      return e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_F2 || e.key.keysym.sym == SDLK_F3;
    case SDL_MOUSEBUTTONDOWN:
      if (!open_ || e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
      mouseTaken_ = click(static_cast<float>(e.button.x), static_cast<float>(e.button.y), view);
      return mouseTaken_;
    case SDL_MOUSEBUTTONUP:
      // Follows the press, not open_: a press the game got just before F1 opened the panels gets
      // its release there too.
      if (e.button.button != SDL_BUTTON_LEFT || !mouseTaken_) return false;
      mouseTaken_ = false;
      return true;
    case SDL_MOUSEWHEEL: {
      if (!open_) return false;
      float x = static_cast<float>(e.wheel.mouseX), y = static_cast<float>(e.wheel.mouseY);
      if (!treePanel(view).contains(x, y) && !detailPanel(view).contains(x, y)) return false;
      // Undoes SDL's sign flip for natural scrolling. One notch up is then y = 1 and scrolls by -3
      // rows, towards the top.
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      scroll(x, y, -notches * 3, view);
      return true;
    }
    default: return false;
  }
}

std::optional<float> Inspector::frameTime(float realDelta) {
  if (!paused_) return realDelta;
  if (stepsAsked_ == 0) return std::nullopt;
  // Each call uses up one step, so call this once per loop: three F3 presses give three calls of
  // 1/30 s, then none.
  --stepsAsked_;
  return kStepSeconds;
}

// ---------------------------------------------------------------- what it shows

std::vector<TreeRow> Inspector::tree() const {
  std::vector<TreeRow> rows;
  // Depth first, parent before children: click() and draw() index rows by this order. It is a
  // std::function because the lambda calls itself.
  std::function<void(const eng::GameObject&, int)> walk = [&](const eng::GameObject& o, int depth) {
    if (o.destroyed()) return;
    TreeRow r;
    r.object = &o;
    r.text = o.name;
    r.depth = depth;
    r.active = o.activeInHierarchy();
    r.offSelf = !o.activeSelf();
    r.hasChildren = !o.children().empty();
    r.collapsed = r.hasChildren && collapsed_.count(&o) > 0;
    rows.push_back(r);
    // The folded object keeps its own row, so it can be unfolded again; only its subtree is left
    // out.
    if (r.collapsed) return;
    for (auto& c : o.children()) walk(*c, depth + 1);
  };
  for (const eng::Scene* s : engine_.scenes()) {
    TreeRow heading;
    heading.text = "scene " + s->name();
    rows.push_back(heading);
    // Roots start at depth 1, which leaves one indent for the fold mark before the name.
    for (auto& root : s->roots()) walk(*root, 1);
  }
  return rows;
}

std::vector<DetailRow> Inspector::details() const {
  std::vector<DetailRow> rows;
  const eng::GameObject* o = selected_.get();
  if (!o) return rows;
  auto add = [&](std::string text, bool heading = false, bool dim = false) { rows.push_back({std::move(text), heading, dim}); };
  add(o->path(), true);
  add("tag: " + o->tag());
  add("active: " + onOff(o->activeSelf()) + ", in hierarchy: " + onOff(o->activeInHierarchy()));
  using Vec = eng::FieldCodec<eng::Vec3>;
  add("position: " + Vec::show(o->localPosition()) + "  world: " + Vec::show(o->worldPosition()));
  add("rotation: " + Vec::show(o->localRotation()));
  add("scale: " + Vec::show(o->localScale()));
  if (o->rect.present)
    add("rect: " + eng::showNumber(o->rect.x) + ", " + eng::showNumber(o->rect.y) + ", " + eng::showNumber(o->rect.w) + " x " +
        eng::showNumber(o->rect.h));
  for (auto& c : o->components()) {
    const eng::TypeInfo* t = c->typeInfo();
    // For a component that is no Behaviour the cast gives null, and its rows are never dimmed.
    auto* b = dynamic_cast<const eng::Behaviour*>(c.get());
    bool off = b && !b->enabled();
    add((t ? t->name : std::string("(unregistered component)")) + (off ? "  (disabled)" : ""), true, off);
    // Without type information there are no fields to list, so the heading stands alone.
    if (!t) continue;
    for (const eng::FieldInfo& f : t->fields)
      add("  " + f.name + ": " + (f.show ? f.show(static_cast<const void*>(c.get())) : "<" + f.typeName + ">"), false, off);
  }
  return rows;
}

std::string Inspector::timeLine() const {
  const eng::Time& t = engine_.time();
  char game[32];
  std::snprintf(game, sizeof game, "%.2f", t.time);
  return "time scale " + eng::showNumber(engine_.timeScale()) + " | frame " + std::to_string(t.frameCount) + " | game time " +
         game + " s" + (paused_ ? " | PAUSED" : "");
}

void Inspector::toggleCollapsed(const eng::GameObject* o) {
  // erase() returns 0 when the object was not folded, and only then is it inserted.
  if (!collapsed_.erase(o)) collapsed_.insert(o);
}

const eng::GameObject* Inspector::pick(float x, float y) const {
  const eng::GameObject* best = nullptr;
  float perMetre = world_.pixelsPerMetre();
  // The reach is also the first distance to beat: 40 pixels at 50 pixels per metre, but 12 at 10,
  // so small figures stay clickable.
  float bestDistance = std::max(12.0f, kPickRadiusMetres * perMetre);
  for (auto& ref : world_.shown()) {
    const eng::GameObject* o = ref.get();
    if (!o) continue;
    SDL_FPoint foot = world_.toScreen(o->worldPosition());
    // The distance to the upright segment a figure covers above its foot point.
    float top = foot.y - kPickHeightMetres * perMetre;
    // Screen y grows downwards, so top is less than foot.y. With the foot at 300 and the top at
    // 190, a click at 330 is 30 off, at 170 is 20 off, and at 250 only the sideways distance
    // counts.
    float dy = y > foot.y ? y - foot.y : y < top ? top - y : 0;
    float d = std::hypot(x - foot.x, dy);
    if (d <= bestDistance) {  // later ones are drawn over earlier ones
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

}  // namespace app
