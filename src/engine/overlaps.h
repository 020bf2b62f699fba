// The fixed step's overlap pass: which collider pairs touch, reported as enter and exit hooks.
// Only bodies that moved are tested, each against what the collider cache's grid holds near it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/colliders.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace eng {

class OverlapPass {
 public:
  // The step's colliders, in the order the fixed step meets them (creation order).
  void add(Collider* c) { colliders_.push_back(c); }
  // Instead of adding them: the step's colliders are the last step's, in order.
  void keepColliders() { keep_ = true; }
  // Compares this step's touching pairs with the last step's: enter once when a pair starts
  // touching, exit when it stops. Enters go out in the order of the pairs' ids, then exits.
  // `shapes` holds this step's shapes of the colliders it has seen.
  // Between two steps over the same colliders and the same rebuild of the cache, only the bodies
  // whose shapes the cache refreshed (or whose hearing changed, which is told as a move) are looked
  // at again: a step's cost follows what moves, not how many colliders stand still.
  void run(ColliderCache& shapes);

 private:
  using PairKey = std::pair<unsigned long long, unsigned long long>;
  // A collider's world volume for this step.
  struct Body {
    Collider* collider;
    const GameObject* object;
    unsigned long long id;
    Shape shape;
    // Its object has a behaviour that hears contacts. A pair where neither side hears is never
    // kept: nothing could be told of it, and a crowd of colliders in one spot makes millions.
    bool hears;
  };
  struct Touch {
    PairKey key;
    uint32_t first, second;  // bodies, in the step's order
  };
  struct Pair {
    PairKey key;
    Ref<Collider> first, second;  // `first` came first in the step that found the pair
    bool fresh = false;           // started touching this step
    bool stays = false;           // (last step's pairs) still touching this step
  };

  void gather(ColliderCache& shapes);
  void gatherAll(const ColliderCache& shapes, bool sameList);
  // Takes this step's shape of body k; marks it moved when that or its hearing changed.
  void refreshBody(uint32_t k, const ColliderCache::Entry* cached);
  void findPairs(const ColliderCache& shapes);
  void test(uint32_t a, uint32_t b);
  void report();

  // Every buffer is kept between steps so that a step in steady state does not allocate.
  std::vector<Collider*> colliders_, lastColliders_;
  std::vector<Body> bodies_, lastBodies_;
  std::vector<Bounds> boxes_;                // by body
  std::vector<uint8_t> moved_;               // by body: its shape is not last step's (or it is new)
  std::vector<uint32_t> movedList_;          // the bodies marked in `moved_`, ascending
  std::vector<uint8_t> numbers_;             // by body: its box has no NaN in it
  bool keep_ = false;                        // the step's colliders are the last step's (keepColliders)
  bool sameBodies_ = false;                  // the step's colliders are last step's, in order
  unsigned long long gatheredAt_ = 0;        // the cache's rebuild the bodies were matched with
  std::vector<uint32_t> bodyOf_;             // by cache entry: its body, or kNone
  std::vector<uint32_t> uncached_;           // bodies the cache does not hold (on their way out)
  std::vector<uint32_t> refreshed_;          // cache entries refreshed since the last step
  std::vector<uint32_t> near_;               // a look-up's entries
  std::vector<Touch> now_, lastNow_;
  std::vector<Pair> touching_, next_;  // sorted by key
};

}  // namespace eng
