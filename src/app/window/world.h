// The world of the window: the art package's pictures and the isometric view of the scene's objects.
#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/catalogue.h"
#include "app/window/defs.h"
#include "engine/engine.h"

namespace app {

struct View;

// Pictures of the art package: sheets as textures, definitions parsed once; each fault logged once.
class Sprites {
 public:
  Sprites(SDL_Renderer* renderer, eng::Log& log, std::string artDir);
  ~Sprites();
  Sprites(const Sprites&) = delete;
  Sprites& operator=(const Sprites&) = delete;

  SDL_Texture* texture(const std::string& relativePath);
  const AnimationSet* animations(const std::string& defsFile);
  const Tileset* tileset(const std::string& defsFile);
  // Draws a cell so that its offset point lands on (x, y), `zoom` times its size.
  void draw(SDL_Texture* sheet, const SheetCell& cell, float x, float y, float zoom, Uint8 alpha = 255);

 private:
  SDL_Renderer* renderer_;
  eng::Log& log_;
  std::string dir_;
  std::map<std::string, SDL_Texture*> textures_;  // null: could not be loaded
  std::map<std::string, std::unique_ptr<AnimationSet>> animations_;
  std::map<std::string, std::unique_ptr<Tileset>> tilesets_;
};

// What the window draws for one object this frame.
struct Look {
  const ModelArt* art = nullptr;
  std::string state = "idle";  // idle, run, attack, shoot, hit, die
  std::vector<std::string> held;  // items in hand, keys of the model's `held`
  float health = -1;           // 0 to 1; below zero: no bar
};

// The isometric world: ground tiles, then the objects sorted by depth, then their health bars.
class WorldPainter {
 public:
  WorldPainter(SDL_Renderer* renderer, eng::Log& log, const Catalogue& catalogue);
  void draw(eng::Engine& engine, const View& view);
  Sprites& sprites() { return sprites_; }
  // Where a world point shows in window pixels, with the camera where the last draw left it.
  SDL_FPoint toScreen(const eng::Vec3& p) const;
  float pixelsPerMetre() const;
  // The objects the last draw showed, in drawing order (the last on top); the inspector picks from them.
  const std::vector<eng::Ref<const eng::GameObject>>& shown() const { return shown_; }

 private:
  struct Motion {
    eng::Vec3 last;
    std::string state = "idle";
    double since = 0;  // game time the state began
    int direction = 6;
    long long seen = 0;
  };
  struct Drawable {
    float depth;
    int layer;  // flat things under standing ones
    const eng::GameObject* object;
    Look look;
  };

  void followCamera(eng::Engine& engine);
  void drawGround();
  bool lookOf(const eng::GameObject& o, Look& out);
  void drawObject(const Drawable& d, eng::Engine& engine);
  void drawCharacter(const ModelArt& art, const Look& look, Motion& m, SDL_FPoint at, double now);
  void drawShape(const ModelArt& art, const eng::GameObject& o, SDL_FPoint at, double now);
  void drawHealthBar(SDL_FPoint at, float health);
  Motion& motion(const eng::GameObject& o, eng::Engine& engine, const Look& look);
  int directionOf(const eng::Vec3& facing) const;
  // Filled polygon (a fan around its first point).
  void polygon(const std::vector<SDL_FPoint>& pts, const eng::Color& c);
  void isoEllipse(SDL_FPoint centre, float radiusMetres, const eng::Color& c);
  void isoQuad(SDL_FPoint centre, float halfX, float halfZ, const eng::Color& c);

  SDL_Renderer* renderer_;
  eng::Log& log_;
  const Catalogue& catalogue_;
  Sprites sprites_;
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  eng::Vec3 camera_;
  bool cameraSet_ = false;
  double lastTime_ = 0;
  long long frame_ = 0;
  std::unordered_map<const eng::GameObject*, Motion> motions_;
  std::vector<eng::Ref<const eng::GameObject>> shown_;
  std::set<std::string> unknownModels_;  // said once each
};

}  // namespace app
