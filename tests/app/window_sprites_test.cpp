// Pictures drawn scaled, mirrored and faded on a software renderer come from a scaled copy kept
// between frames; what they show must be what the renderer draws from the picture itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/window/world.h"
#include "engine/log.h"

namespace {

struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* picture = nullptr;
  Canvas() {
    // A picture with every kind of pixel a sheet has: clear, half covered and solid, in colours
    // that change along both axes (so that a mirrored or shifted copy shows).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        Uint8 a = x < 5 ? 0 : y < 8 ? 128 : 255;
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
            SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 9), static_cast<Uint8>(255 - x * 3), a);
      }
    picture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  ~Canvas() {
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void clear() {
    SDL_SetRenderDrawColor(renderer, 40, 90, 60, 255);  // blending shows against it
    SDL_RenderClear(renderer);
  }
  Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
};

// Pixels whose channels differ by more than a rounding step.
int differing(const Canvas& a, const Canvas& b) {
  int n = 0;
  for (int y = 0; y < a.surface->h; ++y)
    for (int x = 0; x < a.surface->w; ++x) {
      Uint8 p[4], q[4];
      SDL_GetRGBA(a.at(x, y), a.surface->format, &p[0], &p[1], &p[2], &p[3]);
      SDL_GetRGBA(b.at(x, y), b.surface->format, &q[0], &q[1], &q[2], &q[3]);
      for (int c = 0; c < 4; ++c)
        if (std::abs(p[c] - q[c]) > 2) {
          ++n;
          break;
        }
    }
  return n;
}

TEST(WindowSprites, AScaledMirroredOrFadedPictureShowsAsTheRendererDrawsIt) {
  struct Case {
    const char* name;
    SDL_Rect src;
    SDL_FRect dst;
    bool flip;
    SDL_Color mod;  // colour and alpha set on the picture
  };
  const Case cases[] = {
      {"enlarged", {0, 0, 37, 29}, {10.4f, 7.7f, 55.5f, 43.5f}, false, {255, 255, 255, 255}},
      {"mirrored at its size", {0, 0, 37, 29}, {100, 20, 37, 29}, true, {255, 255, 255, 255}},
      {"a piece enlarged, mirrored and faded", {4, 3, 30, 20}, {40, 60, 90, 60}, true, {255, 255, 255, 80}},
      {"shrunk and tinted", {0, 0, 37, 29}, {200, 100, 28, 22}, false, {200, 120, 60, 255}},
      {"past the window's edge", {0, 0, 37, 29}, {-20, 220, 74, 58}, false, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas direct, kept;
    eng::Log log;
    app::Sprites sprites(kept.renderer, log, "");
    // Drawn twice, the second time from the kept copy, and a third time faded anew: the copy
    // takes the picture's colour and alpha as they are at each draw.
    for (Uint8 alpha : {c.mod.a, c.mod.a, static_cast<Uint8>(c.mod.a / 2)}) {
      for (Canvas* canvas : {&direct, &kept}) {
        canvas->clear();
        SDL_SetTextureColorMod(canvas->picture, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(canvas->picture, alpha);
      }
      SDL_RenderCopyExF(direct.renderer, direct.picture, &c.src, &c.dst, 0, nullptr,
                        c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      sprites.copy(kept.picture, c.src, c.dst, c.flip);
      sprites.endFrame();
      SDL_RenderFlush(direct.renderer);
      SDL_RenderFlush(kept.renderer);
      int drawn = static_cast<int>(c.dst.w * c.dst.h);
      EXPECT_LE(differing(direct, kept), drawn / 50) << "alpha " << int(alpha);
    }
  }
}

}  // namespace
