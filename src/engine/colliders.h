// The colliders the scene-wide queries and the overlap pass see, with their world shapes kept
// between uses and recomputed only for what moved.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object.h"
#include "engine/physics.h"

namespace eng {

// The box around a shape, along the world's axes, padded so that a test of boxes never drops a
// pair the exact test would accept: the exact tests round differently from the boxes' ends.
struct Bounds {
  float lo[3], hi[3];
  static Bounds of(const Shape& s);
  // Unless apart along an axis: a box with no number in it (a NaN from a broken transform) meets
  // every box, as the exact tests may still accept its shape.
  bool meets(const Bounds& o) const {
    return !(lo[0] > o.hi[0] || o.lo[0] > hi[0] || lo[1] > o.hi[1] || o.lo[1] > hi[1] || lo[2] > o.hi[2] || o.lo[2] > hi[2]);
  }
};

class ColliderCache {
 public:
  struct Entry {
    Collider* collider;
    Shape shape;        // world shape as of the last refresh
    Bounds box;         // around `shape`
  };

  // Colliders on objects a walk of the loaded scenes reaches (active, not on their way out), in
  // scene order, each with its current world shape. Whether a collider is enabled or a trigger is
  // left to the caller: those switches change without a hierarchy change.
  const std::vector<Entry>& refresh(const Engine& engine, unsigned long long hierarchyVersion);
  // The entry of a collider the last refresh saw, or null.
  const Entry* entryOf(const Collider& c) const {
    uint32_t i = c.cacheSlot_;
    return i < entries_.size() && entries_[i].collider == &c ? &entries_[i] : nullptr;
  }
  // An object with colliders moved, or one of its parents did (told once until the next refresh).
  void noteMoved(GameObject* o) { moved_.push_back(o); }
  // The entries as of the last refresh.
  const std::vector<Entry>& liveColliders() const { return entries_; }
  // The entries (as indices, in no order: an entry's index is its place in scene order) whose
  // boxes may meet `box`, as of the last refresh: at least every one that does.
  void candidates(const Bounds& box, std::vector<uint32_t>& out) const;
  // A walk along a segment's cells, piece by piece from its start (see beginAlong).
  struct SegmentWalk {
    Vec3 from, d;
    int pieces = 0, next = 0;
    uint32_t mark = 0;  // the look-up its entries are marked with
  };
  // Starts a walk along a segment, from only the cells along it: at least every entry whose box
  // the segment meets comes up, and far fewer than the whole box's for a long slanted segment.
  // `out` gets the loose entries (or every candidate of the box around a segment beyond the
  // grid's reach, with no pieces to follow).
  SegmentWalk beginAlong(const Vec3& from, const Vec3& to, std::vector<uint32_t>& out) const;
  // Appends the next piece's entries not met yet (those whose boxes meet the piece's) to `out`;
  // then every entry whose box the segment meets before `until` (a share of the segment, 0 to 1)
  // has come up. False when no piece is left. Other look-ups may run between the calls.
  bool nextAlong(SegmentWalk& walk, std::vector<uint32_t>& out, float& until) const;
  // Counts the rebuilds: entries keep their indices from one rebuild to the next.
  unsigned long long builds() const { return builds_; }
  // The entries whose shapes were refreshed since the last call (or since the rebuild), each once,
  // in no order, into `out`; the overlap pass re-tests only those.
  void takeRefreshed(std::vector<uint32_t>& out);

 private:
  // Where an entry sits in the grid: a range of cells, or, when its box has no finite extent or
  // spans too many cells, among the loose entries that every look-up meets.
  struct Place {
    int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool loose = false;
    bool operator==(const Place&) const = default;
  };
  static Place placeOf(const Bounds& b);
  // Adds the entries of the cells in `p` (finite) not marked yet with `mark`; with `near`, only
  // those whose boxes meet it (the others may still be met later in the look-up).
  void gatherCells(const Place& p, uint32_t mark, std::vector<uint32_t>& out, const Bounds* near = nullptr) const;
  // Starts a look-up's marks: its number.
  uint32_t beginLookup() const;
  void place(uint32_t i);
  void unplace(uint32_t i);
  void rebuild(const Engine& engine);
  void collect(GameObject& o);
  void update(uint32_t i);

  // Objects told of since the last refresh; a hierarchy change (which any destruction is) drops
  // them unread, as the rebuild that follows it builds every shape afresh.
  std::vector<GameObject*> moved_;
  std::vector<Entry> entries_;
  unsigned long long builtAt_ = 0;
  unsigned long long builds_ = 0;
  std::vector<uint32_t> refreshed_;      // entries, since the last takeRefreshed
  std::vector<uint8_t> inRefreshed_;     // by entry
  // A uniform grid over the ground plane (x, z): what stands still stays in its cells untouched,
  // so a look-up costs what lies near it, not the size of the world. Cells are kept once made, so
  // that moving about a level settles into not allocating.
  // Cells by key in an open-addressed table (a power of two of slots, probed in turn), so that a
  // look-up costs a multiply and a compare or two, not a division and a node to chase.
  struct Slot {
    uint64_t key;
    uint32_t cell;  // in cells_, or kNoCell: the slot is free
  };
  static constexpr uint32_t kNoCell = UINT32_MAX;
  uint32_t cellAt(uint64_t key) const;  // or kNoCell
  std::vector<uint32_t>& cellMade(uint64_t key);
  std::vector<Slot> slots_;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<Place> places_;     // by entry
  std::vector<uint32_t> loose_;   // entries, in no order
  mutable std::vector<uint32_t> seen_;  // by entry: the look-up that last met it
  mutable uint32_t lookup_ = 0;
};

}  // namespace eng
