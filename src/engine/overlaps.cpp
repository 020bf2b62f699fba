#include "engine/overlaps.h"

#include "engine/physics.h"

namespace eng {

void OverlapPass::run(const std::vector<Collider*>& colliders) {
  auto& was = touching_;
  std::map<PairKey, std::pair<Ref<Collider>, Ref<Collider>>> now;
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j) {
      Collider* a = colliders[i];
      Collider* b = colliders[j];
      if (a->gameObject() == b->gameObject() || !a->overlaps(*b)) continue;
      PairKey key = a->id_ < b->id_ ? PairKey{a->id_, b->id_} : PairKey{b->id_, a->id_};
      now.emplace(key, std::make_pair(Ref<Collider>(a), Ref<Collider>(b)));
    }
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
  for (auto& [key, pair] : now) {
    if (was.count(key)) continue;
    if (pair.first && pair.second) notify(pair.first.get(), pair.second.get(), true);
    if (pair.first && pair.second) notify(pair.second.get(), pair.first.get(), true);
  }
  for (auto& [key, pair] : was) {
    if (now.count(key)) continue;
    if (pair.first && pair.second) notify(pair.first.get(), pair.second.get(), false);
    if (pair.first && pair.second) notify(pair.second.get(), pair.first.get(), false);
  }
  was = std::move(now);
}

}  // namespace eng
