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
  for (auto& [key, cell] : cells_) cell.clear();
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
    for (int32_t z = p.z0; z <= p.z1; ++z) cells_[cellKey(x, z)].push_back(i);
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
      if (auto it = cells_.find(cellKey(x, z)); it != cells_.end()) drop(it->second);
  places_[i] = Place{};
}

void ColliderCache::beginLookup() const {
  if (++lookup_ == 0) {  // the marks wrapped: start them afresh
    std::fill(seen_.begin(), seen_.end(), 0);
    lookup_ = 1;
  }
}

void ColliderCache::gatherCells(const Place& p, std::vector<uint32_t>& out) const {
  for (int32_t x = p.x0; x <= p.x1; ++x)
    for (int32_t z = p.z0; z <= p.z1; ++z) {
      auto it = cells_.find(cellKey(x, z));
      if (it == cells_.end()) continue;
      for (uint32_t i : it->second)
        if (seen_[i] != lookup_) {
          seen_[i] = lookup_;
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
  beginLookup();
  gatherCells(p, out);
  out.insert(out.end(), loose_.begin(), loose_.end());
}

// The segment is cut into pieces no longer than a cell along either axis; each piece's box,
// padded far beyond rounding, covers at most two cells each way, and together they cover every
// point of the segment.
void ColliderCache::candidatesAlong(const Vec3& from, const Vec3& to, std::vector<uint32_t>& out) const {
  Vec3 d = to - from;
  float pieces = std::ceil(std::max(std::fabs(d.x), std::fabs(d.z)) / kCell);
  constexpr float kMaxPieces = 256;
  Bounds whole = Bounds::of(Shape::ofBox((from + to) * 0.5f, Vec3{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)} * 0.5f));
  if (!(pieces <= kMaxPieces)) {  // NaN too: the whole box decides
    candidates(whole, out);
    return;
  }
  out.clear();
  beginLookup();
  int n = std::max(1, static_cast<int>(pieces));
  for (int k = 0; k < n; ++k) {
    float t0 = static_cast<float>(k) / static_cast<float>(n), t1 = static_cast<float>(k + 1) / static_cast<float>(n);
    float xa = from.x + d.x * t0, xb = k + 1 == n ? to.x : from.x + d.x * t1;
    float za = from.z + d.z * t0, zb = k + 1 == n ? to.z : from.z + d.z * t1;
    float pad = 1e-3f + 1e-5f * (std::fabs(xa) + std::fabs(za) + std::fabs(d.x) + std::fabs(d.z));
    Bounds b;
    b.lo[0] = std::min(xa, xb) - pad;
    b.hi[0] = std::max(xa, xb) + pad;
    b.lo[2] = std::min(za, zb) - pad;
    b.hi[2] = std::max(za, zb) + pad;
    b.lo[1] = b.hi[1] = 0;
    Place p = placeOf(b);
    if (p.loose) {  // beyond the grid's reach
      candidates(whole, out);
      return;
    }
    gatherCells(p, out);
  }
  out.insert(out.end(), loose_.begin(), loose_.end());
}

}  // namespace eng
