// Scene objects: hierarchy and activation hooks.
#include "engine/object.h"

#include <typeindex>
#include <unordered_map>

#include "engine/engine.h"

namespace eng {

uint32_t componentTypeNumber(const std::type_info& type) {
  static std::unordered_map<std::type_index, uint32_t> numbers;
  // The map's size is read before the insertion, so the first type gets 0 and the next 1; a type
  // already present keeps its number.
  return numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(numbers.size())).first->second;
}

Engine& Component::engine() const { return object_->engine(); }
Log& Component::log() const { return engine().log(); }
Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Application& Component::app() const { return engine().app(); }
Screen& Component::screen() const { return engine().screen(); }
PointerState& Component::pointerState() const { return engine().pointerState(); }
QualitySettings& Component::quality() const { return engine().quality(); }
Random& Component::random() const { return engine().random(); }

// A component not yet attached to an object counts as inactive.
bool Component::isActiveAndEnabled() const { return object_ && object_->activeInHierarchy(); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && Component::isActiveAndEnabled(); }

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  GameObject* o = gameObject();
  if (o && collider()) ++o->engine().stepSwitches_;  // the fixed step gathers it or not
  // Otherwise only the flag changes, and propagateActivation or attach reads it when the behaviour
  // is created or its object becomes active.
  if (!o || !o->live_ || !o->activeInHierarchy() || !created_) return;
  if (on) runEnable();
  else runDisable();
}

void Behaviour::invoke(const std::string& method, float delay) { engine().invoke(this, method, delay); }
void Behaviour::cancelInvoke(const std::string& method) { engine().cancelInvoke(this, method); }
bool Behaviour::isInvoking(const std::string& method) const { return engine().isInvoking(const_cast<Behaviour*>(this), method); }
void Behaviour::startRoutine(Routine r) { engine().startRoutine(this, std::move(r)); }
void Behaviour::stopAllRoutines() { engine().stopRoutines(this); }

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {
  engine_->indexTag(this);
}

GameObject::~GameObject() {
  // The engine has to outlive its objects, since each one takes itself out of the tag index here.
  engine_->unindexTag(this);
  engine_->hierarchyChanged();
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  // The index is given only the object, so it is called while tag_ still holds the old tag, and
  // again once the new one is in place.
  engine_->unindexTag(this);
  tag_ = std::move(t);
  engine_->indexTag(this);
  engine_->hierarchyChanged();
}

// Only roots hold a scene pointer, so this climbs to the root; null when that root sits in no
// scene.
Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// Looks at direct children only; of several with the same name the first wins.
GameObject* GameObject::child(const std::string& childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

// Relies on the parent's cached state being current, hence the walk from the top down. It only
// sets flags and runs no hooks.
void GameObject::refreshActive() {
  bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children's states follow from this one
  activeInHierarchy_ = now;
  for (auto& c : children_) c->refreshActive();
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  bool was = live_ && activeInHierarchy_;
  active_ = on;
  // The whole subtree's flags are settled before the first hook runs, so hooks see the final
  // state. Under a hidden parent the own switch changes but was and now are both false, and no
  // hook runs.
  refreshActive();
  engine_->hierarchyChanged();
  bool now = live_ && activeInHierarchy_;
  if (was != now) propagateActivation(now);
}

// Takes ownership and returns a plain pointer to the object. Without a parent, `scene` must not be
// null. Activation hooks are left to the caller, which compares the state before and after.
GameObject* GameObject::link(std::unique_ptr<GameObject> obj, GameObject* parent, Scene* scene) {
  GameObject* raw = obj.get();
  raw->parent_ = parent;
  raw->scene_ = parent ? nullptr : scene;
  if (parent) parent->children_.push_back(std::move(obj));
  else scene->roots_.push_back(std::move(obj));
  raw->refreshActive();
  raw->markMoved();  // composed under another parent now
  raw->engine_->hierarchyChanged();
  return raw;
}

std::unique_ptr<GameObject> GameObject::unlink() {
  std::vector<std::unique_ptr<GameObject>>* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it)
    if (it->get() == this) {
      // Ownership moves out before the erase, which would otherwise destroy this object inside its
      // own method. parent_ and scene_ keep their old values until link overwrites them.
      std::unique_ptr<GameObject> self = std::move(*it);
      list->erase(it);
      engine_->hierarchyChanged();
      return self;
    }
  return nullptr;
}

// Runs the hooks of this object and of its children that follow it into or out of the hierarchy.
// Hooks may change the hierarchy, so every step re-checks the state it relies on.
void GameObject::propagateActivation(bool nowActive) {
  // Goes by index because a hook may attach components and reallocate the vector. One added that
  // way is reached again here, but created_ and enableRan_ keep its hooks from running twice.
  for (size_t i = 0; i < components_.size(); ++i) {
    Behaviour* b = components_[i]->behaviour();
    if (!b) continue;
    if (nowActive) {
      if (!activeInHierarchy()) return;
      if (!b->created_) {
        // Set before the hook, so that an activation change made inside onCreate cannot create it
        // a second time.
        b->created_ = true;
        engine_->noteCreated(b);
        b->onCreate();
      }
      if (b->enabled_ && activeInHierarchy()) b->runEnable();
    } else {
      if (b->created_ && b->enabled_) b->runDisable();
      // Routines end when the object goes inactive, even those of a disabled behaviour;
      // setEnabled(false) by itself does not stop them.
      engine_->stopRoutines(b);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* c = children_[i].get();
    // A child whose own switch is off was inactive before and stays so, and its subtree is skipped
    // with it.
    if (c->active_ && c->live_ && (!nowActive || activeInHierarchy())) c->propagateActivation(nowActive);
  }
}

void GameObject::runActivationHooks() {
  // Marks the whole subtree live before any hook runs, because propagateActivation passes over
  // children that are not live.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->live_ = true;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  if (activeInHierarchy()) propagateActivation(true);
}

Component* GameObject::attach(std::unique_ptr<Component> c, unsigned hooks) {
  Component* raw = c.get();
  raw->object_ = this;
  // typeid on the dereferenced pointer gives the concrete type, even when the component came in
  // through a base pointer.
  raw->type_ = engine_->types().find(std::type_index(typeid(*raw)));
  raw->typeNo_ = componentTypeNumber(typeid(*raw));
  raw->id_ = ++engine_->seq_;
  components_.push_back(std::move(c));
  ++engine_->componentChanges_;
  auto* b = dynamic_cast<Behaviour*>(raw);
  raw->behaviour_ = b;
  if (b) {
    b->hooks_ = hooks;
    b->collider_ = b->asCollider();
    if (b->collider_) {
      hasColliders_ = true;
      engine_->hierarchyChanged();  // the collider queries' list gains it
    }
  }
  // On an object that is not live or not active, creation waits for propagateActivation.
  if (b && live_ && activeInHierarchy()) {
    b->created_ = true;
    engine_->noteCreated(b);
    b->onCreate();
    if (b->enabled_ && activeInHierarchy()) b->runEnable();
  }
  return raw;
}

Component* GameObject::componentOfType(const std::string& typeName) const {
  // Components without type info are passed over; the first match in order of attachment is
  // returned.
  for (auto& c : components_)
    if (c->typeInfo() && c->typeInfo()->isA(typeName)) return c.get();
  return nullptr;
}

void GameObject::setParentKeepingWorld(GameObject* newParent) {
  // Read before the move, since all three are composed through the old parents.
  Vec3 position = worldPosition();
  Vec3 rotation = worldRotation();
  Vec3 scale = worldScale();
  setParent(newParent);
  // Asks parent_, not newParent, because setParent may have left the object where it was.
  Vec3 ps = parent_ ? parent_->worldScale() : Vec3{1, 1, 1};
  // Divides out the new parent's scale: a world scale of 6 under a parent of 2 gives a local 3. An
  // axis the parent flattens to 0 gets 0 instead of a division by zero.
  setLocalScale({ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0});
  setWorldRotation(rotation);
  setWorldPosition(position);
}

void GameObject::setParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Found before link replaces parent_, as the way to the scene leads through the old parents.
  Scene* sc = scene();
  if (!newParent && !sc) return;  // a root needs a scene to sit in
  bool was = live_ && activeInHierarchy_;
  std::unique_ptr<GameObject> self = unlink();
  if (!self) return;
  link(std::move(self), newParent, sc);
  bool now = live_ && activeInHierarchy_;
  // Hooks run only when the move changes the active state; going from one active parent to another
  // runs none.
  if (was != now) propagateActivation(now);
}

}  // namespace eng
