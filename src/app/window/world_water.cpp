// Water on the ground from the place's tileset: water tiles where a pool lies, and on the land beside
// it the lips of its banks, whose rock drops to the water below them as the view looks on.
#include "app/window/world.h"

namespace app {

bool WorldPainter::wet(int u, int v) const {
  float x = (static_cast<float>(u) + 0.5f) * catalogue_.tileMetres, z = (static_cast<float>(v) + 0.5f) * catalogue_.tileMetres;
  for (const Pool& p : pools_)
    if (x >= p.x0 && x < p.x1 && z >= p.z0 && z < p.z1) return true;
  return false;
}

bool WorldPainter::drawWater(const Tileset& set, SDL_Texture* sheet, int u0, int v0, int span, bool lips) {
  const Theme& ground = place();
  if (ground.water.empty()) return false;
  if (pools_.empty()) return true;
  float hw = 32 * catalogue_.zoom * scale_, hh = 16 * catalogue_.zoom * scale_;
  float zoom = catalogue_.zoom * scale_ * 1.02f;
  auto draw = [&](int id, int u, int v) {
    auto it = set.tiles.find(id);
    if (it == set.tiles.end()) return;
    eng::Vec3 centre{(static_cast<float>(u) + 0.5f) * catalogue_.tileMetres, camera_.y,
                     (static_cast<float>(v) + 0.5f) * catalogue_.tileMetres};
    SDL_FPoint p = toScreen(centre);
    if (p.x < -hw * 2 || p.x > width_ + hw * 2 || p.y < -hh * 2 || p.y > height_ + hh * 4) return;
    sprites_.draw(sheet, it->second, p.x, p.y, zoom);
  };
  // Rows from the top of the screen down, so that each lip's rock lies over the one below.
  for (int s = -2 * span; s <= 2 * span; ++s)
    for (int t = -2 * span; t <= 2 * span; ++t) {
      if ((s + t) % 2 != 0) continue;
      int u = u0 + (s + t) / 2, v = v0 + (t - s) / 2;
      bool here = wet(u, v);
      if (!lips) {
        unsigned h = static_cast<unsigned>(u) * 73856093u ^ static_cast<unsigned>(v) * 19349663u;
        if (here) draw(ground.water[h % ground.water.size()], u, v);
        continue;
      }
      if (here || ground.banks.size() != 4) continue;
      // Down-right of a cell is u + 1, down-left v - 1, straight down both.
      bool right = wet(u + 1, v), left = wet(u, v - 1);
      if (right && left) draw(ground.banks[2], u, v);
      else if (right) draw(ground.banks[0], u, v);
      else if (left) draw(ground.banks[1], u, v);
      else if (wet(u + 1, v - 1)) draw(ground.banks[3], u, v);
    }
  return true;
}

}  // namespace app
