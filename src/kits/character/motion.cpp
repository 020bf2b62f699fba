// Axis-by-axis moves against the solid colliders near the way, each axis cut short by bisection.
#include "kits/character/motion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

#include "engine/physics.h"
#include "kits/character/health.h"
#include "kits/character/targeting.h"

namespace kits {

namespace {

// The body stops this far into what it meets: the engine's overlap test still sees the contact,
// so collision hooks fire, while the shrunk shape used for the move stays clear of it.
constexpr float kSkin = 0.02f;
constexpr int kBisections = 10;

eng::Shape shrunk(eng::Shape s, float by) {
  if (s.sphere) s.radius = std::max(0.0f, s.radius - by);
  else s.half = {std::max(0.0f, s.half.x - by), std::max(0.0f, s.half.y - by), std::max(0.0f, s.half.z - by)};
  return s;
}

bool solid(const eng::Collider* col) { return col && !col->isTrigger && col->isActiveAndEnabled(); }

void solidShapes(eng::GameObject& o, std::vector<eng::Shape>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (auto& c : o.components())
    if (auto* col = c->collider(); solid(col)) out.push_back(shrunk(col->worldShape(), kSkin));
  for (auto& ch : o.children()) solidShapes(*ch, out);
}

bool hasSolid(const eng::GameObject& o) {
  if (!o.activeSelf() || o.destroyed()) return false;
  for (auto& c : o.components())
    if (solid(c->collider())) return true;
  for (auto& ch : o.children())
    if (hasSolid(*ch)) return true;
  return false;
}

bool plusZero(const eng::Vec3& v) {
  return std::bit_cast<uint32_t>(v.x) == 0 && std::bit_cast<uint32_t>(v.y) == 0 && std::bit_cast<uint32_t>(v.z) == 0;
}

// Whether a move makes no step along any axis: then nothing it meets changes where it ends.
bool stepsNowhere(const eng::Vec3& delta) {
  return eng::Vec3{delta.x, 0, 0}.length() < 1e-7f && eng::Vec3{0, 0, delta.z}.length() < 1e-7f &&
         eng::Vec3{0, delta.y, 0}.length() < 1e-7f;
}

// A box around every shape at the start and at the end of the move.
eng::Shape sweptBounds(const std::vector<eng::Shape>& shapes, const eng::Vec3& delta) {
  eng::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const eng::Shape& s : shapes) {
    eng::Vec3 h = s.sphere ? eng::Vec3{s.radius, s.radius, s.radius} : s.half;
    for (const eng::Vec3& c : {s.center, s.center + delta}) {
      lo = {std::min(lo.x, c.x - h.x), std::min(lo.y, c.y - h.y), std::min(lo.z, c.z - h.z)};
      hi = {std::max(hi.x, c.x + h.x), std::max(hi.y, c.y + h.y), std::max(hi.z, c.z + h.z)};
    }
  }
  return eng::Shape::ofBox((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

}  // namespace

eng::Vec3 moveBody(eng::GameObject& body, const eng::Vec3& delta, const eng::GameObject* ignore, float roundBy) {
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) return {};
  // Standing still (as most of a crowd does) costs no look-up of what is near; the body ends where
  // the full move below would leave it.
  if (stepsNowhere(delta)) {
    // A body without solid colliders moves by `delta` itself, which differs from no move only in
    // the sign of a zero.
    eng::Vec3 made = plusZero(delta) || hasSolid(body) ? eng::Vec3{} : delta;
    body.setWorldPosition(body.worldPosition() + made);
    return made;
  }
  // Scratch lists kept between moves, so that a frame of walking allocates nothing; no move runs
  // inside another.
  static std::vector<eng::Shape> own, walls;
  static std::vector<eng::Collider*> near;
  own.clear();
  walls.clear();
  solidShapes(body, own);
  if (own.empty()) {
    body.setWorldPosition(body.worldPosition() + delta);
    return delta;
  }
  auto touches = [&](const eng::Shape& other, const eng::Vec3& offset, float deeper = 0) {
    for (eng::Shape s : own) {
      s.center += offset;
      if (shrunk(s, deeper).overlaps(other)) return true;
    }
    return false;
  };
  // What could stop the move.
  auto gather = [&](const eng::Shape& bounds) {
    walls.clear();
    eng::overlapShape(body.engine(), bounds, near);
    for (eng::Collider* c : near) {
      eng::GameObject* o = c->gameObject();
      if (within(o, &body) || within(o, ignore)) continue;
      if (auto* h = o->getComponent<Health>(); h && h->isDead()) continue;
      eng::Shape s = c->worldShape();
      // Only what the body is already well inside lets it go: a body that came to rest against a
      // wall (within rounding of its skin) is still stopped by it.
      if (touches(s, {}, kSkin)) continue;
      walls.push_back(s);
    }
  };
  gather(sweptBounds(own, delta));
  auto blocked = [&](const eng::Vec3& offset) {
    for (const eng::Shape& w : walls)
      if (touches(w, offset)) return true;
    return false;
  };
  eng::Vec3 made;
  const eng::Vec3 axes[] = {{delta.x, 0, 0}, {0, 0, delta.z}, {0, delta.y, 0}};
  for (const eng::Vec3& step : axes) {
    if (step.length() < 1e-7f) continue;
    if (!blocked(made + step)) {
      made += step;
      continue;
    }
    float lo = 0, hi = 1;
    for (int i = 0; i < kBisections; ++i) {
      float mid = (lo + hi) / 2;
      (blocked(made + step * mid) ? hi : lo) = mid;
    }
    made += step * lo;
  }
  // Stopped short by the end of a rail, a wall's corner or a house it meets square on, the body
  // edges round it: a horse ridden onto a bridge a little off its middle is guided in, and a
  // warrior walking into a house slides along its face to the nearer corner instead of standing.
  eng::Vec3 wanted{delta.x, 0, delta.z};
  float want = wanted.length();
  if (want > 1e-4f && eng::Vec3{made.x, 0, made.z}.length() < want * 0.5f) {
    eng::Vec3 side = eng::Vec3{-wanted.z, 0, wanted.x} * (1.0f / want);
    float margin = roundBy;
    if (margin > kRoundCorners) {
      // The walls beside the way too, as far as the body may edge.
      eng::Shape reach = sweptBounds(own, made + wanted);
      reach.half = reach.half + eng::Vec3{margin, 0, margin};
      gather(reach);
    }
    // The side it already slides to first, so that a slanted push keeps its way.
    float first = dot(eng::Vec3{made.x, 0, made.z}, side) < 0 ? -1.0f : 1.0f;
    bool rounded = false;
    for (float d = 0.05f; d <= margin + 1e-4f && !rounded; d += 0.05f)
      for (float sign : {first, -first}) {
        eng::Vec3 aside = side * (sign * d);
        if (blocked(made + aside + wanted)) continue;
        eng::Vec3 nudge = side * (sign * std::min(d, want));
        if (!blocked(made + nudge)) {
          made += nudge;
          rounded = true;
          break;
        }
      }
  }
  body.setWorldPosition(body.worldPosition() + made);
  return made;
}

}  // namespace kits
