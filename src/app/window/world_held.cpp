// What a fighter holds, drawn so that it reads at the view's size: the package's weapons are lines
// a pixel or two wide, dark grey on dark grass, so each is drawn over a pale rim of its own shape,
// and a blow leaves a pale arc where the weapon swept.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "app/window/world.h"

namespace app {

namespace {
constexpr float kRimPixels = 1.25f;     // the rim's width, in window pixels at scale 1
constexpr double kSweepSeconds = 0.3;   // a blow's arc sweeps this long from its start
constexpr float kSweepDegrees = 130;    // across the way the fighter faces
constexpr float kReachMetres = 0.95f;   // the arc's outer radius, from the fighter's chest
constexpr float kChestMetres = 0.8f;    // above his feet
// A sheet's pixels this opaque are the thing itself; its shadow is black and at most this opaque.
constexpr Uint8 kSolidAlpha = 140;
constexpr Uint8 kShadowAlpha = 192;
}  // namespace

SDL_Texture* Sprites::silhouette(const std::string& relativePath) {
  // Kept beside the sheets, under a name no sheet has, so that it goes with them.
  std::string key = relativePath + "#silhouette";
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Texture* t = nullptr;
  if (SDL_Surface* read = IMG_Load((dir_ + relativePath).c_str())) {
    if (SDL_Surface* s = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0)) {
      // White where the sheet is solid, a colour mod then tints it; the faint shadow the package
      // draws under a weapon is left out, else it would show as a second pale blade on the ground.
      if (SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h; ++y) {
          auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
          for (int x = 0; x < s->w; ++x) {
            Uint8* px = row + x * 4;
            bool shadow = px[0] + px[1] + px[2] < 6 && px[3] < kShadowAlpha;
            px[3] = px[3] >= kSolidAlpha && !shadow ? 255 : 0;
            px[0] = px[1] = px[2] = 255;
          }
        }
        SDL_UnlockSurface(s);
        t = SDL_CreateTextureFromSurface(renderer_, s);
      }
      SDL_FreeSurface(s);
    }
    SDL_FreeSurface(read);
  }
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  else log_.warning("no rim for " + dir_ + relativePath + " (" + SDL_GetError() + ")");
  textures_[key] = t;
  return t;
}

void Sprites::drawRimmed(const std::string& sheetPath, const SheetCell& cell, float x, float y, float zoom, Uint8 alpha,
                         bool flip, float cutBelow, float rim) {
  SDL_Texture* sheet = texture(sheetPath);
  if (!sheet) return;
  if (SDL_Texture* pale = rim > 0 ? silhouette(sheetPath) : nullptr) {
    SDL_SetTextureColorMod(pale, 250, 240, 205);
    for (auto [dx, dy] : {std::pair{-rim, 0.0f}, {rim, 0.0f}, {0.0f, -rim}, {0.0f, rim}})
      draw(pale, cell, x + dx, y + dy, zoom, static_cast<Uint8>(alpha * 0.85f), flip, cutBelow);
  }
  draw(sheet, cell, x, y, zoom, alpha, flip, cutBelow);
}

float WorldPainter::rimPixels() const { return kRimPixels * std::max(1.0f, scale_); }

void WorldPainter::drawSweep(const Motion& m, SDL_FPoint at, float drop, double now) {
  double t = now - m.since;
  if (m.state != "attack" || t < 0 || t > kSweepSeconds * 1.6) return;
  float k = pixelsPerMetre();
  SDL_FPoint chest{at.x, at.y + drop - kChestMetres * k};
  // The package's facings count clockwise on the screen from its left (0); the ground is seen
  // at a slant, so the arc lies flattened as a ring on the ground would.
  float facing = 3.14159265f + static_cast<float>(m.direction) * 3.14159265f / 4;
  float half = kSweepDegrees / 2 * 3.14159265f / 180;
  // The leading edge runs across in the sweep's time; the trail behind it fades after it.
  float lead = static_cast<float>(std::min(1.0, t / kSweepSeconds));
  float fade = static_cast<float>(std::clamp(1.6 - t / kSweepSeconds, 0.0, 1.0));
  // From the weapon's side over the head to the other: mirrored as the fighter faces left or right.
  float side = m.direction >= 3 && m.direction <= 5 ? -1.0f : 1.0f;
  float from = facing - side * half, span = side * 2 * half * lead;
  const int steps = 12;
  float outer = kReachMetres * k, inner = outer * 0.66f;
  auto point = [&](float a, float r) { return SDL_FPoint{chest.x + std::cos(a) * r, chest.y + std::sin(a) * r * 0.55f}; };
  for (int i = 0; i < steps; ++i) {
    float a0 = from + span * i / steps, a1 = from + span * (i + 1) / steps;
    // Thin and faint at the trail's end, full at the weapon's edge.
    float w = static_cast<float>(i + 1) / steps;
    float in0 = outer - (outer - inner) * w, in1 = outer - (outer - inner) * std::min(1.0f, w + 1.0f / steps);
    polygon({point(a0, outer), point(a1, outer), point(a1, in1), point(a0, in0)}, {1, 0.97f, 0.85f, 0.9f * w * fade});
  }
}

}  // namespace app
