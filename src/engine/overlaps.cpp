// Pairs whose bodies both stand still touch as they did; a body that moved is tested against the
// bodies the collider cache's grid holds near it. Pairs are then merged with the last step's, by key.
#include "engine/overlaps.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

namespace {
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
// Bit for bit, NaNs included: the same shapes give the same answers to the exact tests.
bool same(const Shape& a, const Shape& b) {
  return a.sphere == b.sphere && bits(a.center.x) == bits(b.center.x) && bits(a.center.y) == bits(b.center.y) &&
         bits(a.center.z) == bits(b.center.z) && bits(a.radius) == bits(b.radius) && bits(a.half.x) == bits(b.half.x) &&
         bits(a.half.y) == bits(b.half.y) && bits(a.half.z) == bits(b.half.z);
}
// A created behaviour of the collider's object that hears contacts (report() tells those).
bool hears(const Collider& c) {
  for (const auto& comp : c.gameObject()->components())
    if (const Behaviour* b = comp->behaviour(); b && b->created() && b->hearsContacts()) return true;
  return false;
}
bool numbers(const Bounds& b) {
  bool yes = true;
  for (int i = 0; i < 3; ++i) yes = yes && !std::isnan(b.lo[i]) && !std::isnan(b.hi[i]);
  return yes;
}
}  // namespace

void OverlapPass::run(ColliderCache& shapes) {
  gather(shapes);
  findPairs(shapes);
  report();
}

void OverlapPass::gather(ColliderCache& shapes) {
  for (uint32_t k : movedList_) moved_[k] = 0;
  movedList_.clear();
  shapes.takeRefreshed(refreshed_);
  bool sameList = keep_ || colliders_ == lastColliders_;
  if (!keep_) colliders_.swap(lastColliders_);
  colliders_.clear();
  keep_ = false;
  if (!sameList || shapes.builds() != gatheredAt_) {
    gatherAll(shapes, sameList);
    return;
  }
  // The same bodies, matched with the same entries: only what the cache refreshed is looked at.
  sameBodies_ = true;
  constexpr uint32_t kNone = UINT32_MAX;
  const std::vector<ColliderCache::Entry>& entries = shapes.liveColliders();
  for (uint32_t i : refreshed_)
    if (uint32_t k = bodyOf_[i]; k != kNone) refreshBody(k, &entries[i]);
  for (uint32_t k : uncached_) refreshBody(k, nullptr);
  std::sort(movedList_.begin(), movedList_.end());
}

void OverlapPass::refreshBody(uint32_t k, const ColliderCache::Entry* cached) {
  Body& b = bodies_[k];
  Shape shape = cached ? cached->shape : b.collider->worldShape();
  bool h = hears(*b.collider);
  if (same(shape, b.shape) && h == b.hears) return;
  b.shape = shape;
  b.hears = h;
  boxes_[k] = cached ? cached->box : Bounds::of(shape);
  numbers_[k] = numbers(boxes_[k]);
  moved_[k] = 1;
  movedList_.push_back(k);
}

// Every body afresh, each compared with last step's body in its place when the list is the same.
void OverlapPass::gatherAll(const ColliderCache& shapes, bool sameList) {
  const std::vector<Collider*>& list = lastColliders_;  // this step's, swapped in by gather
  sameBodies_ = sameList;
  std::swap(bodies_, lastBodies_);
  bodies_.clear();
  boxes_.clear();
  moved_.clear();
  numbers_.clear();
  for (Collider* c : list) {
    // Colliders on an object on its way out are still in the step but not in the cache.
    const ColliderCache::Entry* cached = shapes.entryOf(*c);
    const Body& b = bodies_.emplace_back(Body{c, c->gameObject(), c->id_, cached ? cached->shape : c->worldShape(), hears(*c)});
    const Bounds& box = boxes_.emplace_back(cached ? cached->box : Bounds::of(b.shape));
    // A pointer can come back as a new collider at the same address; its id cannot.
    const Body* was = sameBodies_ ? &lastBodies_[bodies_.size() - 1] : nullptr;
    // One that starts or stops hearing is tested again, as if it had moved.
    bool moved = !was || was->id != b.id || !same(b.shape, was->shape) || was->hears != b.hears;
    moved_.push_back(moved);
    if (moved) movedList_.push_back(static_cast<uint32_t>(bodies_.size() - 1));
    numbers_.push_back(numbers(box));
  }
  constexpr uint32_t kNone = UINT32_MAX;
  const std::vector<ColliderCache::Entry>& entries = shapes.liveColliders();
  bodyOf_.assign(entries.size(), kNone);
  uncached_.clear();
  for (uint32_t k = 0; k < bodies_.size(); ++k) {
    const ColliderCache::Entry* e = shapes.entryOf(*bodies_[k].collider);
    if (e) bodyOf_[static_cast<size_t>(e - entries.data())] = k;
    else uncached_.push_back(k);
  }
  gatheredAt_ = shapes.builds();
}

// Each pair with a body that moved (or is new) is tested once: from its moved body, or from the
// first of two that both moved. The grid finds every body whose box meets a moved one's; a body
// with no number in its box (a NaN from a broken transform) has no place there, and the exact
// test decides for it against every other body, as for bodies the cache does not hold.
void OverlapPass::findPairs(const ColliderCache& shapes) {
  std::swap(now_, lastNow_);
  now_.clear();
  if (sameBodies_)
    for (const Touch& t : lastNow_)
      if (!moved_[t.first] && !moved_[t.second]) now_.push_back(t);
  constexpr uint32_t kNone = UINT32_MAX;
  auto consider = [&](uint32_t a, uint32_t b) {
    if (b == a || (moved_[b] && b < a)) return;
    if (numbers_[a] && numbers_[b] && !boxes_[a].meets(boxes_[b])) return;
    test(a, b);
  };
  for (uint32_t a : movedList_) {
    if (!numbers_[a]) {
      for (uint32_t b = 0; b < bodies_.size(); ++b) consider(a, b);
      continue;
    }
    shapes.candidates(boxes_[a], near_);
    for (uint32_t i : near_)
      if (uint32_t b = bodyOf_[i]; b != kNone) consider(a, b);
    for (uint32_t b : uncached_) consider(a, b);
  }
  std::sort(now_.begin(), now_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

void OverlapPass::test(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  const Body& x = bodies_[a];
  const Body& y = bodies_[b];
  if (x.object == y.object || (!x.hears && !y.hears) || !x.shape.overlaps(y.shape)) return;
  now_.push_back({x.id < y.id ? PairKey{x.id, y.id} : PairKey{y.id, x.id}, a, b});
}

void OverlapPass::report() {
  // Merge by key: a pair that goes on touching keeps its entry, a new one gets one.
  next_.clear();
  size_t w = 0;
  for (const Touch& t : now_) {
    while (w < touching_.size() && touching_[w].key < t.key) ++w;
    if (w < touching_.size() && touching_[w].key == t.key) {
      touching_[w].stays = true;
      Pair& kept = next_.emplace_back(std::move(touching_[w++]));
      kept.fresh = kept.stays = false;
    } else {
      next_.push_back({t.key, Ref<Collider>(bodies_[t.first].collider), Ref<Collider>(bodies_[t.second].collider), true, false});
    }
  }
  // Hooks below may add colliders or move things; this step's pairs are settled by now.
  auto notify = [](Collider* self, Collider* other, bool enter) {
    GameObject* o = self->gameObject();
    bool trigger = self->isTrigger || other->isTrigger;
    for (size_t k = 0; k < o->components().size(); ++k) {
      Behaviour* beh = o->components()[k]->behaviour();
      if (!beh || !beh->created()) continue;
      if (!enter) { if (trigger) beh->onTriggerExit(*other); }
      else if (trigger) beh->onTriggerEnter(*other);
      else beh->onCollisionEnter(*other);
    }
  };
  for (Pair& p : next_) {
    if (!p.fresh) continue;
    if (p.first && p.second) notify(p.first.get(), p.second.get(), true);
    if (p.first && p.second) notify(p.second.get(), p.first.get(), true);
  }
  for (Pair& p : touching_) {
    if (p.stays) continue;
    if (p.first && p.second) notify(p.first.get(), p.second.get(), false);
    if (p.first && p.second) notify(p.second.get(), p.first.get(), false);
  }
  std::swap(touching_, next_);
  next_.clear();
}

}  // namespace eng
