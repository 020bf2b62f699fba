// Overlap and segment tests between spheres and world-aligned boxes, and the scene-wide queries.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/colliders.h"
#include "engine/engine.h"

namespace eng {

namespace {
float axis(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

bool Shape::overlaps(const Shape& o) const {
  if (sphere && o.sphere) return distance(center, o.center) <= radius + o.radius;
  if (!sphere && !o.sphere)
    return std::fabs(center.x - o.center.x) <= half.x + o.half.x && std::fabs(center.y - o.center.y) <= half.y + o.half.y &&
           std::fabs(center.z - o.center.z) <= half.z + o.half.z;
  const Shape& s = sphere ? *this : o;
  const Shape& b = sphere ? o : *this;
  Vec3 closest{std::clamp(s.center.x, b.center.x - b.half.x, b.center.x + b.half.x),
               std::clamp(s.center.y, b.center.y - b.half.y, b.center.y + b.half.y),
               std::clamp(s.center.z, b.center.z - b.half.z, b.center.z + b.half.z)};
  return distance(s.center, closest) <= s.radius;
}

std::optional<float> Shape::entry(const Vec3& from, const Vec3& dir, float length) const {
  if (sphere) {
    Vec3 m = from - center;
    float c = dot(m, m) - radius * radius;
    if (c <= 0) return 0.0f;
    float b = dot(m, dir);
    float disc = b * b - c;
    if (b > 0 || disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    return t <= length ? std::optional<float>(t) : std::nullopt;
  }
  // Slabs: the segment is inside the box between the latest entry and the earliest exit.
  float tMin = 0, tMax = length;
  for (int i = 0; i < 3; ++i) {
    float o = axis(from, i), d = axis(dir, i), lo = axis(center, i) - axis(half, i), hi = axis(center, i) + axis(half, i);
    if (std::fabs(d) < 1e-8f) {
      if (o < lo || o > hi) return std::nullopt;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

Collider::~Collider() {
  if (GameObject* o = gameObject()) o->engine().hierarchyChanged();
}

void Collider::shapeChanged() {
  if (GameObject* o = gameObject()) o->collidersMoved();
}

Vec3 Collider::worldCenter() const {
  GameObject* o = gameObject();
  return o->worldPosition() + o->worldMatrix() * center.get().scaled(o->worldScale());
}

Shape SphereCollider::worldShape() const {
  Vec3 s = gameObject()->worldScale();
  return Shape::ofSphere(worldCenter(), radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
}

Shape BoxCollider::worldShape() const {
  Vec3 s = gameObject()->worldScale();
  const Vec3& size = this->size;
  return Shape::ofBox(worldCenter(), {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2});
}

namespace {
// Each query's list of candidates, kept between calls so that a query does not allocate. The
// engine runs on one thread; a segment's skip test may ask for overlaps but not cast a segment.
std::vector<uint32_t> nearby, found, alongSegment;
}  // namespace

std::vector<Collider*> overlapShape(const Engine& engine, const Shape& s, Triggers triggers) {
  std::vector<Collider*> out;
  overlapShape(engine, s, out, triggers);
  return out;
}

void overlapShape(const Engine& engine, const Shape& s, std::vector<Collider*>& out, Triggers triggers) {
  out.clear();
  Bounds box = Bounds::of(s);  // the boxes' test first: it never drops what the exact test accepts
  const ColliderCache& index = engine.colliderIndex();
  const std::vector<ColliderCache::Entry>& entries = index.liveColliders();
  index.candidates(box, nearby);
  found.clear();
  for (uint32_t i : nearby) {
    const ColliderCache::Entry& e = entries[i];
    if (!e.box.meets(box)) continue;
    const Collider& c = *e.collider;
    if (c.enabled() && (triggers == Triggers::Include || !c.isTrigger) && e.shape.overlaps(s)) found.push_back(i);
  }
  std::sort(found.begin(), found.end());  // scene order
  for (uint32_t i : found) out.push_back(entries[i].collider);
}

namespace {
struct Segment {
  float length;
  Vec3 dir;
  Bounds box;  // around the whole segment
  Segment(const Vec3& from, const Vec3& to) {
    Vec3 d = to - from;
    length = d.length();
    dir = length > 1e-6f ? d * (1.0f / length) : Vec3{0, 0, 1};
    box = Bounds::of(Shape::ofBox((from + to) * 0.5f, Vec3{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)} * 0.5f));
  }
  // The distance at which the segment meets the entry, as the cast tests it, or none.
  std::optional<float> meets(const ColliderCache::Entry& e, const Vec3& from, Triggers triggers) const {
    if (!e.box.meets(box)) return std::nullopt;
    const Collider& c = *e.collider;
    if (!c.enabled() || (triggers == Triggers::Ignore && c.isTrigger)) return std::nullopt;
    return e.shape.entry(from, dir, length);
  }
};
}  // namespace

bool segmentMeets(const Engine& engine, const Vec3& from, const Vec3& to, Triggers triggers, const Collider& c) {
  const ColliderCache::Entry* e = engine.colliderIndex().entryOf(c);
  return e && Segment(from, to).meets(*e, from, triggers).has_value();
}

std::optional<SegmentHit> castSegment(const Engine& engine, const Vec3& from, const Vec3& to, Triggers triggers,
                                      const std::function<bool(const Collider&)>& skip) {
  const Segment seg(from, to);
  const float length = seg.length;
  const Vec3& dir = seg.dir;
  const ColliderCache& index = engine.colliderIndex();
  const std::vector<ColliderCache::Entry>& entries = index.liveColliders();
  std::vector<uint32_t>& near = alongSegment;
  ColliderCache::SegmentWalk walk = index.beginAlong(from, to, near);
  // Taken in scene order, a hit holds against every later one that is no nearer: the nearest hit
  // wins, the first in scene order among equals. A hit at no number (a NaN from a broken transform)
  // is never nearer than another, and none is nearer than it: it wins only as the first hit.
  struct Hit {
    uint32_t at;
    float t;
    Collider* c;
  };
  std::optional<Hit> nearest, first;
  bool numberless = false;
  // Piece by piece from `from`: once the nearest hit lies before the part of the segment still to
  // look at (by more than rounding), nothing there can be nearer or as near. Only a collider of
  // no number could still win, as the first in scene order: those are loose, met first.
  float margin = 1e-3f + 1e-5f * (length + std::fabs(from.x) + std::fabs(from.y) + std::fabs(from.z));
  float until = 0;
  size_t k = 0;
  do {
    for (; k < near.size(); ++k) {
      uint32_t i = near[k];
      const ColliderCache::Entry& e = entries[i];
      auto t = seg.meets(e, from, triggers);
      if (!t) continue;
      Collider& c = *e.collider;
      bool asFirst = !first || i < first->at;
      bool asNearest = !std::isnan(*t) && (!nearest || *t < nearest->t || (*t == nearest->t && i < nearest->at));
      // Asked only of a collider that could win: what it skips never does.
      if ((!asFirst && !asNearest) || (skip && skip(c))) continue;
      numberless = numberless || std::isnan(*t);
      if (asFirst) first = Hit{i, *t, &c};
      if (asNearest) nearest = Hit{i, *t, &c};
    }
    if (nearest && !numberless && nearest->t < until * length - margin) break;
  } while (index.nextAlong(walk, near, until));
  std::optional<SegmentHit> best;
  if (first) {
    const Hit& h = std::isnan(first->t) ? *first : *nearest;
    best = SegmentHit{h.c, h.t, from + dir * h.t};
  }
  return best;
}

}  // namespace eng
