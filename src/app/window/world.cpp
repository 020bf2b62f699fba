// The isometric world: ground tiles around the camera, then every shown object sorted by its depth
// on screen, drawn as the catalogue says its model looks; the camera eases after the followed object.
#include "app/window/world.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/window/parts.h"
#include "engine/physics.h"
#include "engine/renderer.h"

namespace app {

namespace {

constexpr float kTileW = 64, kTileH = 32;  // the package's ground tiles
constexpr float kMovingSpeed = 0.3f;       // metres a second: slower is standing
constexpr float kSaddleMetres = 0.5f;      // a figure higher than this over the ground can sit a horse
constexpr float kCameraEase = 6;           // per second
constexpr float kCameraSnapMetres = 25;    // a jump this far (a new level) is not eased
constexpr float kHearingMetres = 16;       // steps and hits farther from the camera are not heard
constexpr float kFightMetres = 14;         // a fight this near brings the fight music
constexpr double kFightSeconds = 8;        // and it plays on this long after the last blow
constexpr Uint8 kSeeThrough = 80;          // the alpha of what stands over the followed object
constexpr float kEngageMetres = 10;        // a fighter this near him can engage him: nothing hides it
constexpr float kGroundMargin = 128;       // window pixels the ground's picture reaches past each edge

// The window's own pixel format where the renderer takes it for a texture: an opaque picture in
// it goes over the window as a plain copy, with no conversion of each pixel.
Uint32 windowFormat(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  Uint32 format = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
  SDL_RendererInfo info{};
  if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 && SDL_GetRendererInfo(renderer, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == format) return format;
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WorldPainter::WorldPainter(SDL_Renderer* renderer, eng::Log& log, const Catalogue& catalogue)
    : renderer_(renderer), log_(log), catalogue_(catalogue), sprites_(renderer, log, catalogue.artDir) {}

float WorldPainter::pixelsPerMetre() const { return kTileW / 2 * catalogue_.zoom * scale_ / catalogue_.tileMetres; }

SDL_FPoint WorldPainter::toScreen(const eng::Vec3& p) const {
  float hw = kTileW / 2 * catalogue_.zoom * scale_, hh = kTileH / 2 * catalogue_.zoom * scale_;
  float u = (p.x - camera_.x) / catalogue_.tileMetres, v = (p.z - camera_.z) / catalogue_.tileMetres;
  float up = (p.y - camera_.y) / catalogue_.tileMetres * hh * 2;
  return {width_ / 2.0f + (u + v) * hw, height_ / 2.0f + (u - v) * hh - up};
}

void WorldPainter::draw(eng::Engine& engine, const View& view) {
  width_ = view.width;
  height_ = view.height;
  scale_ = view.scale;
  ++frame_;
  heard_.clear();
  followCamera(engine);

  std::vector<Drawable> items;
  pools_.clear();
  const Theme* named = nullptr;
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    Look look;
    if (!o.rect.present && lookOf(o, look)) {
      if (!look.art->theme.empty()) {
        if (!named) named = catalogue_.theme(look.art->theme);
      } else {
        eng::Vec3 p = o.worldPosition();
        const std::string& shape = look.art->shape;
        int layer = look.art->flat || shape == "glow" || shape == "hazard" || shape == "water" ? 0 : 1;
        if (shape == "water") {
          float hx, hz;
          groundHalves(o, hx, hz);
          pools_.push_back({p.x - hx, p.z - hz, p.x + hx, p.z + hz});
        }
        items.push_back({toScreen({p.x, camera_.y, p.z}).y, p.y, layer, &o, look});
      }
    }
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
  };
  for (eng::Scene* s : engine.scenes())
    for (size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i]);
  theme_ = named;
  drawGround();
  std::stable_sort(items.begin(), items.end(), [](const Drawable& a, const Drawable& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.depth != b.depth ? a.depth < b.depth : a.height < b.height;
  });
  const auto& followed = engine.tagged(catalogue_.followTag);
  following_ = !followed.empty() && followed.front()->activeInHierarchy();
  seeThrough(items, followed.empty() ? nullptr : followed.front());
  shown_.clear();
  // What is taken by stepping on it shows where on the ground, under everything that stands.
  for (auto& d : items)
    if (d.look.art->mark) drawReachMark(d);
  for (auto& d : items) {
    drawObject(d, engine);
    shown_.emplace_back(d.object);
  }
  alpha_ = 255;
  if (const eng::Color& dark = place().shade; dark.a > 0) {
    SDL_SetRenderDrawColor(renderer_, byte(dark.r), byte(dark.g), byte(dark.b), byte(dark.a));
    SDL_RenderFillRect(renderer_, nullptr);
  }
  for (auto& d : items) {
    if (d.look.health >= 0) drawHealthBar(toScreen(d.object->worldPosition()), d.look.health);
    if (d.look.goal) drawGoalArrow(d, engine.time().unscaledTime);
  }
  // Objects gone from the scene leave no memory behind.
  std::erase_if(motions_, [&](auto& kv) { return kv.second.seen != frame_; });
  sprites_.endFrame();
}

void WorldPainter::followCamera(eng::Engine& engine) {
  const auto& targets = engine.tagged(catalogue_.followTag);
  double now = engine.time().unscaledTime;
  float dt = static_cast<float>(std::clamp(now - lastTime_, 0.0, 0.25));
  lastTime_ = now;
  if (targets.empty()) return;
  eng::Vec3 goal = targets.front()->worldPosition();
  goal.y = 0;
  eng::Vec3 d = goal - camera_;
  if (!cameraSet_ || std::sqrt(d.x * d.x + d.z * d.z) > kCameraSnapMetres) {
    camera_ = goal;
    cameraSet_ = true;
    return;
  }
  float k = 1 - std::exp(-kCameraEase * dt);
  camera_ = camera_ + d * k;
}

// The ground is drawn into a texture a margin larger than the window and that picture is copied
// each frame, shifted as the camera moves; it is drawn anew once the camera has moved past the
// margin or the place, its pools, the zoom or the window changed. Hundreds of blended tiles drawn
// every frame cost more than all the rest of the world. A renderer that cannot draw into a texture
// draws the tiles directly.
void WorldPainter::drawGround() {
  const Theme& ground = place();
  const Tileset* set = ground.tileset.empty() ? nullptr : sprites_.tileset(ground.tileset);
  SDL_Texture* sheet = set ? sprites_.texture(set->image) : nullptr;
  poolsTiled_ = false;
  if (!sheet || ground.tiles.empty()) return;
  GroundCache& c = groundCache_;
  float hw = kTileW / 2 * catalogue_.zoom * scale_, hh = kTileH / 2 * catalogue_.zoom * scale_;
  // How far the ground has slid on screen since its picture was drawn.
  float du = (camera_.x - c.camera.x) / catalogue_.tileMetres, dv = (camera_.z - c.camera.z) / catalogue_.tileMetres;
  float sx = -(du + dv) * hw, sy = -(du - dv) * hh;
  bool current = c.texture && c.theme == &ground && c.pools == pools_ && c.scale == scale_ && c.width == width_ &&
                 c.height == height_ && std::fabs(sx) <= c.margin && std::fabs(sy) <= c.margin;
  if (!current && !drawGroundCache(*set, sheet, ground)) {
    drawTiles(*set, sheet, ground);
    return;
  }
  if (!current) sx = sy = 0;
  poolsTiled_ = c.poolsTiled;
  float m = static_cast<float>(c.margin);
  SDL_FRect dst{sx - m, sy - m, static_cast<float>(width_ + 2 * c.margin), static_cast<float>(height_ + 2 * c.margin)};
  SDL_RenderCopyF(renderer_, c.texture, nullptr, &dst);
}

bool WorldPainter::drawGroundCache(const Tileset& set, SDL_Texture* sheet, const Theme& ground) {
  GroundCache& c = groundCache_;
  if (c.unsupported) return false;
  int margin = static_cast<int>(std::ceil(kGroundMargin * scale_));
  int w = width_ + 2 * margin, h = height_ + 2 * margin;
  if (c.texture && (c.width + 2 * c.margin != w || c.height + 2 * c.margin != h)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_RenderTargetSupported(renderer_)
                    ? SDL_CreateTexture(renderer_, windowFormat(renderer_), SDL_TEXTUREACCESS_TARGET, w, h)
                    : nullptr;
    // The tiles blend over the backdrop the window is filled with, so that the picture is opaque
    // and goes over the window as a plain copy (which a software renderer does fastest).
    if (!c.texture || SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE) != 0) {
      if (c.texture) SDL_DestroyTexture(c.texture);
      c.texture = nullptr;
      c.unsupported = true;
      return false;
    }
  }
  if (SDL_SetRenderTarget(renderer_, c.texture) != 0) return false;
  SDL_SetRenderDrawColor(renderer_, byte(kBackdrop.r), byte(kBackdrop.g), byte(kBackdrop.b), 255);
  SDL_RenderClear(renderer_);
  // Drawn as for a window that much larger around the same centre.
  int windowW = width_, windowH = height_;
  width_ = w;
  height_ = h;
  drawTiles(set, sheet, ground);
  width_ = windowW;
  height_ = windowH;
  SDL_SetRenderTarget(renderer_, nullptr);
  c.theme = &ground;
  c.pools = pools_;
  c.poolsTiled = poolsTiled_;
  c.camera = camera_;
  c.scale = scale_;
  c.width = width_;
  c.height = height_;
  c.margin = margin;
  return true;
}

// The tiles and the water that fall on the window.
void WorldPainter::drawTiles(const Tileset& set, SDL_Texture* sheet, const Theme& ground) {
  float hw = kTileW / 2 * catalogue_.zoom * scale_, hh = kTileH / 2 * catalogue_.zoom * scale_;
  float cu = camera_.x / catalogue_.tileMetres, cv = camera_.z / catalogue_.tileMetres;
  // The tile rows the window's corners fall on, and one more around them.
  float du = (width_ / 2.0f) / hw, dv = (height_ / 2.0f) / hh;
  int span = static_cast<int>(std::ceil((du + dv) / 2)) + 2;
  int u0 = static_cast<int>(std::floor(cu)), v0 = static_cast<int>(std::floor(cv));
  // The package's water lies a level below the ground: under the land, which covers what of it
  // spills below the pool, and under the lips of its far bank.
  poolsTiled_ = drawWater(set, sheet, u0, v0, span, false);
  for (int s = -2 * span; s <= 2 * span; ++s) {      // s = u - v: screen rows from the top
    for (int t = -2 * span; t <= 2 * span; ++t) {    // t = u + v: screen columns
      if ((s + t) % 2 != 0) continue;
      int u = u0 + (s + t) / 2, v = v0 + (t - s) / 2;
      eng::Vec3 centre{(u + 0.5f) * catalogue_.tileMetres, 0, (v + 0.5f) * catalogue_.tileMetres};
      SDL_FPoint p = toScreen({centre.x, camera_.y, centre.z});
      if (p.x < -hw * 2 || p.x > width_ + hw * 2 || p.y < -hh * 2 || p.y > height_ + hh * 2) continue;
      // A fixed pick per tile, so that the ground does not shimmer as the camera moves.
      unsigned h = static_cast<unsigned>(u) * 73856093u ^ static_cast<unsigned>(v) * 19349663u;
      if (poolsTiled_ && wet(u, v)) continue;
      const auto& pool = !ground.edges.empty() && h % 11 == 0 ? ground.edges : ground.tiles;
      auto it = set.tiles.find(pool[(h / 11) % pool.size()]);
      if (it == set.tiles.end()) continue;
      // Tiles are drawn a hair larger so that no seam shows between them once scaled.
      sprites_.draw(sheet, it->second, p.x, p.y, catalogue_.zoom * scale_ * 1.02f);
    }
  }
  if (poolsTiled_) drawWater(set, sheet, u0, v0, span, true);
}


bool WorldPainter::lookOf(const eng::GameObject& o, Look& out) {
  // What the scene says the object looks like; the tag only stands in where it says nothing yet.
  // A renderer switched off (a body that has faded away) hides its object.
  auto* r = o.getComponent<eng::Renderer>();
  if (r && !r->isActiveAndEnabled()) return false;
  if (r && !r->model.empty()) {
    out.art = catalogue_.model(r->model);
    if (!r->animationState.empty()) out.state = r->animationState;
    out.held = r->held;
    out.goal = r->pointedAt;
    if (!out.art && unknownModels_.insert(r->model).second)
      log_.warning("the art catalogue has no model \"" + r->model + "\" (" + o.path() + "); drawn as a marker");
    if (!out.art) out.art = catalogue_.model("marker");
    if (!out.art) return false;
    out.own = out.art;
    if (out.art->healthBar) out.health = r->health;
    if (auto it = out.art->looks.find(out.state); it != out.art->looks.end()) out.art = catalogue_.model(it->second);
    out.alpha = std::isfinite(r->opacity) ? std::clamp(r->opacity, 0.0f, 1.0f) : 1.0f;
    if (const auto& mats = r->sharedMaterials(); !mats.empty() && mats.front()) out.alpha *= std::clamp(mats.front()->color.a, 0.0f, 1.0f);
    return true;
  }
  auto byTag = catalogue_.byTag.find(o.tag());
  if (byTag != catalogue_.byTag.end()) out.art = out.own = catalogue_.model(byTag->second);
  if (out.art) return true;
  // Solid and trigger volumes still show where they are, so that nothing in play is invisible;
  // not those that are parts of a bigger thing (a horse's feet under its body's collider) or of
  // an object a renderer draws.
  if (o.getComponentInChildren<eng::Renderer>()) return false;
  if (o.parent() && o.parent()->getComponent<eng::Collider>()) return false;
  for (const eng::GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<eng::Renderer>()) return false;
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<const eng::Collider*>(c.get()); col && col->isActiveAndEnabled()) {
      out.art = out.own = catalogue_.model(col->isTrigger ? "waypoint" : "marker");
      return out.art != nullptr;
    }
  return false;
}

WorldPainter::Motion& WorldPainter::motion(const eng::GameObject& o, eng::Engine& engine, const Look& look) {
  eng::Vec3 p = o.worldPosition();
  auto [it, fresh] = motions_.try_emplace(&o);
  Motion& m = it->second;
  double now = engine.time().time;
  float dt = engine.time().deltaTime;
  eng::Vec3 step = p - m.last;
  step.y = 0;
  std::string state = look.state;
  if (!fresh && dt > 0) {
    float speed = std::sqrt(step.x * step.x + step.z * step.z) / dt;
    if (state == "idle" && speed > kMovingSpeed) state = "run";
    // Moving, it faces its way; standing, the way it is turned (a villager watching, a blow aimed).
    m.direction = speed > kMovingSpeed ? directionOf(step) : directionOf(o.forward());
    if (m.direction != 2 && m.direction != 6) m.lastSide = m.direction >= 3 && m.direction <= 5 ? 1 : -1;
  } else if (!fresh) {
    state = m.state;  // a paused world keeps its pose
  }
  if (fresh) m.direction = directionOf(o.forward());
  // A rider strikes, shoots or is hit from the saddle: he sits on until he stands on the ground.
  // One first seen doing so up at a saddle's height (a picture of a blow from the saddle) sits too.
  if (state == catalogue_.seatState) m.saddled = true;
  else if (state == "idle" || state == "run" || p.y < kSaddleMetres) m.saddled = false;
  else if (fresh) m.saddled = state == "attack" || state == "shoot" || state == "hit";
  if (state != m.state || fresh) {
    m.state = state;
    m.since = now;
  }
  m.last = p;
  m.seen = frame_;
  return m;
}

// The package draws eight facings; index 0 looks to the screen's left, counting clockwise.
int WorldPainter::directionOf(const eng::Vec3& f) const {
  float u = f.x, v = f.z;
  float sx = u + v, sy = (u - v) * 0.5f;
  if (std::fabs(sx) < 1e-6f && std::fabs(sy) < 1e-6f) return 6;
  float angle = std::atan2(sy, sx);                       // 0 = right, clockwise on screen
  int octant = static_cast<int>(std::lround(angle / (3.14159265f / 4))) & 7;  // 0 = right, 2 = down
  return (octant + 4) & 7;
}

void WorldPainter::drawObject(const Drawable& d, eng::Engine& engine) {
  SDL_FPoint at = toScreen(d.object->worldPosition());
  float margin = 200 * scale_ * catalogue_.zoom;
  if (at.x < -margin || at.x > width_ + margin || at.y < -margin || at.y > height_ + margin * 1.5f) return;
  const ModelArt& art = *d.look.art;
  alpha_ = static_cast<Uint8>(d.alpha * d.look.alpha + 0.5f);
  // What moves, faces, sounds or takes steps keeps a memory of its motion.
  const ModelArt& own = d.look.own ? *d.look.own : art;
  bool moving = !art.layers.empty() || art.shape == "horse" || !own.sounds.empty() || !own.steps.empty();
  Motion* m = moving ? &motion(*d.object, engine, d.look) : nullptr;
  if (m) listen(d, *m, engine.time().time);
  if (d.look.goal) drawGoalRing(d, at, engine.time().unscaledTime);
  if (!art.layers.empty()) {
    drawCharacter(art, d.look, *m, at, engine.time().time);
  } else if (art.tile >= 0) {
    const Tileset* set = sprites_.tileset(art.tileset);
    auto it = set ? set->tiles.find(art.tile) : decltype(set->tiles.end()){};
    if (set && it != set->tiles.end())
      sprites_.draw(sprites_.texture(set->image), it->second, at.x, at.y, catalogue_.zoom * scale_ * art.scale, alpha_);
  } else {
    drawShape(art, *d.object, m, at, engine.time().unscaledTime);
  }
}

// The sounds an object makes as it goes: one as a state begins (a hit, a death, a door opening),
// and its steps while it runs; only what is near the camera is heard.
void WorldPainter::listen(const Drawable& d, Motion& m, double now) {
  eng::Vec3 p = d.object->worldPosition() - camera_;
  float dist = std::sqrt(p.x * p.x + p.z * p.z);
  const ModelArt& own = *d.look.own;
  bool began = m.since == now && m.seen == frame_;
  if (own.healthBar && dist < kFightMetres && (m.state == "attack" || m.state == "shoot" || m.state == "hit"))
    fightUntil_ = lastTime_ + kFightSeconds;
  if (dist > kHearingMetres) return;
  if (auto it = own.sounds.find(m.state); began && it != own.sounds.end()) heard_.push_back(it->second);
  if (own.steps.empty() || m.state != "run") {
    m.nextStep = now;
    return;
  }
  if (now < m.nextStep) return;
  heard_.push_back(own.steps[m.steps++ % own.steps.size()]);
  m.nextStep = now + own.stride;
}

void WorldPainter::drawCharacter(const ModelArt& art, const Look& look, Motion& m, SDL_FPoint at, double now) {
  float zoom = catalogue_.zoom * scale_ * art.scale;
  bool seated = m.saddled;
  bool effect = !art.animation.empty();
  if (!effect && !seated) isoEllipse(at, 0.35f * art.scale, kShadow);
  std::string wanted = effect ? art.animation : catalogue_.animationFor(m.state == catalogue_.seatState ? "idle" : m.state);
  // Seated, the figure sinks into the saddle and nothing of it shows below the seat.
  float drop = seated ? catalogue_.seatDrop * pixelsPerMetre() : 0;
  int direction = art.facing >= 0 ? art.facing : m.direction;
  auto drawLayer = [&](const std::string& file, float rim) {
    const AnimationSet* set = sprites_.animations(file);
    if (!set) return;
    const Animation* a = set->find(wanted);
    if (!a) a = set->find(catalogue_.animationFor("idle"));
    if (!a) return;
    int frame = a->frameAt(now - m.since);
    const SheetCell* c = a->cell(frame, direction);
    // Art drawn facing one way only is mirrored to face the other.
    bool flip = false;
    if (!c || c->w == 0) {
      c = a->cell(frame, 0);
      flip = direction >= 3 && direction <= 5;
    }
    if (c && c->w > 0)
      sprites_.drawRimmed(set->image, *c, at.x, at.y + drop, zoom, alpha_, flip, seated ? drop / zoom : -1, rim);
  };
  auto rim = [&](const std::string& file) { return catalogue_.heldLayers.count(file) ? rimPixels() : 0.0f; };
  for (auto& layer : art.layers) drawLayer(layer, rim(layer));
  for (auto& item : look.held)
    if (auto it = art.held.find(item); it != art.held.end()) drawLayer(it->second, rim(it->second));
  if (!effect) drawSweep(m, at, drop, now);
}

float WorldPainter::barTop(SDL_FPoint at) const { return at.y - 100 * scale_ * catalogue_.zoom / 1.5f; }

void WorldPainter::drawHealthBar(SDL_FPoint at, float health) {
  float w = 44 * scale_, h = 6 * scale_;
  SDL_FRect back{at.x - w / 2, barTop(at), w, h};
  float k = std::clamp(health, 0.0f, 1.0f);
  // The package's bar pictures where the catalogue names them: the red bar inset in its frame.
  const SpriteArt* frame = catalogue_.sprite("bar_back");
  const SpriteArt* fill = catalogue_.sprite("bar_health");
  SDL_Texture* ft = frame && !frame->image.empty() ? sprites_.texture(frame->image) : nullptr;
  SDL_Texture* bt = fill && !fill->image.empty() ? sprites_.texture(fill->image) : nullptr;
  if (ft && bt) {
    int fw = 0, fh = 0, bw = 0, bh = 0;
    SDL_QueryTexture(ft, nullptr, nullptr, &fw, &fh);
    SDL_QueryTexture(bt, nullptr, nullptr, &bw, &bh);
    float px = 48 * scale_ / static_cast<float>(std::max(1, fw));  // screen pixels per picture pixel
    SDL_FRect f{at.x - fw * px / 2, back.y, fw * px, fh * px};
    sprites_.copy(ft, {0, 0, fw, fh}, f);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(bw * k)), bh};
    SDL_FRect b{f.x + (fw - bw) / 2.0f * px, f.y + (fh - bh) / 2.0f * px, src.w * px, bh * px};
    if (k > 0) sprites_.copy(bt, src, b);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 20, 20, 20, 200);
  SDL_RenderFillRectF(renderer_, &back);
  SDL_FRect bar{back.x + 1, back.y + 1, (w - 2) * k, h - 2};
  SDL_SetRenderDrawColor(renderer_, byte(1 - k * 0.7f), byte(0.25f + k * 0.6f), 40, 255);
  SDL_RenderFillRectF(renderer_, &bar);
}
// The figures that nothing may hide: the followed object, and every living fighter near enough to
// engage him. What is drawn after one of them (in front of it) and covers its figure on screen turns
// see-through, as isometric games do, so that a wall or a house never hides the warrior, his horse,
// or the bandit behind the wall who is about to strike.
void WorldPainter::seeThrough(std::vector<Drawable>& items, const eng::GameObject* followed) {
  auto me = std::find_if(items.begin(), items.end(), [&](const Drawable& d) { return d.object == followed; });
  if (me == items.end()) return;
  eng::Vec3 here = followed->worldPosition();
  float k = pixelsPerMetre();
  // Each thing's extent is found once, however many figures it may cover (a crowd behind a wall).
  std::vector<SDL_FRect> bounds(items.size());
  std::vector<signed char> known(items.size(), -1);  // -1 not yet, 0 none, 1 found
  for (auto fig = items.begin(); fig != items.end(); ++fig) {
    if (fig != me) {
      eng::Vec3 d = fig->object->worldPosition() - here;
      bool fighter = fig->look.health > 0 && fig->look.state != "die" && !fig->look.art->layers.empty();
      if (!fighter || d.x * d.x + d.z * d.z > kEngageMetres * kEngageMetres) continue;
    }
    SDL_FPoint at = toScreen(fig->object->worldPosition());
    // Wide enough for a horse under him, as tall as a man on one.
    SDL_FRect figure{at.x - 1.0f * k, at.y - 2.2f * k, 2.0f * k, 2.6f * k};
    for (auto it = fig + 1; it != items.end(); ++it) {
      if (it->layer != fig->layer || !it->look.art->layers.empty()) continue;  // characters stay solid
      size_t i = static_cast<size_t>(it - items.begin());
      if (known[i] < 0) known[i] = boundsOf(*it, bounds[i]) ? 1 : 0;
      if (known[i] && SDL_HasIntersectionF(&bounds[i], &figure)) it->alpha = kSeeThrough;
    }
  }
}

// Where a tile or a shape of our own shows on screen, roughly; false when it has no extent.
bool WorldPainter::boundsOf(const Drawable& d, SDL_FRect& out) {
  const ModelArt& art = *d.look.art;
  SDL_FPoint at = toScreen(d.object->worldPosition());
  if (art.tile >= 0) {
    const Tileset* set = sprites_.tileset(art.tileset);
    auto it = set ? set->tiles.find(art.tile) : decltype(set->tiles.end()){};
    if (!set || it == set->tiles.end()) return false;
    float zoom = catalogue_.zoom * scale_ * art.scale;
    const SheetCell& c = it->second;
    out = {at.x - c.offsetX * zoom, at.y - c.offsetY * zoom, c.w * zoom, c.h * zoom};
    return true;
  }
  if (art.shape.empty() || art.shape == "arrow") return false;
  float k = pixelsPerMetre() * art.scale;
  eng::Vec3 s = d.object->worldScale();
  float half = 0.5f * std::max(std::fabs(s.x), std::fabs(s.z));
  if (auto* box = d.object->getComponent<eng::BoxCollider>())
    half = std::max(std::fabs(box->size.get().x * s.x), std::fabs(box->size.get().z * s.z)) / 2;
  half = std::max(half, 1.0f);
  out = {at.x - half * k, at.y - 3 * k, 2 * half * k, 3 * k + half * k * 0.5f};
  return true;
}

}  // namespace app
