// The live colliders in scene order, rebuilt after a hierarchy change, and their shapes kept
// current by comparing the local transforms they were built from.
#include "engine/colliders.h"

#include <cstring>

#include "engine/engine.h"

namespace eng {

namespace {
bool same(const Transform& a, const Transform& b) { return std::memcmp(&a, &b, sizeof(Transform)) == 0; }
}  // namespace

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
    any = true;
  }
  for (auto& ch : o.children()) any = collect(*ch, self) || any;
  if (!any) nodes_.pop_back();
  return any;
}

void ColliderCache::revalidate() {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    bool changed = !same(n.seen, n.object->transform);
    if (changed) n.seen = n.object->transform;
    moved_[i] = changed || (n.parent >= 0 && moved_[static_cast<size_t>(n.parent)]);
  }
  for (Entry& e : entries_) {
    const Collider& c = *e.collider;
    if (!moved_[e.node] && c.center == e.center && std::memcmp(e.size, e.sizeOf, e.sizeCount * sizeof(float)) == 0)
      continue;
    e.center = c.center;
    std::memcpy(e.size, e.sizeOf, e.sizeCount * sizeof(float));
    e.shape = c.worldShape();
  }
}

}  // namespace eng
