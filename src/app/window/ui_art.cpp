// The UI's pictures: framed art cut in nine so that corners keep their shape, backgrounds that cover
// their rect, round thumb buttons, and the look of a selectable in each of its states.
#include <algorithm>
#include <cmath>

#include "app/window/parts.h"

namespace app {

namespace {

constexpr int kDiscSize = 128;  // the thumb button's picture, drawn once and scaled

}  // namespace

const char* stateName(UiState s) {
  switch (s) {
    case UiState::Pressed: return "pressed";
    case UiState::Hover: return "hover";
    case UiState::Disabled: return "disabled";
    case UiState::Normal: break;
  }
  return "";
}

const SpriteArt* Painter::artFor(const std::string& sprite, UiState state) const {
  if (sprite.empty()) return nullptr;
  if (state != UiState::Normal)
    if (const SpriteArt* a = catalogue_.sprite(sprite + "." + stateName(state))) return a;
  return catalogue_.sprite(sprite);
}

// A disc lit from above with a darker rim, white so that the image's colour tints it.
SDL_Texture* Painter::discTexture() {
  if (disc_) return disc_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kDiscSize, kDiscSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const float c = kDiscSize / 2.0f, outer = c - 1, rim = outer * 0.86f;
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::sqrt(dx * dx + dy * dy);
      float alpha = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);  // a smooth edge
      float light = d > rim ? 0.55f + 0.25f * (-dy / outer)     // the rim: a metal ring
                            : 0.78f + 0.22f * (-dy / rim);      // the face: lighter at the top
      Uint8 v = byte(light);
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, v, v, v, byte(alpha));
    }
  disc_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (disc_) SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
  return disc_;
}

// A drawing of our own, each part a fan of triangles; `turn` narrows it about its middle (the cosine
// of the element's turn about the vertical, negative from behind: the picture mirrored).
void Painter::drawParts(const SpriteArt& art, const SDL_FRect& r, const eng::Color& tint, float turn) {
  std::vector<SDL_Vertex> v;
  for (const VectorPart& part : art.parts) {
    eng::Color c = part.tinted ? eng::Color{tint.r * part.colour.r, tint.g * part.colour.g, tint.b * part.colour.b, tint.a * part.colour.a}
                               : eng::Color{part.colour.r, part.colour.g, part.colour.b, part.colour.a * tint.a};
    SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    auto at = [&](size_t i) {
      float x = 0.5f + (part.points[i] - 0.5f) * turn;
      return SDL_FPoint{r.x + x * r.w, r.y + part.points[i + 1] * r.h};
    };
    for (size_t i = 2; i + 3 < part.points.size(); i += 2) {
      v.push_back({at(0), col, {0, 0}});
      v.push_back({at(i), col, {0, 0}});
      v.push_back({at(i + 2), col, {0, 0}});
    }
  }
  if (!v.empty()) SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

bool Painter::drawArt(const SpriteArt& art, const SDL_FRect& r, const eng::Color& tint, float amount, float turn) {
  if (!art.parts.empty()) {
    drawParts(art, r, tint, turn);
    return true;
  }
  SDL_Texture* t = nullptr;
  SDL_Rect src{art.x, art.y, art.w, art.h};
  if (art.shape == "disc") {
    t = discTexture();
    src = {0, 0, kDiscSize, kDiscSize};
  } else if (!art.image.empty()) {
    t = world_.sprites().texture(art.image);
    if (t && src.w == 0) SDL_QueryTexture(t, nullptr, nullptr, &src.w, &src.h);
  }
  if (!t || src.w <= 0 || src.h <= 0) return false;
  eng::Color c{tint.r * art.colour.r, tint.g * art.colour.g, tint.b * art.colour.b, tint.a * art.colour.a};
  SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t, byte(c.a));
  if (art.shape == "disc") {
    // Round whatever the rect: the largest circle that fits, centred.
    float side = std::min(r.w, r.h);
    SDL_FRect dst{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
    world_.sprites().copy(t, src, dst);
  } else if (art.sliced()) {
    drawSliced(t, src, art, {r.x, r.y, r.w * amount, r.h});
  } else if (art.cover && r.w > 0 && r.h > 0) {
    // Keep the picture's shape: cut what sticks out of the rect, evenly on both sides.
    float want = r.w / r.h, have = static_cast<float>(src.w) / static_cast<float>(src.h);
    SDL_Rect cut = src;
    if (have > want) cut.w = std::max(1, static_cast<int>(src.h * want)), cut.x += (src.w - cut.w) / 2;
    else cut.h = std::max(1, static_cast<int>(src.w / want)), cut.y += (src.h - cut.h) / 2;
    world_.sprites().copy(t, cut, r);
  } else {
    src.w = std::max(1, static_cast<int>(src.w * amount));
    SDL_FRect dst{r.x, r.y, r.w * amount, r.h};
    world_.sprites().copy(t, src, dst);
  }
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  return true;
}

// Nine pieces: the corners at their own shape (scaled with the view), the edges stretched along,
// the middle stretched both ways. A rect smaller than its borders shrinks them evenly.
void Painter::drawSliced(SDL_Texture* t, const SDL_Rect& src, const SpriteArt& art, const SDL_FRect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  float k = art.sliceScale * view_.scale;
  float l = art.sliceLeft * k, rt = art.sliceRight * k, tp = art.sliceTop * k, b = art.sliceBottom * k;
  float fitX = l + rt > r.w ? r.w / (l + rt) : 1, fitY = tp + b > r.h ? r.h / (tp + b) : 1;
  l *= fitX, rt *= fitX, tp *= fitY, b *= fitY;
  const int sx[4] = {src.x, src.x + art.sliceLeft, src.x + src.w - art.sliceRight, src.x + src.w};
  const int sy[4] = {src.y, src.y + art.sliceTop, src.y + src.h - art.sliceBottom, src.y + src.h};
  const float dx[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
  const float dy[4] = {r.y, r.y + tp, r.y + r.h - b, r.y + r.h};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) world_.sprites().copy(t, s, d);
    }
}

}  // namespace app
