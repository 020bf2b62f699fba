// The art package's sheets as textures and its definitions parsed once; a missing or damaged file
// is said once in the log and then drawn as nothing.
#include <SDL_image.h>

#include <algorithm>
#include <system_error>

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
    : renderer_(renderer), log_(log), dir_(folder(std::move(artDir))) {}

Sprites::~Sprites() {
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
  if (flip) SDL_RenderCopyExF(renderer_, sheet, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
  else SDL_RenderCopyF(renderer_, sheet, &src, &dst);
}

}  // namespace app
