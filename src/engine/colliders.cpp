// The live colliders in scene order, rebuilt after a hierarchy change, and their shapes kept
// current from the objects that report their moves.
#include "engine/colliders.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/engine.h"

namespace eng {

namespace {
bool sameSize(const float* kept, const float* now, uint32_t n) {
  bool same = true;
  for (uint32_t i = 0; i < n; ++i) same = same && std::bit_cast<uint32_t>(kept[i]) == std::bit_cast<uint32_t>(now[i]);
  return same;
}
float coord(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

Bounds Bounds::of(const Shape& s) {
  Bounds b;
  for (int i = 0; i < 3; ++i) {
    float center = coord(s.center, i);
    float extent = s.sphere ? s.radius : coord(s.half, i);
    // Far above float rounding, far below anything a game can see.
    float pad = 1e-5f * (std::fabs(center) + extent) + 1e-6f;
    b.lo[i] = center - extent - pad;
    b.hi[i] = center + extent + pad;
  }
  return b;
}

const std::vector<ColliderCache::Entry>& ColliderCache::refresh(const Engine& engine, unsigned long long hierarchyVersion) {
  if (builtAt_ != hierarchyVersion) {
    rebuild(engine);
    builtAt_ = hierarchyVersion;
    return entries_;
  }
  for (GameObject* o : moved_) {
    o->colliderMoved_ = false;
    for (auto& c : o->components())
      if (Collider* col = c->collider(); col && entryOf(*col)) update(entries_[col->cacheSlot_]);
  }
  moved_.clear();
  // A collider's own centre and size are plain fields, so they are compared rather than told.
  for (Entry& e : entries_) {
    const Collider& c = *e.collider;
    if (!(c.center == e.center) || !sameSize(e.size, e.sizeOf, e.sizeCount)) update(e);
  }
  return entries_;
}

void ColliderCache::update(Entry& e) {
  const Collider& c = *e.collider;
  e.center = c.center;
  std::memcpy(e.size, e.sizeOf, e.sizeCount * sizeof(float));
  e.shape = c.worldShape();
  e.box = Bounds::of(e.shape);
}

void ColliderCache::rebuild(const Engine& engine) {
  moved_.clear();
  entries_.clear();
  for (Scene* s : engine.scenes())
    for (auto& r : s->roots()) collect(*r);
}

// Depth first, as the scene order is.
void ColliderCache::collect(GameObject& o) {
  if (!o.activeSelf() || o.destroyed()) return;
  o.colliderMoved_ = false;
  for (auto& c : o.components()) {
    Collider* col = c->collider();
    if (!col) continue;
    col->cacheSlot_ = static_cast<uint32_t>(entries_.size());
    Entry& e = entries_.emplace_back();
    e.collider = col;
    e.sizeOf = col->sizeData(e.sizeCount);
    update(e);
  }
  for (auto& ch : o.children()) collect(*ch);
}

}  // namespace eng
