// The live colliders in scene order, rebuilt after a hierarchy change, and their shapes kept
// current by comparing the local transforms they were built from.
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
  } else {
    revalidate();
  }
  return entries_;
}

void ColliderCache::rebuild(const Engine& engine) {
  nodes_.clear();
  entries_.clear();
  for (Scene* s : engine.scenes())
    for (auto& r : s->roots()) collect(*r, -1);
  moved_.assign(nodes_.size(), 0);
}

// Depth first, as the scene order is; an object stays a node only when a collider lies at or below it.
bool ColliderCache::collect(const GameObject& o, int32_t parent) {
  if (!o.activeSelf() || o.destroyed()) return false;
  auto self = static_cast<int32_t>(nodes_.size());
  nodes_.push_back({&o, parent, o.transform});
  bool any = false;
  for (auto& c : o.components()) {
    Collider* col = c->collider();
    if (!col) continue;
    col->cacheSlot_ = static_cast<uint32_t>(entries_.size());
    Entry& e = entries_.emplace_back();
    e.collider = col;
    e.node = static_cast<uint32_t>(self);
    e.sizeOf = col->sizeData(e.sizeCount);
    e.center = col->center;
    std::memcpy(e.size, e.sizeOf, e.sizeCount * sizeof(float));
    e.shape = col->worldShape();
    e.box = Bounds::of(e.shape);
    any = true;
  }
  for (auto& ch : o.children()) any = collect(*ch, self) || any;
  if (!any) nodes_.pop_back();
  return any;
}

void ColliderCache::revalidate() {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    bool changed = !n.seen.sameBits(n.object->transform);
    if (changed) n.seen = n.object->transform;
    moved_[i] = changed || (n.parent >= 0 && moved_[static_cast<size_t>(n.parent)]);
  }
  for (Entry& e : entries_) {
    const Collider& c = *e.collider;
    if (!moved_[e.node] && c.center == e.center && sameSize(e.size, e.sizeOf, e.sizeCount))
      continue;
    e.center = c.center;
    std::memcpy(e.size, e.sizeOf, e.sizeCount * sizeof(float));
    e.shape = c.worldShape();
    e.box = Bounds::of(e.shape);
  }
}

}  // namespace eng
