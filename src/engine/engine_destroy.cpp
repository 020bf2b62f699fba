// Destruction: objects and components go at the end of the frame (or after a delay), with their
// disable and destroy hooks.
#include <algorithm>

#include "engine/engine.h"

namespace eng {

void Engine::destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    timedDestroys_.push_back({Ref<GameObject>(obj), time_.time + delay});
    return;
  }
  if (obj->destroyPending_) return;
  obj->destroyPending_ = true;
  hierarchyChanged();  // look-ups stop finding it at once
  dueDestroys_.push_back(Ref<GameObject>(obj));
}

void Engine::destroy(Component* c) {
  if (c) dueComponentDestroys_.push_back(Ref<Component>(c));
}

void Engine::killObject(GameObject* obj) {
  if (obj->live_ && obj->activeInHierarchy()) obj->propagateActivation(false);
  std::vector<GameObject*> all{obj};
  for (size_t i = 0; i < all.size(); ++i)
    for (auto& c : all[i]->children_) all.push_back(c.get());
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (Behaviour* b = c->behaviour()) {
        if (b->created_) b->onDestroy();
        stopRoutines(b);
        forget(b);
      }
  obj->unlink();  // and the object goes with it
}

void Engine::endOfFrame() {
  std::erase_if(timedDestroys_, [&](auto& t) {
    if (!t.first) return true;
    if (t.second > time_.time + 1e-6) return false;
    destroy(t.first.get());
    return true;
  });
  for (size_t i = 0; i < dueComponentDestroys_.size(); ++i) {
    Component* c = dueComponentDestroys_[i].get();
    if (!c) continue;
    GameObject* o = c->gameObject();
    if (Behaviour* b = c->behaviour()) {
      if (b->created_ && b->enabled_ && o->activeInHierarchy()) b->runDisable();
      if (b->created_) b->onDestroy();
      stopRoutines(b);
      forget(b);
    }
    std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    o->collidersMoved();  // it may have been what heard its colliders' contacts
    ++componentChanges_;
  }
  dueComponentDestroys_.clear();
  for (size_t i = 0; i < dueDestroys_.size(); ++i)
    if (GameObject* o = dueDestroys_[i].get()) killObject(o);
  dueDestroys_.clear();
  compactHookLists();
}

}  // namespace eng
