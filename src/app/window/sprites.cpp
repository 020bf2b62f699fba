// The art package's sheets as textures and its definitions parsed once; a missing or damaged file
// is said once in the log and then drawn as nothing.
#include <SDL_image.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "app/window/world.h"

namespace app {

namespace {
std::string folder(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}
}  // namespace

Decoding decodeAhead(const std::string& artDir, const std::vector<std::string>& relativePaths) {
  Decoding out;
#ifndef __EMSCRIPTEN__  // a browser page's build has no threads: its pictures are read when drawn
  // The loader's first use sets it up, which two threads must not do at once.
  IMG_Init(IMG_INIT_PNG);
  std::string dir = folder(artDir);
  for (const auto& path : relativePaths) {
    if (out.count(path)) continue;
    try {
      out[path] = std::async(std::launch::async, [file = dir + path] { return IMG_Load(file.c_str()); });
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest are read when first drawn
    }
  }
#else
  (void)artDir;
  (void)relativePaths;
#endif
  return out;
}

Sprites::Sprites(SDL_Renderer* renderer, eng::Log& log, std::string artDir)
    : renderer_(renderer), log_(log), dir_(folder(std::move(artDir))) {
  SDL_RendererInfo info{};
  prescale_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
              SDL_RenderTargetSupported(renderer);
}

Sprites::~Sprites() {
  for (auto& [key, s] : scaled_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  for (auto& [path, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [path, pending] : decoding_)
    if (SDL_Surface* s = pending.get()) SDL_FreeSurface(s);
}

void Sprites::adopt(Decoding decoding) {
  for (auto& [path, pending] : decoding)
    if (!textures_.count(path) && !decoding_.count(path)) decoding_.emplace(path, std::move(pending));
    else if (SDL_Surface* s = pending.get()) SDL_FreeSurface(s);
}

void Sprites::dropUnclaimed() {
  for (auto& [path, pending] : decoding_)
    if (SDL_Surface* s = pending.get()) SDL_FreeSurface(s);
  decoding_.clear();
}

SDL_Texture* Sprites::texture(const std::string& relativePath) {
  auto it = textures_.find(relativePath);
  if (it != textures_.end()) return it->second;
  SDL_Texture* t = nullptr;
  if (auto ahead = decoding_.find(relativePath); ahead != decoding_.end()) {
    SDL_Surface* surface = ahead->second.get();
    decoding_.erase(ahead);
    if (surface) t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (surface) SDL_FreeSurface(surface);
  }
  // Read here what was not read ahead, or failed there (so that the fault is said as it is).
  if (!t) t = IMG_LoadTexture(renderer_, (dir_ + relativePath).c_str());
  if (!t) log_.warning("art not found: " + dir_ + relativePath + " (" + IMG_GetError() + "; package flare-game)");
  else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  textures_[relativePath] = t;
  return t;
}

const AnimationSet* Sprites::animations(const std::string& defsFile) {
  auto it = animations_.find(defsFile);
  if (it != animations_.end()) return it->second.get();
  std::unique_ptr<AnimationSet> set;
  try {
    set = std::make_unique<AnimationSet>(parseAnimationSet(readDefsFile(dir_ + defsFile), defsFile));
  } catch (const DefsError& e) {
    log_.warning(std::string("animation art unusable: ") + e.what());
  }
  return (animations_[defsFile] = std::move(set)).get();
}

const Tileset* Sprites::tileset(const std::string& defsFile) {
  auto it = tilesets_.find(defsFile);
  if (it != tilesets_.end()) return it->second.get();
  std::unique_ptr<Tileset> set;
  try {
    set = std::make_unique<Tileset>(parseTileset(readDefsFile(dir_ + defsFile), defsFile));
  } catch (const DefsError& e) {
    log_.warning(std::string("tileset unusable: ") + e.what());
  }
  return (tilesets_[defsFile] = std::move(set)).get();
}

void Sprites::draw(SDL_Texture* sheet, const SheetCell& cell, float x, float y, float zoom, Uint8 alpha, bool flip,
                   float cutBelow) {
  if (!sheet) return;
  SDL_Rect src{cell.x, cell.y, cell.w, cell.h};
  if (cutBelow >= 0) src.h = std::clamp(static_cast<int>(cell.offsetY - cutBelow), 0, cell.h);
  if (src.h <= 0) return;
  float left = flip ? cell.w - cell.offsetX : cell.offsetX;
  SDL_FRect dst{x - left * zoom, y - cell.offsetY * zoom, cell.w * zoom, src.h * zoom};
  SDL_SetTextureAlphaMod(sheet, alpha);
  copy(sheet, src, dst, flip);
}

void Sprites::copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, bool flip) {
  // The software renderer draws at whole pixels, this size.
  int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (prescale_ && w > 0 && h > 0 && (w != src.w || h != src.h || flip)) {
    if (const Scaled* s = scaled(t, src, w, h, flip); s && s->texture) {
      Uint8 r = 255, g = 255, b = 255, a = 255;
      SDL_GetTextureColorMod(t, &r, &g, &b);
      SDL_GetTextureAlphaMod(t, &a);
      SDL_SetTextureColorMod(s->texture, r, g, b);
      SDL_SetTextureAlphaMod(s->texture, a);
      SDL_SetTextureBlendMode(s->texture, s->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopyF(renderer_, s->texture, nullptr, &dst);
      return;
    }
  }
  if (flip) SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
  else SDL_RenderCopyF(renderer_, t, &src, &dst);
}

const Sprites::Scaled* Sprites::scaled(SDL_Texture* t, const SDL_Rect& src, int w, int h, bool flip) {
  // Enough for the pieces a busy screen draws; past it (a picture resized every frame) the rest
  // are drawn scaled as they come.
  constexpr size_t kBudgetBytes = 24u << 20;
  ScaledKey key{t, src.x, src.y, src.w, src.h, w, h, flip};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (scaledBytes_ + bytes > kBudgetBytes) return nullptr;
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  // The piece's pixels as they are, alpha too, onto a clear picture of the drawn size.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(t, &mode);
  Uint8 r = 255, g = 255, b = 255, a = 255, dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetTextureColorMod(t, &r, &g, &b);
  SDL_GetTextureAlphaMod(t, &a);
  SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  bool clipped = SDL_RenderIsClipEnabled(renderer_);
  bool ok = out && SDL_SetRenderTarget(renderer_, out) == 0, opaque = false;
  if (ok) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_Rect whole{0, 0, w, h};
    ok = SDL_RenderCopyEx(renderer_, t, &src, &whole, 0, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
    // A piece with no see-through pixel (a background picture) can go over the window unblended.
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    opaque = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0 &&
             std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 0xff; });
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
  }
  if (out) SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  if (ok) ok = SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND) == 0;
  if (!ok && out) {
    SDL_DestroyTexture(out);
    out = nullptr;
  }
  // A failure is kept too, so that it is not tried again every frame.
  if (out) scaledBytes_ += bytes;
  return &(scaled_[key] = {out, frame_, out ? bytes : 0, opaque});
}

void Sprites::endFrame() {
  ++frame_;
  constexpr long long kKeptFrames = 90;  // an animation's frames come round again within this
  std::erase_if(scaled_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= kKeptFrames) return false;
    if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
    scaledBytes_ -= kv.second.bytes;
    return true;
  });
}

}  // namespace app
