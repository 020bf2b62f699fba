// Objects joining the hierarchy, and the look-ups: by type, by tag (through the tag index), by path.
#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_file.h"

namespace eng {

// Takes ownership of a built object tree, hangs it under parent or makes it a root, and returns
// the raw pointer the scene tree now owns. Both instantiate overloads and createObject end here,
// so placing and hook order are settled in one spot.
GameObject* Engine::adopt(std::unique_ptr<GameObject> obj, GameObject* parent, const Vec3* position) {
  Scene* s = nullptr;
  if (!parent) {
    s = activeScene();
    // A root needs a scene to own it. With none loaded, one is made, which then becomes the active
    // scene.
    if (!s) s = &createScene("Untitled");
  }
  GameObject* raw = GameObject::link(std::move(obj), parent, s);
  // Placed before its hooks run, as they may read where they are.
  if (position) raw->setWorldPosition(*position);
  // Under a parent that is not live, the hooks are not run here.
  if (!parent || parent->live_) raw->runActivationHooks();
  return raw;
}

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
  return adopt(std::make_unique<GameObject>(*this, name), parent);
}

// The template's objects, or null (logged) when it cannot be built.
static std::unique_ptr<GameObject> buildFrom(Engine& engine, const TemplateRef& tpl) {
  // A null reference and a failed build both end as a log entry and a null result, so a bad
  // template does not throw into game code and callers of instantiate must check for null.
  if (!tpl) {
    engine.log().error("instantiate: no template");
    return nullptr;
  }
  try {
    return SceneFile::buildTemplate(engine, *tpl);
  } catch (const std::exception& e) {
    engine.log().error(std::string("instantiate failed: ") + e.what());
    return nullptr;
  }
}

GameObject* Engine::instantiate(const TemplateRef& tpl, GameObject* parent) {
  auto root = buildFrom(*this, tpl);
  return root ? adopt(std::move(root), parent) : nullptr;
}

GameObject* Engine::instantiate(const TemplateRef& tpl, const Vec3& position, const Vec3& rotation,
                                GameObject* parent) {
  auto root = buildFrom(*this, tpl);
  if (!root) return nullptr;
  // Set before adopt, so that the hooks already see it. The rotation is local to the parent, while
  // the position passed on is in world space.
  root->setLocalRotation(rotation);
  return adopt(std::move(root), parent, &position);
}

// ---------------------------------------------------------------- look-ups

bool Engine::visitActive(const std::function<bool(GameObject&)>& fn) const {
  // Returns true to stop the whole walk, false to go on. An object that is inactive or on its way
  // out cuts off its entire subtree. The loops index and read the size afresh on each turn, so
  // children added by fn do not leave an iterator dangling.
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf() || o.destroyPending_) return false;
    if (fn(o)) return true;
    for (size_t i = 0; i < o.children().size(); ++i)
      if (walk(*o.children()[i])) return true;
    return false;
  };
  for (Scene* s : scenes())
    for (size_t i = 0; i < s->roots().size(); ++i)
      if (walk(*s->roots()[i])) return true;
  return false;
}

// The first hit in scene order wins, the persistent scene coming last. The walk tests only
// objects, so the component's own enabled state is checked here.
Component* Engine::findFirstWhere(bool (*match)(const Component&)) const {
  Component* found = nullptr;
  visitActive([&](GameObject& o) {
    for (auto& c : o.components())
      if (match(*c) && c->isActiveAndEnabled()) { found = c.get(); return true; }
    return false;
  });
  return found;
}

// Like findFirstWhere, but matched by registered type name; components without type info are
// passed over.
Component* Engine::findFirstByType(const std::string& typeName) const {
  Component* found = nullptr;
  visitActive([&](GameObject& o) {
    for (auto& c : o.components())
      if (c->typeInfo() && c->typeInfo()->isA(typeName) && c->isActiveAndEnabled()) { found = c.get(); return true; }
    return false;
  });
  return found;
}

// The object remembers its slot in the list, so unindexTag can take it out without a search.
void Engine::indexTag(GameObject* o) {
  std::vector<GameObject*>& members = tags_[o->tag_].members;
  o->tagSlot_ = members.size();
  members.push_back(o);
}

// Fills the gap with the last member: removing A from [A, B, C] moves C to slot 0 and leaves [C,
// B]. List order is therefore arbitrary, and tagged() sorts. The entry is looked up by tag_, so
// this must run before the tag changes.
void Engine::unindexTag(GameObject* o) {
  auto it = tags_.find(o->tag_);
  if (it == tags_.end()) return;
  std::vector<GameObject*>& members = it->second.members;
  // An object that is not in the list, or whose slot holds another, leaves the index untouched.
  if (o->tagSlot_ >= members.size() || members[o->tagSlot_] != o) return;
  members[o->tagSlot_] = members.back();
  members[o->tagSlot_]->tagSlot_ = o->tagSlot_;
  members.pop_back();
}

// What a walk of the loaded scenes over active objects reaches: active in the hierarchy, neither
// it nor a parent on its way out, and in a loaded scene (not a template being built).
bool Engine::findable(const GameObject& o) const {
  if (!o.activeInHierarchy_) return false;
  const GameObject* p = &o;
  for (; p->parent_; p = p->parent_)
    if (p->destroyPending_) return false;
  // The loop ends on the root without testing it, so its pending flag is checked here, as is the
  // scene.
  return !p->destroyPending_ && p->scene_;
}

// Scene order: the loaded scenes in turn, each depth first from its roots.
void Engine::sortInSceneOrder(std::vector<GameObject*>& objects) const {
  if (objects.size() < 2) return;
  std::vector<Scene*> order = scenes();
  auto placeOf = [&](const GameObject* o) {
    // The second child of the first root in the first scene collects [1, 0, 0], which reverses to
    // [0, 0, 1]. Its parent is [0, 0], a prefix, and so sorts before it. Each object must have a
    // scene, which findable() has made sure of for tagged().
    std::vector<size_t> place;  // from the object up to its scene; compared reversed
    for (; o->parent_; o = o->parent_) {
      auto& sib = o->parent_->children_;
      place.push_back(std::find_if(sib.begin(), sib.end(), [o](auto& c) { return c.get() == o; }) - sib.begin());
    }
    auto& roots = o->scene_->roots_;
    place.push_back(std::find_if(roots.begin(), roots.end(), [o](auto& c) { return c.get() == o; }) - roots.begin());
    place.push_back(std::find(order.begin(), order.end(), o->scene_) - order.begin());
    std::reverse(place.begin(), place.end());
    return place;
  };
  std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
  keyed.reserve(objects.size());
  // Places are worked out once per object, not in each comparison, as every one searches the
  // sibling lists.
  for (GameObject* o : objects) keyed.emplace_back(placeOf(o), o);
  std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
}

// Returns a cached list, rebuilt only when hierarchyVersion_ has moved. Whatever changes an answer
// of findable() must move that version, or a stale list is handed out. The reference is to the
// cache itself, so a later call may rewrite it under the caller.
const std::vector<GameObject*>& Engine::tagged(const std::string& tag) const {
  static const std::vector<GameObject*> none;
  auto it = tags_.find(tag);
  if (it == tags_.end()) return none;
  TagEntry& e = it->second;
  if (e.foundAt != hierarchyVersion_) {
    e.found.clear();
    for (GameObject* o : e.members)
      if (findable(*o)) e.found.push_back(o);
    sortInSceneOrder(e.found);
    e.foundAt = hierarchyVersion_;
  }
  return e.found;
}

// A copy, which the caller may keep or loop over while the hierarchy changes.
std::vector<GameObject*> Engine::findWithTag(const std::string& tag) const { return tagged(tag); }

// Splits at each slash: "A/B" gives A and B, and an empty path gives one empty name. Only the
// first root of that name in each scene is followed, and root() does not ask whether it is active.
GameObject* Engine::findPath(const std::string& path) const {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (Scene* s : scenes()) {
    GameObject* o = s->root(parts[0]);
    for (size_t i = 1; o && i < parts.size(); ++i) o = o->child(parts[i]);
    if (o) return o;
  }
  return nullptr;
}

GameObject* Scene::root(const std::string& name) const {
  for (auto& r : roots_)
    if (r->name == name) return r.get();
  return nullptr;
}

}  // namespace eng
