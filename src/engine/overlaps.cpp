// A sort-and-sweep along the axis the colliders spread most finds the pairs whose boxes meet;
// only those get the exact test. Pairs are then merged with the last step's, by key.
#include "engine/overlaps.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

namespace {
float coord(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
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
    if (auto* b = dynamic_cast<const Behaviour*>(comp.get()); b && b->created() && b->hearsContacts()) return true;
  return false;
}
bool numbers(const Bounds& b) {
  bool yes = true;
  for (int i = 0; i < 3; ++i) yes = yes && !std::isnan(b.lo[i]) && !std::isnan(b.hi[i]);
  return yes;
}
}  // namespace

void OverlapPass::run(const ColliderCache& shapes) {
  gather(shapes);
  sort();
  sweep();
  report();
}

void OverlapPass::gather(const ColliderCache& shapes) {
  sameBodies_ = colliders_ == lastColliders_;
  std::swap(bodies_, lastBodies_);
  bodies_.clear();
  boxes_.clear();
  moved_.clear();
  numbers_.clear();
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (Collider* c : colliders_) {
    // Colliders on an object on its way out are still in the step but not in the cache.
    const ColliderCache::Entry* cached = shapes.entryOf(*c);
    const Body& b = bodies_.emplace_back(Body{c, c->gameObject(), c->id_, cached ? cached->shape : c->worldShape(), hears(*c)});
    const Bounds& box = boxes_.emplace_back(cached ? cached->box : Bounds::of(b.shape));
    // A pointer can come back as a new collider at the same address; its id cannot.
    const Body* was = sameBodies_ ? &lastBodies_[bodies_.size() - 1] : nullptr;
    // One that starts or stops hearing is tested again, as if it had moved.
    moved_.push_back(!was || was->id != b.id || !same(b.shape, was->shape) || was->hears != b.hears);
    numbers_.push_back(numbers(box));
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], coord(b.shape.center, i));
      hi[i] = std::max(hi[i], coord(b.shape.center, i));
    }
  }
  // Sweeping along the widest spread keeps the runs of boxes that overlap on that axis short.
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (hi[i] - lo[i] > hi[axis] - lo[axis]) axis = i;
  // Last step's order says nothing about another axis (its touching pairs still hold).
  keepOrder_ = sameBodies_ && axis == axis_;
  axis_ = axis;
  std::swap(colliders_, lastColliders_);
  colliders_.clear();
}

// Bodies mostly keep their places along the axis from one step to the next, so last step's order,
// its boxes brought up to date and sorted again by insertion, takes about one pass; without it, a
// full sort.
void OverlapPass::sort() {
  loose_.clear();
  for (uint32_t k = 0; k < bodies_.size(); ++k)
    if (!numbers_[k]) loose_.push_back(k);
  bool reuse = keepOrder_ && order_.size() + loose_.size() == bodies_.size();
  for (size_t i = 0; reuse && i < order_.size(); ++i) {
    uint32_t k = order_[i].body;
    order_[i].box = boxes_[k];
    order_[i].moved = moved_[k];
    reuse = numbers_[k];
  }
  auto low = [axis = axis_](const Swept& s) { return s.box.lo[axis]; };
  if (!reuse) {
    order_.clear();
    for (uint32_t k = 0; k < bodies_.size(); ++k)
      if (numbers_[k]) order_.push_back({boxes_[k], k, static_cast<bool>(moved_[k])});
    std::sort(order_.begin(), order_.end(), [&](const Swept& a, const Swept& b) { return low(a) < low(b); });
    return;
  }
  for (size_t i = 1; i < order_.size(); ++i) {
    Swept s = order_[i];
    size_t j = i;
    for (; j > 0 && low(s) < low(order_[j - 1]); --j) order_[j] = order_[j - 1];
    order_[j] = s;
  }
}

// Two bodies whose shapes are last step's touch as they did then; only pairs with a body that
// moved (or is new) get tested.
void OverlapPass::sweep() {
  std::swap(now_, lastNow_);
  now_.clear();
  if (sameBodies_)
    for (const Touch& t : lastNow_)
      if (!moved_[t.first] && !moved_[t.second]) now_.push_back(t);
  auto check = [&](uint32_t a, uint32_t b) {
    if (moved_[a] || moved_[b]) test(a, b);
  };
  for (size_t i = 0; i < order_.size(); ++i) {
    const Swept& a = order_[i];
    for (size_t j = i + 1; j < order_.size() && order_[j].box.lo[axis_] <= a.box.hi[axis_]; ++j)
      if ((a.moved || order_[j].moved) && a.box.meets(order_[j].box)) test(a.body, order_[j].body);
  }
  // A volume with no number in it (a NaN from a broken transform) has no place on the sweep; the
  // exact test still decides for it, against every other body.
  for (size_t i = 0; i < loose_.size(); ++i) {
    for (const Swept& s : order_) check(loose_[i], s.body);
    for (size_t j = i + 1; j < loose_.size(); ++j) check(loose_[i], loose_[j]);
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
