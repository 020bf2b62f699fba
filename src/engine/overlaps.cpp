// A sort-and-sweep along the axis the colliders spread most finds the pairs whose boxes meet;
// only those get the exact test. Pairs are then merged with the last step's, by key.
#include "engine/overlaps.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The exact tests round differently from the boxes' ends; a margin far above float rounding keeps
// the sweep from ever dropping a pair the exact test would accept.
float margin(float center, float extent) { return 1e-5f * (std::fabs(center) + extent) + 1e-6f; }
float coord(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

void OverlapPass::run(const ColliderCache& shapes) {
  gather(shapes);
  sweep();
  report();
}

void OverlapPass::gather(const ColliderCache& shapes) {
  bodies_.clear();
  order_.clear();
  loose_.clear();
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (Collider* c : colliders_) {
    // Colliders on an object on its way out are still in the step but not in the cache.
    const Shape* cached = shapes.shapeOf(*c);
    Body b{c, c->gameObject(), c->id_, cached ? *cached : c->worldShape(), {}, {}};
    for (int i = 0; i < 3; ++i) {
      float center = coord(b.shape.center, i);
      float extent = b.shape.sphere ? b.shape.radius : coord(b.shape.half, i);
      float pad = margin(center, extent);
      b.lo[i] = center - extent - pad;
      b.hi[i] = center + extent + pad;
      lo[i] = std::min(lo[i], center);
      hi[i] = std::max(hi[i], center);
    }
    bodies_.push_back(b);
  }
  colliders_.clear();
  // Sweeping along the widest spread keeps the runs of boxes that overlap on that axis short.
  axis_ = 0;
  for (int i = 1; i < 3; ++i)
    if (hi[i] - lo[i] > hi[axis_] - lo[axis_]) axis_ = i;
  for (uint32_t k = 0; k < bodies_.size(); ++k) {
    const Body& b = bodies_[k];
    bool numbers = true;
    for (int i = 0; i < 3; ++i) numbers = numbers && !std::isnan(b.lo[i]) && !std::isnan(b.hi[i]);
    if (numbers) order_.emplace_back(b.lo[axis_], k);
    else loose_.push_back(k);
  }
}

void OverlapPass::sweep() {
  now_.clear();
  std::sort(order_.begin(), order_.end());
  for (size_t i = 0; i < order_.size(); ++i) {
    const Body& a = bodies_[order_[i].second];
    for (size_t j = i + 1; j < order_.size() && order_[j].first <= a.hi[axis_]; ++j) {
      const Body& b = bodies_[order_[j].second];
      if (a.lo[0] <= b.hi[0] && b.lo[0] <= a.hi[0] && a.lo[1] <= b.hi[1] && b.lo[1] <= a.hi[1] &&
          a.lo[2] <= b.hi[2] && b.lo[2] <= a.hi[2])
        test(order_[i].second, order_[j].second);
    }
  }
  // A volume with no number in it (a NaN from a broken transform) has no place on the sweep; the
  // exact test still decides for it, against every other body.
  for (size_t i = 0; i < loose_.size(); ++i) {
    for (const auto& [lo, k] : order_) test(loose_[i], k);
    for (size_t j = i + 1; j < loose_.size(); ++j) test(loose_[i], loose_[j]);
  }
  std::sort(now_.begin(), now_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

void OverlapPass::test(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  const Body& x = bodies_[a];
  const Body& y = bodies_[b];
  if (x.object == y.object || !x.shape.overlaps(y.shape)) return;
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
      auto* beh = dynamic_cast<Behaviour*>(o->components()[k].get());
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
