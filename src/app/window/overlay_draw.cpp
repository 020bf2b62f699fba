// The inspector's panels: where they sit, how they are drawn, and what a click or the wheel on them does.
#include <algorithm>

#include "app/window/overlay.h"
#include "app/window/parts.h"

namespace app {

namespace {

const eng::Color kPanel{0.06f, 0.07f, 0.09f, 0.93f};
const eng::Color kEdge{0.35f, 0.38f, 0.45f, 1};
const eng::Color kText{0.93f, 0.94f, 0.96f, 1};
const eng::Color kHidden{0.5f, 0.52f, 0.56f, 1};
const eng::Color kHeading{0.55f, 0.78f, 1.0f, 1};
const eng::Color kPicked{0.25f, 0.55f, 0.95f, 0.45f};
const eng::Color kMark{1.0f, 0.85f, 0.2f, 1};
constexpr float kNoWrap = 4000;  // labels wrap at their width; the panel's clip cuts long lines instead

void setColour(SDL_Renderer* r, const eng::Color& c) { SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a)); }

}  // namespace

Inspector::Panel Inspector::treePanel(const View& view) const {
  float w = std::min(420.0f, view.width * 0.36f);
  return {kPad, kPad, w, view.height - 2 * kPad};
}

Inspector::Panel Inspector::detailPanel(const View& view) const {
  float w = std::min(470.0f, view.width * 0.38f);
  return {view.width - w - kPad, kPad, w, view.height - 2 * kPad};
}

bool Inspector::click(float x, float y, const View& view) {
  Panel t = treePanel(view);
  if (t.contains(x, y)) {
    float listTop = treeTop(t);
    if (y < listTop) return true;
    auto rows = tree();
    size_t at = static_cast<size_t>((y - listTop) / kRow) + static_cast<size_t>(treeScroll_);
    if (at >= rows.size() || !rows[at].object) return true;
    const TreeRow& r = rows[at];
    // The fold mark sits just before the name.
    float nameX = t.x + kPad + r.depth * kIndent;
    if (r.hasChildren && x >= nameX - kIndent && x < nameX + kIndent) toggleCollapsed(r.object.get());
    else select(r.object.get());
    return true;
  }
  if (detailPanel(view).contains(x, y)) return true;
  // The game's own buttons stay pressable with the panels open; elsewhere a click picks.
  if (uiUnder(engine_, view.canvasX(x), view.canvasY(y))) return false;
  const eng::GameObject* o = pick(x, y);
  if (!o) return false;
  select(o);
  detailScroll_ = 0;
  return true;
}

int Inspector::rowsThatFit(const Panel& p, float top) { return std::max(1, static_cast<int>((p.y + p.h - top) / kRow)); }

int Inspector::firstShown(int first, size_t count, int fit) {
  return std::clamp(first, 0, std::max(0, static_cast<int>(count) - fit));
}

// Held in range at once, so that a click right after the wheel finds the rows it shows.
void Inspector::scroll(float x, float y, int lines, const View& view) {
  Panel t = treePanel(view), d = detailPanel(view);
  if (t.contains(x, y)) treeScroll_ = firstShown(treeScroll_ + lines, tree().size(), rowsThatFit(t, treeTop(t)));
  else detailScroll_ = firstShown(detailScroll_ + lines, details().size(), rowsThatFit(d, d.y + kPad));
}

void Inspector::draw(SDL_Renderer* renderer, eng::Gui& text, const View& view) {
  if (!open_) return;
  auto panel = [&](const Panel& p) {
    SDL_FRect r{p.x, p.y, p.w, p.h};
    setColour(renderer, kPanel);
    SDL_RenderFillRectF(renderer, &r);
    setColour(renderer, kEdge);
    SDL_RenderDrawRectF(renderer, &r);
    SDL_Rect clip{static_cast<int>(p.x) + 1, static_cast<int>(p.y) + 1, static_cast<int>(p.w) - 2, static_cast<int>(p.h) - 2};
    SDL_RenderSetClipRect(renderer, &clip);
  };
  auto line = [&](float x, float y, const std::string& s, const eng::Color& c) {
    eng::GuiStyle style;
    style.fontSize = static_cast<int>(kFont);
    style.color = c;
    text.label(x, y, kNoWrap, kRow, s, style);
  };
  // How many rows fit below `top`, with the first shown held in range (the list may have shrunk).
  auto window = [&](const Panel& p, float top, size_t count, int& first) {
    int fit = rowsThatFit(p, top);
    first = firstShown(first, count, fit);
    return fit;
  };

  // The selected object's place in the world, so that a pick can be checked by eye.
  if (const eng::GameObject* o = selected(); o && !o->rect.present) {
    SDL_FPoint at = world_.toScreen(o->worldPosition());
    setColour(renderer, kMark);
    SDL_FRect mark{at.x - 10, at.y - 10, 20, 20};
    SDL_RenderDrawRectF(renderer, &mark);
    SDL_RenderDrawLineF(renderer, at.x - 14, at.y, at.x + 14, at.y);
  }

  Panel t = treePanel(view);
  panel(t);
  float x = t.x + kPad, y = t.y + kPad;
  line(x, y, "Inspector   F1 close   F2 pause   F3 step", kHeading);
  line(x, y + kRow, timeLine(), kText);
  auto rows = tree();
  size_t objects = std::count_if(rows.begin(), rows.end(), [](const TreeRow& r) { return r.object; });
  line(x, y + 2 * kRow, std::to_string(objects) + " objects shown; grey: hidden; click the mark to fold", kHidden);
  float top = treeTop(t);
  int fit = window(t, top, rows.size(), treeScroll_);
  for (int i = 0; i < fit && treeScroll_ + i < static_cast<int>(rows.size()); ++i) {
    const TreeRow& r = rows[static_cast<size_t>(treeScroll_ + i)];
    float ry = top + i * kRow;
    if (!r.object) {
      line(x, ry, r.text, kHeading);
      continue;
    }
    if (r.object.get() == selected()) {
      SDL_FRect band{t.x + 1, ry, t.w - 2, kRow};
      setColour(renderer, kPicked);
      SDL_RenderFillRectF(renderer, &band);
    }
    float nameX = x + r.depth * kIndent;
    const eng::Color& c = r.active ? kText : kHidden;
    if (r.hasChildren) line(nameX - kIndent + 2, ry, r.collapsed ? "\u25B8" : "\u25BE", c);
    line(nameX, ry, r.text + (r.offSelf ? "  (off)" : ""), c);
  }
  SDL_RenderSetClipRect(renderer, nullptr);

  Panel d = detailPanel(view);
  panel(d);
  auto detail = details();
  x = d.x + kPad;
  y = d.y + kPad;
  if (detail.empty()) line(x, y, "Click an object in the tree or the world.", kHidden);
  fit = window(d, y, detail.size(), detailScroll_);
  for (int i = 0; i < fit && detailScroll_ + i < static_cast<int>(detail.size()); ++i) {
    const DetailRow& r = detail[static_cast<size_t>(detailScroll_ + i)];
    line(x, y + i * kRow, r.text, r.dim ? kHidden : r.heading ? kHeading : kText);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace app
