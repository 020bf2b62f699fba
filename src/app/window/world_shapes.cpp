// The shapes of our own that the window draws where the art package has no picture: horses,
// flags, gates, doors, chests, glows, hazards, water, climbing walls and arrows.
#include <algorithm>
#include <cmath>

#include "app/window/world.h"
#include "engine/physics.h"

namespace app {

namespace {
eng::Color shade(const eng::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

void WorldPainter::polygon(const std::vector<SDL_FPoint>& pts, const eng::Color& c) {
  if (pts.size() < 3) return;
  SDL_Color col{byte(c.r), byte(c.g), byte(c.b), static_cast<Uint8>(byte(c.a) * alpha_ / 255)};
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

// A horse in profile, seen from the side it walks to: legs that gallop while it runs, a neck and a
// long head held forward, ears, mane and a swinging tail, so that it reads as a horse at a glance.
// Walking toward or away from the view it is drawn narrower, still in profile.
void WorldPainter::drawHorse(const eng::Color& c, const Motion* m, SDL_FPoint at, double now) {
  float k = pixelsPerMetre();
  int dir = m ? m->direction : 6;
  float side = dir >= 3 && dir <= 5 ? 1.0f : (dir == 2 || dir == 6) && m && m->lastSide > 0 ? 1.0f : -1.0f;
  float squeeze = dir == 2 || dir == 6 ? 0.6f : 1.0f;
  bool running = m && m->state == "run";
  float t = static_cast<float>(running ? now - m->since : 0);
  auto pt = [&](float x, float y) { return SDL_FPoint{at.x + x * side * squeeze * k, at.y + y * k}; };
  auto quad = [&](std::initializer_list<std::pair<float, float>> ps, const eng::Color& col) {
    std::vector<SDL_FPoint> v;
    for (auto& [x, y] : ps) v.push_back(pt(x, y));
    polygon(v, col);
  };
  // A leg from the hip (x, y) swung by `a` radians, bent at the knee, with a dark hoof.
  auto leg = [&](float x, float y, float a, const eng::Color& col) {
    float len = -y;
    float kx = x + std::sin(a) * len * 0.5f, ky = y + std::cos(a) * len * 0.5f;
    float fx = kx + std::sin(a * 0.3f) * len * 0.5f, fy = std::min(0.0f, ky + std::cos(a * 0.3f) * len * 0.5f);
    float w = 0.09f;
    quad({{x - w, y}, {x + w, y}, {kx + w * 0.8f, ky}, {kx - w * 0.8f, ky}}, col);
    quad({{kx - w * 0.7f, ky}, {kx + w * 0.7f, ky}, {fx + w * 0.6f, fy - 0.1f}, {fx - w * 0.6f, fy - 0.1f}}, col);
    quad({{fx - w, fy - 0.12f}, {fx + w, fy - 0.12f}, {fx + w * 1.1f, fy}, {fx - w * 1.1f, fy}}, {0.1f, 0.08f, 0.07f, 1});
  };
  const float pace = 11;  // radians a second of the gallop
  auto swing = [&](float phase) { return running ? 0.55f * std::sin(t * pace + phase) : 0.0f; };
  eng::Color far = shade(c, 0.7f), dark = shade(c, 0.45f);
  isoEllipse(at, 0.8f, kShadow);
  leg(-0.48f, -0.95f, swing(2.2f), far);  // the far legs first
  leg(0.5f, -0.95f, swing(0.6f), far);
  // The tail, then the body: a barrel rounder at the chest and the rump.
  float flick = running ? 0.15f * std::sin(t * pace * 0.5f) : 0.04f * static_cast<float>(std::sin(now * 1.5));
  quad({{-0.72f, -1.3f}, {-0.82f, -1.25f}, {-1.02f + flick, -0.55f}, {-0.88f + flick, -0.6f}}, dark);
  std::vector<SDL_FPoint> body;
  for (int i = 0; i < 18; ++i) {
    float a = 6.2831853f * i / 18;
    body.push_back(pt(0.02f + std::cos(a) * 0.78f, -1.12f + std::sin(a) * (0.3f + 0.04f * std::fabs(std::cos(a)))));
  }
  polygon(body, c);
  std::vector<SDL_FPoint> back;  // light along the back, as from the sky
  for (int i = 10; i < 18; ++i) {
    float a = 6.2831853f * i / 18;
    back.push_back(pt(0.02f + std::cos(a) * 0.6f, -1.18f + std::sin(a) * 0.2f));
  }
  polygon(back, shade(c, 1.18f));
  quad({{-0.3f, -1.36f}, {0.12f, -1.36f}, {0.1f, -1.0f}, {-0.28f, -1.0f}}, {0.35f, 0.18f, 0.1f, 1});  // the saddle cloth
  // The neck rises forward from the chest to the head, which hangs forward and down.
  quad({{0.42f, -1.32f}, {0.78f, -1.05f}, {1.02f, -1.62f}, {0.8f, -1.9f}}, c);
  quad({{0.8f, -1.9f}, {1.02f, -1.75f}, {1.36f, -1.38f}, {1.2f, -1.3f}}, shade(c, 1.08f));
  quad({{1.2f, -1.3f}, {1.36f, -1.38f}, {1.4f, -1.32f}, {1.26f, -1.25f}}, dark);  // the muzzle
  quad({{0.8f, -1.9f}, {0.86f, -2.08f}, {0.93f, -1.86f}, {0.86f, -1.84f}}, c);  // an ear
  quad({{0.44f, -1.36f}, {0.78f, -1.94f}, {0.7f, -1.98f}, {0.34f, -1.34f}}, dark);  // the mane
  quad({{0.98f, -1.7f}, {1.03f, -1.74f}, {1.06f, -1.69f}, {1.0f, -1.66f}}, {0.05f, 0.05f, 0.05f, 1});  // an eye
  leg(-0.55f, -0.95f, swing(0), c);  // the near legs over the body's edge
  leg(0.42f, -0.95f, swing(3.6f), c);
}

void WorldPainter::drawGoalRing(const Drawable& d, SDL_FPoint at, double now) {
  float halfX, halfZ;
  groundHalves(*d.object, halfX, halfZ);
  float r = std::clamp(std::max(halfX, halfZ) + 0.4f, 0.8f, 4.0f);
  float pulse = 0.6f + 0.4f * static_cast<float>(std::sin(now * 4));
  isoEllipse(at, r, {1, 0.8f, 0.2f, 0.7f * pulse});
  isoEllipse(at, r * 0.8f, {0, 0, 0, 0.25f * pulse});  // a ring, not a disc: what stands in it shows
}

// Over the goal's top, after everything else and the night's shade, so that nothing hides it.
void WorldPainter::drawGoalArrow(const Drawable& d, double now) {
  SDL_FPoint at = toScreen(d.object->worldPosition());
  SDL_FRect b;
  float k = pixelsPerMetre();
  // A flat goal (a marker's glow) has it just over the ground; a standing one over its top.
  float top = d.layer == 0 ? at.y - 1.0f * k : boundsOf(d, b) ? b.y : at.y - 2.2f * k;
  if (d.look.health >= 0) top = std::min(top, barTop(at) - 2 * scale_);  // over a fighter's bar, not on it
  float s = 0.6f * k, bob = 0.15f * k * static_cast<float>(std::sin(now * 5));
  SDL_FPoint tip{at.x, top - 0.25f * k + bob};
  Uint8 was = alpha_;
  alpha_ = 255;
  polygon({{tip.x, tip.y + 3}, {tip.x - s - 3, tip.y - s * 1.3f - 2}, {tip.x + s + 3, tip.y - s * 1.3f - 2}}, {0.16f, 0.1f, 0, 0.9f});
  polygon({tip, {tip.x - s, tip.y - s * 1.3f}, {tip.x + s, tip.y - s * 1.3f}}, {1, 0.8f, 0.16f, 0.95f});
  alpha_ = was;
}

void WorldPainter::groundHalves(const eng::GameObject& o, float& halfX, float& halfZ) {
  eng::Vec3 s = o.worldScale();
  halfX = 0.5f * std::fabs(s.x), halfZ = 0.5f * std::fabs(s.z);
  if (auto* box = o.getComponent<eng::BoxCollider>()) {
    halfX = std::fabs(box->size.get().x * s.x) / 2;
    halfZ = std::fabs(box->size.get().z * s.z) / 2;
  } else if (auto* sphere = o.getComponent<eng::SphereCollider>()) {
    halfX = halfZ = sphere->radius * std::max(std::fabs(s.x), std::fabs(s.z));
  }
}

void WorldPainter::drawShape(const ModelArt& art, const eng::GameObject& o, const Motion* m, SDL_FPoint at, double now) {
  const eng::Color& c = art.colour;
  float k = pixelsPerMetre() * art.scale;
  float halfX, halfZ;
  groundHalves(o, halfX, halfZ);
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
    if (poolsTiled_) return;  // the ground drew it from the place's tiles
    isoQuad(at, halfX, halfZ, {c.r, c.g, c.b, c.a});
    isoQuad(at, halfX * 0.7f, halfZ * 0.7f, {c.r * 1.3f, c.g * 1.3f, c.b * 1.3f, c.a * (0.4f + 0.2f * pulse)});
  } else if (shape == "horse") {
    drawHorse(c, m, at, now);
  } else if (shape == "flag") {
    isoEllipse(at, 0.3f, kShadow);
    rect(-0.04f, -2.4f, 0.08f, 2.4f, {0.35f, 0.3f, 0.25f, 1});
    float wave = 0.06f * static_cast<float>(std::sin(now * 3));
    polygon({{at.x + 0.04f * k, at.y - 2.4f * k}, {at.x + 0.9f * k, at.y - (2.15f + wave) * k}, {at.x + 0.04f * k, at.y - 1.9f * k}}, c);
  } else if (shape == "gate" || shape == "door") {
    // A panel of planks standing along the object's own width, as the wall it closes runs; turned
    // or slid aside, it is seen turning or sliding.
    eng::Vec3 f = o.forward(), p = o.worldPosition();
    eng::Vec3 right{f.z, 0, -f.x};
    float hx = halfX, h = shape == "gate" ? 2.6f : 2.2f;
    if (art.turn != 0) {  // swung open on the hinge at its left end
      eng::Vec3 hinge = p - right * hx;
      float a = art.turn * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
      right = {right.x * ca + right.z * sa, 0, -right.x * sa + right.z * ca};
      p = hinge + right * hx;
    }
    auto panel = [&](float a, float b, float y0, float y1, const eng::Color& col) {
      auto q = [&](float t, float y) { return toScreen(p + right * t + eng::Vec3{0, y, 0}); };
      polygon({q(a, y0), q(b, y0), q(b, y1), q(a, y1)}, col);
    };
    panel(-hx, hx, 0, h, c);
    for (float y = 0.35f; y < h; y += 0.55f) panel(-hx, hx, y, y + 0.08f, shade(c, 0.7f));
    for (float t = -hx + 0.5f; t < hx - 0.2f; t += 1.0f) panel(t, t + 0.06f, 0, h, shade(c, 0.8f));
    panel(-hx - 0.15f, -hx + 0.15f, 0, h + 0.2f, shade(c, 0.55f));  // the posts
    panel(hx - 0.15f, hx + 0.15f, 0, h + 0.2f, shade(c, 0.55f));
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
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), alpha_);
    SDL_RenderDrawLineF(renderer_, tail.x, tail.y - 1.2f * k, tip.x, tip.y - 1.2f * k);
    SDL_RenderDrawLineF(renderer_, tail.x, tail.y - 1.2f * k + 1, tip.x, tip.y - 1.2f * k + 1);
  } else if (shape == "wheel") {
    // A wheel stands upright across the cart; its spokes turn with the object's roll.
    eng::Vec3 r = o.worldRotation();
    float radius = 0.45f * k, turn = (r.x + r.z) * 3.14159265f / 180;
    std::vector<SDL_FPoint> rim;
    for (int i = 0; i < 20; ++i) {
      float a = 6.2831853f * i / 20;
      rim.push_back({at.x + std::cos(a) * radius * 0.55f, at.y - radius + std::sin(a) * radius});
    }
    polygon(rim, c);
    for (int i = 0; i < 20; ++i) rim[i] = {at.x + (rim[i].x - at.x) * 0.75f, at.y - radius + (rim[i].y - at.y + radius) * 0.75f};
    polygon(rim, shade(c, 0.55f));
    for (int i = 0; i < 3; ++i) {
      float a = turn + 3.14159265f * i / 3;
      float dx = std::cos(a) * radius * 0.55f * 0.8f, dy = std::sin(a) * radius * 0.8f;
      float wx = -std::sin(a) * 0.05f * k * 0.55f, wy = std::cos(a) * 0.05f * k;
      polygon({{at.x - dx - wx, at.y - radius - dy - wy}, {at.x - dx + wx, at.y - radius - dy + wy},
               {at.x + dx + wx, at.y - radius + dy + wy}, {at.x + dx - wx, at.y - radius + dy - wy}}, c);
    }
  } else {  // marker: where something stands that the catalogue gives no look
    isoEllipse(at, std::max(0.3f, std::max(halfX, halfZ)), {c.r, c.g, c.b, 0.55f});
  }
}

}  // namespace app
