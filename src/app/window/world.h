// The world of the window: the art package's pictures and the isometric view of the scene's objects.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/window/catalogue.h"
#include "app/window/defs.h"
#include "engine/engine.h"

namespace app {

struct View;

// A colour channel of 0..1 as SDL's byte.
inline Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// The soft shadow at the foot of what stands in the world.
inline const eng::Color kShadow{0, 0, 0, 0.3f};

// Pictures being read from the art folder on threads of their own, by path relative to the folder.
using Decoding = std::map<std::string, std::future<SDL_Surface*>>;
// Starts reading each picture on a thread of its own (the window's start would else wait for them
// one after the other, and for the renderer before them).
Decoding decodeAhead(const std::string& artDir, const std::vector<std::string>& relativePaths);

// Pictures of the art package: sheets as textures, definitions parsed once; each fault logged once.
class Sprites {
 public:
  Sprites(SDL_Renderer* renderer, eng::Log& log, std::string artDir);
  ~Sprites();
  Sprites(const Sprites&) = delete;
  Sprites& operator=(const Sprites&) = delete;

  SDL_Texture* texture(const std::string& relativePath);
  // Pictures read ahead, each taken as a texture when first asked for.
  void adopt(Decoding decoding);
  // Lets go of what was read ahead and not drawn by now (a level starting in a place of its own
  // never draws the menus' ground).
  void dropUnclaimed();
  const AnimationSet* animations(const std::string& defsFile);
  const Tileset* tileset(const std::string& defsFile);
  // Draws a cell so that its offset point lands on (x, y), `zoom` times its size; mirrored left to
  // right when `flip`; nothing of it below `cutBelow` sheet pixels above the offset point, if set.
  void draw(SDL_Texture* sheet, const SheetCell& cell, float x, float y, float zoom, Uint8 alpha = 255,
            bool flip = false, float cutBelow = -1);
  // The same over a pale rim `rim` window pixels wide of the cell's own shape (none at 0), so that a
  // thin dark picture (a weapon in hand) shows against any ground.
  void drawRimmed(const std::string& sheetPath, const SheetCell& cell, float x, float y, float zoom, Uint8 alpha,
                  bool flip, float cutBelow, float rim);
  // Copies `src` of a picture into `dst` with the picture's colour and alpha as set, mirrored left to
  // right when `flip`. The picture must live as long as this (one of its textures, or the painter's).
  void copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, bool flip = false);
  // Lets go of the scaled copies that the last second or two did not draw.
  void endFrame();

 private:
  // A piece of a picture scaled (and mirrored) once for a software renderer, whose scaled and
  // mirrored blits cost several times a plain one; by picture, piece, drawn size and mirroring.
  using ScaledKey = std::tuple<SDL_Texture*, int, int, int, int, int, int, bool>;
  struct Scaled {
    SDL_Texture* texture = nullptr;  // null: the renderer could not make it; drawn as before
    long long lastUsed = 0;
    size_t bytes = 0;
    bool opaque = false;  // no pixel of it lets through what lies under it
  };
  // Null past the budget.
  const Scaled* scaled(SDL_Texture* t, const SDL_Rect& src, int w, int h, bool flip);

  SDL_Renderer* renderer_;
  eng::Log& log_;
  std::string dir_;
  // A sheet in white where it has anything, read once.
  SDL_Texture* silhouette(const std::string& relativePath);

  bool prescale_ = false;
  long long frame_ = 0;
  std::map<ScaledKey, Scaled> scaled_;
  size_t scaledBytes_ = 0;
  std::map<std::string, SDL_Texture*> textures_;  // null: could not be loaded
  Decoding decoding_;
  std::map<std::string, std::unique_ptr<AnimationSet>> animations_;
  std::map<std::string, std::unique_ptr<Tileset>> tilesets_;
};

// What the window draws for one object this frame.
struct Look {
  const ModelArt* art = nullptr;
  const ModelArt* own = nullptr;  // the model named, whose sounds play; `art` may be a state's look
  std::string state = "idle";  // idle, run, attack, shoot, hit, die
  std::vector<std::string> held;  // items in hand, keys of the model's `held`
  float health = -1;           // 0 to 1; below zero: no bar
  float alpha = 1;             // its renderer's opacity and its material's, so that a body can fade
  bool goal = false;           // where the player should go now: marked over it
};

// The isometric world: ground tiles, then the objects sorted by depth, then their health bars.
class WorldPainter {
 public:
  // The world yaw drawn straight up the screen (toScreen: north-west), in the game's yaw degrees.
  static constexpr float kUpYaw = -45;
  // The window's colour under the ground (and where a place has none).
  static constexpr eng::Color kBackdrop{0.13f, 0.16f, 0.14f, 1};
  WorldPainter(SDL_Renderer* renderer, eng::Log& log, const Catalogue& catalogue);
  void draw(eng::Engine& engine, const View& view);
  Sprites& sprites() { return sprites_; }
  // Where a world point shows in window pixels, with the camera where the last draw left it.
  SDL_FPoint toScreen(const eng::Vec3& p) const;
  float pixelsPerMetre() const;
  // The objects the last draw showed, in drawing order (the last on top); the inspector picks from them.
  const std::vector<eng::Ref<const eng::GameObject>>& shown() const { return shown_; }
  // The place the last draw showed (its ground, music and ambient sound).
  const Theme& place() const { return theme_ ? *theme_ : catalogue_.ground; }
  // Sound files the last draw's objects made (steps, hits, a door), near enough to be heard.
  const std::vector<std::string>& heard() const { return heard_; }
  // Whether the last draw showed the object the camera follows (a level in play, not a menu).
  bool following() const { return following_; }
  // Whether a fighter near the followed object struck or was struck in the last few seconds.
  bool fighting() const { return lastTime_ < fightUntil_; }

 private:
  struct Motion {
    eng::Vec3 last;
    std::string state = "idle";
    double since = 0;  // game time the state began
    int direction = 6;
    int lastSide = -1;  // the screen side it last faced (-1 left, 1 right), for views head-on
    long long seen = 0;
    double nextStep = 0;  // game time of the next step's sound
    bool saddled = false;  // sits on a horse: posed seated, or striking from the saddle since
    size_t steps = 0;
  };
  struct Drawable {
    float depth;   // of its ground point on screen
    float height;  // above the ground: what sits on another is drawn after it
    int layer;     // flat things under standing ones
    const eng::GameObject* object;
    Look look;
    Uint8 alpha = 255;
  };

  // Where water lies on the ground, in metres (x0, z0, x1, z1).
  struct Pool {
    float x0, z0, x1, z1;
    bool operator==(const Pool&) const = default;
  };
  // The ground's picture, drawn into a texture from where the camera stood; null until drawn.
  struct GroundCache {
    GroundCache() = default;
    GroundCache(const GroundCache&) = delete;
    GroundCache& operator=(const GroundCache&) = delete;
    ~GroundCache() {
      if (texture) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture = nullptr;
    const Theme* theme = nullptr;
    std::vector<Pool> pools;
    bool poolsTiled = false;
    eng::Vec3 camera;
    float scale = 0;
    int width = 0, height = 0, margin = 0;  // the window's size; the picture reaches `margin` past it
    bool unsupported = false;  // the renderer draws into no texture, or cannot lay one over as needed
  };

  void followCamera(eng::Engine& engine);
  void drawGround();
  bool drawGroundCache(const Tileset& set, SDL_Texture* sheet, const Theme& ground);
  void drawTiles(const Tileset& set, SDL_Texture* sheet, const Theme& ground);
  // The place's water tiles where a pool lies, or the lips of its banks on the land beside it;
  // false when the place's tileset has no water, so that pools are drawn as shapes.
  bool drawWater(const Tileset& set, SDL_Texture* sheet, int u0, int v0, int span, bool lips);
  bool wet(int u, int v) const;
  // The half sizes on the ground of an object's box (or sphere), else of its scale.
  static void groundHalves(const eng::GameObject& o, float& halfX, float& halfZ);
  bool lookOf(const eng::GameObject& o, Look& out);
  // Faints whatever is drawn over the followed object's figure, or over a living fighter's near
  // him, so that nothing hides them.
  void seeThrough(std::vector<Drawable>& items, const eng::GameObject* followed);
  bool boundsOf(const Drawable& d, SDL_FRect& out);
  void listen(const Drawable& d, Motion& m, double now);
  void drawObject(const Drawable& d, eng::Engine& engine);
  void drawCharacter(const ModelArt& art, const Look& look, Motion& m, SDL_FPoint at, double now);
  float rimPixels() const;  // around what a figure holds
  // The pale arc a blow leaves where the weapon swept, for a moment after it began.
  void drawSweep(const Motion& m, SDL_FPoint at, float drop, double now);
  void drawShape(const ModelArt& art, const eng::GameObject& o, const Motion* m, SDL_FPoint at, double now);
  void drawHorse(const eng::Color& c, const Motion* m, SDL_FPoint at, double now);
  void drawHealthBar(SDL_FPoint at, float health);
  float barTop(SDL_FPoint at) const;  // of the health bar over an object standing at `at`
  // A gold ring on the ground around the current goal and an arrow bobbing over it, so that a gate
  // between walls, or a chest among crates, reads as the way on.
  void drawGoalRing(const Drawable& d, SDL_FPoint at, double now);
  void drawGoalArrow(const Drawable& d, double now);
  // Under a model that says `mark`, the footprint of the trigger it is taken by (its object's or a
  // parent's), shaded and edged on the ground; nothing once that trigger is off.
  void drawReachMark(const Drawable& d);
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
  const Theme* theme_ = nullptr;
  Uint8 alpha_ = 255;  // of what is being drawn
  std::vector<std::string> heard_;
  double fightUntil_ = 0;
  bool following_ = false;
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  eng::Vec3 camera_;
  bool cameraSet_ = false;
  double lastTime_ = 0;
  long long frame_ = 0;
  std::unordered_map<const eng::GameObject*, Motion> motions_;
  std::vector<eng::Ref<const eng::GameObject>> shown_;
  std::vector<Pool> pools_;  // this frame's
  bool poolsTiled_ = false;  // the last ground drew them from the tileset
  std::set<std::string> unknownModels_;  // said once each
  GroundCache groundCache_;
};

}  // namespace app
