// The live colliders in scene order, rebuilt after a hierarchy change, and their shapes kept
// current from the objects that report their moves.
#include "engine/colliders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/engine.h"

namespace eng {

namespace {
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
      if (Collider* col = c->collider(); col && entryOf(*col)) {
        uint32_t i = col->cacheSlot_;
        update(i);
        if (!inRefreshed_[i]) {
          inRefreshed_[i] = 1;
          refreshed_.push_back(i);
        }
      }
  }
  moved_.clear();
  return entries_;
}

void ColliderCache::update(uint32_t i) {
  Entry& e = entries_[i];
  e.shape = e.collider->worldShape();
  e.box = Bounds::of(e.shape);
  if (placeOf(e.box) == places_[i]) return;
  unplace(i);
  place(i);
}

void ColliderCache::rebuild(const Engine& engine) {
  moved_.clear();
  entries_.clear();
  for (auto& cell : cells_) cell.clear();
  loose_.clear();
  places_.clear();
  for (Scene* s : engine.scenes())
    for (auto& r : s->roots()) collect(*r);
  seen_.assign(entries_.size(), 0);
  lookup_ = 0;
  refreshed_.clear();
  inRefreshed_.assign(entries_.size(), 0);
  ++builds_;
}

void ColliderCache::takeRefreshed(std::vector<uint32_t>& out) {
  out.swap(refreshed_);
  refreshed_.clear();
  for (uint32_t i : out) inRefreshed_[i] = 0;
}

// Depth first, as the scene order is.
void ColliderCache::collect(GameObject& o) {
  if (!o.activeSelf() || o.destroyed()) return;
  o.colliderMoved_ = false;
  for (auto& c : o.components()) {
    Collider* col = c->collider();
    if (!col) continue;
    auto i = static_cast<uint32_t>(entries_.size());
    col->cacheSlot_ = i;
    Entry& e = entries_.emplace_back();
    e.collider = col;
    places_.emplace_back();
    update(i);
  }
  for (auto& ch : o.children()) collect(*ch);
}

namespace {
constexpr float kCell = 4;            // metres: a few characters, or a stretch of wall
constexpr int64_t kMaxCells = 64;     // a box spanning more is loose
uint64_t cellKey(int32_t x, int32_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}
// The cell of a coordinate, or false when it has no finite cell.
bool cellOf(float v, int32_t& out) {
  float c = std::floor(v / kCell);
  if (!(c > -1e9f && c < 1e9f)) return false;  // NaN and infinities too
  out = static_cast<int32_t>(c);
  return true;
}
}  // namespace

namespace {
uint64_t slotOf(uint64_t key, size_t slots) { return (key * 0x9E3779B97F4A7C15ull) >> 32 & (slots - 1); }
}  // namespace

uint32_t ColliderCache::cellAt(uint64_t key) const {
  if (slots_.empty()) return kNoCell;
  for (uint64_t s = slotOf(key, slots_.size());; s = (s + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[s];
    if (slot.cell == kNoCell || slot.key == key) return slot.cell;
  }
}

std::vector<uint32_t>& ColliderCache::cellMade(uint64_t key) {
  if (uint32_t c = cellAt(key); c != kNoCell) return cells_[c];
  // At most half the slots taken, so that a probe meets a free one soon.
  if (2 * (cells_.size() + 1) > slots_.size()) {
    std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()), Slot{0, kNoCell});
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.cell != kNoCell) {
        uint64_t s = slotOf(slot.key, slots_.size());
        while (slots_[s].cell != kNoCell) s = (s + 1) & (slots_.size() - 1);
        slots_[s] = slot;
      }
  }
  uint64_t s = slotOf(key, slots_.size());
  while (slots_[s].cell != kNoCell) s = (s + 1) & (slots_.size() - 1);
  slots_[s] = Slot{key, static_cast<uint32_t>(cells_.size())};
  return cells_.emplace_back();
}

ColliderCache::Place ColliderCache::placeOf(const Bounds& b) {
  Place p;
  if (!cellOf(b.lo[0], p.x0) || !cellOf(b.lo[2], p.z0) || !cellOf(b.hi[0], p.x1) || !cellOf(b.hi[2], p.z1) ||
      std::isnan(b.lo[1]) || std::isnan(b.hi[1]) ||
      (int64_t{p.x1} - p.x0 + 1) * (int64_t{p.z1} - p.z0 + 1) > kMaxCells)
    return Place{0, 0, -1, -1, true};
  return p;
}

void ColliderCache::place(uint32_t i) {
  Place p = placeOf(entries_[i].box);
  places_[i] = p;
  if (p.loose) {
    loose_.push_back(i);
    return;
  }
  for (int32_t x = p.x0; x <= p.x1; ++x)
    for (int32_t z = p.z0; z <= p.z1; ++z) cellMade(cellKey(x, z)).push_back(i);
}

void ColliderCache::unplace(uint32_t i) {
  const Place& p = places_[i];
  auto drop = [i](std::vector<uint32_t>& list) {
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k] == i) {
        list[k] = list.back();
        list.pop_back();
        return;
      }
  };
  if (p.loose) drop(loose_);
  for (int32_t x = p.x0; x <= p.x1; ++x)
    for (int32_t z = p.z0; z <= p.z1; ++z)
      if (uint32_t c = cellAt(cellKey(x, z)); c != kNoCell) drop(cells_[c]);
  places_[i] = Place{};
}

uint32_t ColliderCache::beginLookup() const {
  if (++lookup_ == 0) {  // the marks wrapped: start them afresh
    std::fill(seen_.begin(), seen_.end(), 0);
    lookup_ = 1;
  }
  return lookup_;
}

void ColliderCache::gatherCells(const Place& p, uint32_t mark, std::vector<uint32_t>& out, const Bounds* near) const {
  for (int32_t x = p.x0; x <= p.x1; ++x)
    for (int32_t z = p.z0; z <= p.z1; ++z) {
      uint32_t c = cellAt(cellKey(x, z));
      if (c == kNoCell) continue;
      for (uint32_t i : cells_[c])
        if (seen_[i] != mark && (!near || entries_[i].box.meets(*near))) {
          seen_[i] = mark;
          out.push_back(i);
        }
    }
}

void ColliderCache::candidates(const Bounds& box, std::vector<uint32_t>& out) const {
  out.clear();
  Place p = placeOf(box);
  auto n = static_cast<uint32_t>(entries_.size());
  // Asked about everywhere (or about more cells than there are entries): every entry.
  if (p.loose || (int64_t{p.x1} - p.x0 + 1) * (int64_t{p.z1} - p.z0 + 1) > int64_t{n}) {
    for (uint32_t i = 0; i < n; ++i) out.push_back(i);
    return;
  }
  gatherCells(p, beginLookup(), out);
  out.insert(out.end(), loose_.begin(), loose_.end());
}

// The segment is cut into pieces no longer than a cell along either axis; each piece's box,
// padded far beyond rounding, covers at most two cells each way, and together they cover every
// point of the segment.
ColliderCache::SegmentWalk ColliderCache::beginAlong(const Vec3& from, const Vec3& to, std::vector<uint32_t>& out) const {
  SegmentWalk walk;
  walk.from = from;
  walk.d = to - from;
  const Vec3& d = walk.d;
  float pieces = std::ceil(std::max(std::fabs(d.x), std::fabs(d.z)) / kCell);
  constexpr float kMaxPieces = 256;
  if (!(pieces <= kMaxPieces)) {  // NaN too: the whole box decides
    candidates(Bounds::of(Shape::ofBox((from + to) * 0.5f, Vec3{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)} * 0.5f)), out);
    return walk;
  }
  walk.pieces = std::max(1, static_cast<int>(pieces));
  walk.mark = beginLookup();
  out.assign(loose_.begin(), loose_.end());
  return walk;
}

bool ColliderCache::nextAlong(SegmentWalk& walk, std::vector<uint32_t>& out, float& until) const {
  if (walk.next >= walk.pieces) return false;
  int k = walk.next++, n = walk.pieces;
  const Vec3& d = walk.d;
  float t0 = static_cast<float>(k) / static_cast<float>(n), t1 = static_cast<float>(k + 1) / static_cast<float>(n);
  Vec3 a = walk.from + d * t0, b = walk.from + d * t1;
  float pad = 1e-3f + 1e-5f * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z) + std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
  Bounds box;
  for (int i = 0; i < 3; ++i) {
    float u = coord(a, i), v = coord(b, i);
    box.lo[i] = std::min(u, v) - pad;
    box.hi[i] = std::max(u, v) + pad;
  }
  until = k + 1 == n ? 1.0f : t1;
  Place p = placeOf(box);
  if (p.loose) {  // beyond the grid's reach (or a number missing): every entry, and no more pieces
    for (uint32_t i = 0; i < entries_.size(); ++i)
      if (seen_[i] != walk.mark) out.push_back(i);
    walk.next = n;
    until = 1;
    return true;
  }
  gatherCells(p, walk.mark, out, &box);
  return true;
}

}  // namespace eng
