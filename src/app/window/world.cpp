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
constexpr float kCameraEase = 6;           // per second
constexpr float kCameraSnapMetres = 25;    // a jump this far (a new level) is not eased
const eng::Color kShadow{0, 0, 0, 0.3f};

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
eng::Color shade(const eng::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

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
  followCamera(engine);
  drawGround();

  std::vector<Drawable> items;
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    Look look;
    if (!o.rect.present && lookOf(o, look)) {
      SDL_FPoint at = toScreen(o.worldPosition());
      const std::string& shape = look.art->shape;
      int layer = shape == "glow" || shape == "hazard" || shape == "water" ? 0 : 1;
      items.push_back({at.y, layer, &o, look});
    }
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
  };
  for (eng::Scene* s : engine.scenes())
    for (size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i]);
  std::stable_sort(items.begin(), items.end(),
                   [](const Drawable& a, const Drawable& b) { return a.layer != b.layer ? a.layer < b.layer : a.depth < b.depth; });
  shown_.clear();
  for (auto& d : items) {
    drawObject(d, engine);
    shown_.emplace_back(d.object);
  }
  for (auto& d : items)
    if (d.look.health >= 0) drawHealthBar(toScreen(d.object->worldPosition()), d.look.health);
  // Objects gone from the scene leave no memory behind.
  std::erase_if(motions_, [&](auto& kv) { return kv.second.seen != frame_; });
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

void WorldPainter::drawGround() {
  const Tileset* set = catalogue_.groundTileset.empty() ? nullptr : sprites_.tileset(catalogue_.groundTileset);
  SDL_Texture* sheet = set ? sprites_.texture(set->image) : nullptr;
  if (!sheet || catalogue_.groundTiles.empty()) return;
  float hw = kTileW / 2 * catalogue_.zoom * scale_, hh = kTileH / 2 * catalogue_.zoom * scale_;
  float cu = camera_.x / catalogue_.tileMetres, cv = camera_.z / catalogue_.tileMetres;
  // The tile rows the window's corners fall on, and one more around them.
  float du = (width_ / 2.0f) / hw, dv = (height_ / 2.0f) / hh;
  int span = static_cast<int>(std::ceil((du + dv) / 2)) + 2;
  int u0 = static_cast<int>(std::floor(cu)), v0 = static_cast<int>(std::floor(cv));
  for (int s = -2 * span; s <= 2 * span; ++s) {      // s = u - v: screen rows from the top
    for (int t = -2 * span; t <= 2 * span; ++t) {    // t = u + v: screen columns
      if ((s + t) % 2 != 0) continue;
      int u = u0 + (s + t) / 2, v = v0 + (t - s) / 2;
      eng::Vec3 centre{(u + 0.5f) * catalogue_.tileMetres, 0, (v + 0.5f) * catalogue_.tileMetres};
      SDL_FPoint p = toScreen({centre.x, camera_.y, centre.z});
      if (p.x < -hw * 2 || p.x > width_ + hw * 2 || p.y < -hh * 2 || p.y > height_ + hh * 2) continue;
      // A fixed pick per tile, so that the ground does not shimmer as the camera moves.
      unsigned h = static_cast<unsigned>(u) * 73856093u ^ static_cast<unsigned>(v) * 19349663u;
      const auto& pool = !catalogue_.edgeTiles.empty() && h % 11 == 0 ? catalogue_.edgeTiles : catalogue_.groundTiles;
      auto it = set->tiles.find(pool[(h / 11) % pool.size()]);
      if (it == set->tiles.end()) continue;
      // Tiles are drawn a hair larger so that no seam shows between them once scaled.
      sprites_.draw(sheet, it->second, p.x, p.y, catalogue_.zoom * scale_ * 1.02f);
    }
  }
}

bool WorldPainter::lookOf(const eng::GameObject& o, Look& out) {
  // What the scene says the object looks like; the tag only stands in where it says nothing yet.
  if (auto* r = o.getComponent<eng::Renderer>(); r && r->isActiveAndEnabled() && !r->model.empty()) {
    out.art = catalogue_.model(r->model);
    if (!r->animationState.empty()) out.state = r->animationState;
    out.held = r->held;
    if (!out.art && unknownModels_.insert(r->model).second)
      log_.warning("the art catalogue has no model \"" + r->model + "\" (" + o.path() + "); drawn as a marker");
    if (!out.art) out.art = catalogue_.model("marker");
    if (out.art && out.art->healthBar) out.health = r->health;
    return out.art != nullptr;
  }
  auto byTag = catalogue_.byTag.find(o.tag());
  if (byTag != catalogue_.byTag.end()) out.art = catalogue_.model(byTag->second);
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
      out.art = catalogue_.model(col->isTrigger ? "waypoint" : "marker");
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
    if (speed > kMovingSpeed) m.direction = directionOf(step);
  } else if (!fresh) {
    state = m.state;  // a paused world keeps its pose
  }
  if (fresh) m.direction = directionOf(o.forward());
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
  if (!art.layers.empty()) {
    if (const ModelArt* mount = art.rides.empty() ? nullptr : catalogue_.model(art.rides)) {
      drawShape(*mount, *d.object, at, engine.time().unscaledTime);
      at.y -= 0.9f * pixelsPerMetre();  // in the saddle
    }
    drawCharacter(art, d.look, motion(*d.object, engine, d.look), at, engine.time().time);
  }
  else if (art.tile >= 0) {
    const Tileset* set = sprites_.tileset(art.tileset);
    auto it = set ? set->tiles.find(art.tile) : decltype(set->tiles.end()){};
    if (set && it != set->tiles.end()) sprites_.draw(sprites_.texture(set->image), it->second, at.x, at.y, catalogue_.zoom * scale_ * art.scale);
  } else {
    drawShape(art, *d.object, at, engine.time().unscaledTime);
  }
}

void WorldPainter::drawCharacter(const ModelArt& art, const Look& look, Motion& m, SDL_FPoint at, double now) {
  float zoom = catalogue_.zoom * scale_ * art.scale;
  isoEllipse(at, 0.35f * art.scale, kShadow);
  std::string wanted = catalogue_.animationFor(m.state);
  auto drawLayer = [&](const std::string& file) {
    const AnimationSet* set = sprites_.animations(file);
    if (!set) return;
    const Animation* a = set->find(wanted);
    if (!a) a = set->find(catalogue_.animationFor("idle"));
    if (!a) return;
    if (const SheetCell* c = a->cell(a->frameAt(now - m.since), m.direction))
      sprites_.draw(sprites_.texture(set->image), *c, at.x, at.y, zoom);
  };
  for (auto& layer : art.layers) drawLayer(layer);
  for (auto& item : look.held)
    if (auto it = art.held.find(item); it != art.held.end()) drawLayer(it->second);
}

void WorldPainter::drawHealthBar(SDL_FPoint at, float health) {
  float w = 44 * scale_, h = 6 * scale_;
  SDL_FRect back{at.x - w / 2, at.y - 100 * scale_ * catalogue_.zoom / 1.5f, w, h};
  SDL_SetRenderDrawColor(renderer_, 20, 20, 20, 200);
  SDL_RenderFillRectF(renderer_, &back);
  float k = std::clamp(health, 0.0f, 1.0f);
  SDL_FRect bar{back.x + 1, back.y + 1, (w - 2) * k, h - 2};
  SDL_SetRenderDrawColor(renderer_, byte(1 - k * 0.7f), byte(0.25f + k * 0.6f), 40, 255);
  SDL_RenderFillRectF(renderer_, &bar);
}

// ---------------------------------------------------------------- shapes of our own

void WorldPainter::polygon(const std::vector<SDL_FPoint>& pts, const eng::Color& c) {
  if (pts.size() < 3) return;
  SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  std::vector<SDL_Vertex> v;
  for (size_t i = 1; i + 1 < pts.size(); ++i)
    for (const SDL_FPoint& p : {pts[0], pts[i], pts[i + 1]}) v.push_back({p, col, {0, 0}});
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void WorldPainter::isoEllipse(SDL_FPoint c, float radiusMetres, const eng::Color& colour) {
  float r = radiusMetres * pixelsPerMetre();
  std::vector<SDL_FPoint> pts;
  for (int i = 0; i < 24; ++i) {
    float a = 6.2831853f * i / 24;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r * 0.5f});
  }
  polygon(pts, colour);
}

void WorldPainter::isoQuad(SDL_FPoint c, float halfX, float halfZ, const eng::Color& colour) {
  float k = pixelsPerMetre();
  auto corner = [&](float x, float z) { return SDL_FPoint{c.x + (x + z) * k, c.y + (x - z) * k * 0.5f}; };
  polygon({corner(-halfX, -halfZ), corner(halfX, -halfZ), corner(halfX, halfZ), corner(-halfX, halfZ)}, colour);
}

void WorldPainter::drawShape(const ModelArt& art, const eng::GameObject& o, SDL_FPoint at, double now) {
  const eng::Color& c = art.colour;
  float k = pixelsPerMetre() * art.scale;
  eng::Vec3 s = o.worldScale();
  float halfX = 0.5f * std::fabs(s.x), halfZ = 0.5f * std::fabs(s.z);
  if (auto* box = o.getComponent<eng::BoxCollider>()) {
    halfX = std::fabs(box->size.x * s.x) / 2;
    halfZ = std::fabs(box->size.z * s.z) / 2;
  } else if (auto* sphere = o.getComponent<eng::SphereCollider>()) {
    halfX = halfZ = sphere->radius * std::max(std::fabs(s.x), std::fabs(s.z));
  }
  auto rect = [&](float x, float y, float w, float h, const eng::Color& col) {
    polygon({{at.x + x * k, at.y + y * k}, {at.x + (x + w) * k, at.y + y * k}, {at.x + (x + w) * k, at.y + (y + h) * k},
             {at.x + x * k, at.y + (y + h) * k}}, col);
  };
  float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(now * 4));
  const std::string& shape = art.shape;
  if (shape == "glow") {
    isoEllipse(at, std::max(halfX, halfZ), {c.r, c.g, c.b, c.a * 0.35f * pulse});
    isoEllipse(at, std::max(halfX, halfZ) * 0.55f, {c.r, c.g, c.b, c.a * 0.6f * pulse});
  } else if (shape == "hazard") {
    isoQuad(at, halfX, halfZ, {c.r, c.g, c.b, c.a * 0.45f});
    isoQuad(at, halfX * 0.6f, halfZ * 0.6f, {0.1f, 0.1f, 0.1f, 0.5f});
    rect(-0.08f, -0.9f, 0.16f, 0.55f, c);  // an exclamation mark over it
    rect(-0.08f, -0.25f, 0.16f, 0.14f, c);
  } else if (shape == "water") {
    isoQuad(at, halfX, halfZ, {c.r, c.g, c.b, c.a});
    isoQuad(at, halfX * 0.7f, halfZ * 0.7f, {c.r * 1.3f, c.g * 1.3f, c.b * 1.3f, c.a * (0.4f + 0.2f * pulse)});
  } else if (shape == "horse") {
    isoEllipse(at, 0.7f, kShadow);
    for (float lx : {-0.55f, -0.35f, 0.3f, 0.5f}) rect(lx, -0.75f, 0.1f, 0.75f, shade(c, 0.8f));
    rect(-0.65f, -1.25f, 1.3f, 0.55f, c);          // body
    rect(0.45f, -1.75f, 0.3f, 0.65f, c);           // neck
    rect(0.55f, -1.85f, 0.5f, 0.25f, shade(c, 1.1f));  // head
    rect(-0.8f, -1.2f, 0.18f, 0.5f, shade(c, 0.6f));   // tail
    rect(0.45f, -1.8f, 0.12f, 0.55f, shade(c, 0.55f));  // mane
  } else if (shape == "flag") {
    isoEllipse(at, 0.3f, kShadow);
    rect(-0.04f, -2.4f, 0.08f, 2.4f, {0.35f, 0.3f, 0.25f, 1});
    float wave = 0.06f * static_cast<float>(std::sin(now * 3));
    polygon({{at.x + 0.04f * k, at.y - 2.4f * k}, {at.x + 0.9f * k, at.y - (2.15f + wave) * k}, {at.x + 0.04f * k, at.y - 1.9f * k}}, c);
  } else if (shape == "gate" || shape == "door") {
    float w = std::max(halfX, halfZ) * 2;
    float h = shape == "gate" ? 2.6f : 2.1f;
    rect(-w / 2 - 0.15f, -h - 0.2f, 0.3f, h + 0.2f, shade(c, 0.6f));
    rect(w / 2 - 0.15f, -h - 0.2f, 0.3f, h + 0.2f, shade(c, 0.6f));
    rect(-w / 2 + 0.15f, -h, w - 0.3f, h, c);
    for (float y = -h + 0.3f; y < 0; y += 0.6f) rect(-w / 2 + 0.15f, y, w - 0.3f, 0.08f, shade(c, 0.7f));
  } else if (shape == "chest") {
    rect(-0.4f, -0.5f, 0.8f, 0.5f, c);
    rect(-0.4f, -0.65f, 0.8f, 0.18f, shade(c, 1.2f));
    rect(-0.06f, -0.45f, 0.12f, 0.15f, {0.9f, 0.8f, 0.3f, 1});
  } else if (shape == "wall") {
    float w = std::max(halfX, halfZ) * 2;
    rect(-w / 2, -3, w, 3, c);
    for (float y = -2.6f; y < 0; y += 0.5f) rect(-w / 2, y, w, 0.05f, shade(c, 0.7f));
  } else if (shape == "arrow") {
    eng::Vec3 f = o.forward();
    SDL_FPoint tip = toScreen(o.worldPosition() + f * 0.6f), tail = toScreen(o.worldPosition() - f * 0.6f);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderDrawLineF(renderer_, tail.x, tail.y - 1.2f * k, tip.x, tip.y - 1.2f * k);
    SDL_RenderDrawLineF(renderer_, tail.x, tail.y - 1.2f * k + 1, tip.x, tip.y - 1.2f * k + 1);
  } else {  // marker: where something stands that the catalogue gives no look
    isoEllipse(at, std::max(0.3f, std::max(halfX, halfZ)), {c.r, c.g, c.b, 0.55f});
  }
}

}  // namespace app
