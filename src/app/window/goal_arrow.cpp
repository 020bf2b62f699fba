// Arrows toward marked goals that the view does not show.
#include "app/window/goal_arrow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/renderer.h"

namespace app {

namespace {
constexpr float kMargin = 40;  // pixels from the edge to the arrow's tip
constexpr float kSize = 22;
constexpr SDL_Color kFill{255, 200, 40, 235};
constexpr SDL_Color kRim{40, 25, 0, 235};

void triangle(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color col) {
  SDL_Vertex v[3] = {{a, col, {0, 0}}, {b, col, {0, 0}}, {c, col, {0, 0}}};
  SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
}

// A head and a shaft behind it, dark rim under a gold fill, pointing along (dx, dy).
void arrow(SDL_Renderer* r, SDL_FPoint tip, float dx, float dy, float size) {
  float px = -dy, py = dx;  // across the arrow
  auto at = [&](float along, float across) {
    return SDL_FPoint{tip.x + dx * along * size + px * across * size, tip.y + dy * along * size + py * across * size};
  };
  auto quad = [&](float a0, float a1, float w, SDL_Color c) {
    triangle(r, at(a0, -w), at(a0, w), at(a1, w), c);
    triangle(r, at(a0, -w), at(a1, w), at(a1, -w), c);
  };
  triangle(r, at(0, 0), at(-1.3f, 0.7f), at(-1.3f, -0.7f), kRim);
  quad(-1.2f, -2.4f, 0.3f, kRim);
  triangle(r, at(-0.15f, 0), at(-1.2f, 0.56f), at(-1.2f, -0.56f), kFill);
  quad(-1.15f, -2.3f, 0.18f, kFill);
}
}  // namespace

void drawGoalArrows(SDL_Renderer* renderer, const eng::Engine& engine, const WorldPainter& world, int width, int height) {
  std::vector<const eng::GameObject*> goals;
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* r = o.getComponent<eng::Renderer>(); r && r->pointedAt && r->isActiveAndEnabled()) goals.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  for (eng::Scene* s : engine.scenes())
    for (auto& root : s->roots()) walk(*root);
  float cx = width / 2.0f, cy = height / 2.0f;
  float size = kSize * std::max(0.6f, std::min(width / 1280.0f, height / 720.0f));
  for (const eng::GameObject* g : goals) {
    SDL_FPoint p = world.toScreen(g->worldPosition());
    if (p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) continue;  // it shows; no arrow
    float dx = p.x - cx, dy = p.y - cy, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1) continue;
    dx /= len;
    dy /= len;
    // Where the line from the centre meets the frame inset by the margin.
    float hx = cx - kMargin, hy = cy - kMargin;
    float t = std::min(std::fabs(dx) > 1e-4f ? hx / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-4f ? hy / std::fabs(dy) : 1e9f);
    arrow(renderer, {cx + dx * t, cy + dy * t}, dx, dy, size);
  }
}

}  // namespace app
