// The world's requests, each handed to its engine.
#include "engine/world.h"

#include "engine/engine.h"

namespace eng {

// Passes each request on to the engine whose pointer the handle holds. A World keeps no other
// state, so its copies all address the same engine, and its methods can be const while the engine
// changes. It does not own the engine and must not be used after the engine is gone. Static game
// code gets its handle from current() or currentOrNull(), a component from world().
World World::current() { return Engine::current(); }
std::optional<World> World::currentOrNull() {
  if (Engine* e = Engine::currentOrNull()) return World(*e);
  return std::nullopt;
}
// The constructor of World is not explicit, so the engine converts to a handle on return.
World Component::world() const { return engine(); }

GameObject* World::createObject(const std::string& name, GameObject* parent) const {
  return engine_->createObject(name, parent);
}
GameObject* World::instantiate(const TemplateRef& tpl, GameObject* parent) const {
  return engine_->instantiate(tpl, parent);
}
GameObject* World::instantiate(const TemplateRef& tpl, const Vec3& position, const Vec3& rotation,
                               GameObject* parent) const {
  return engine_->instantiate(tpl, position, rotation, parent);
}
void World::destroy(GameObject* obj, float delay) const { engine_->destroy(obj, delay); }
void World::destroy(Component* c) const { engine_->destroy(c); }
void World::dontDestroyOnLoad(GameObject* obj) const { engine_->dontDestroyOnLoad(obj); }

// The test is a plain function pointer and cannot carry captures; findFirst passes componentIs<T>
// here and casts the result itself.
Component* World::findFirstWhere(bool (*match)(const Component&)) const { return engine_->findFirstWhere(match); }
Component* World::findFirstByType(const std::string& typeName) const { return engine_->findFirstByType(typeName); }
// The caller gets a vector of its own, where tagged() passes on a reference without copying.
std::vector<GameObject*> World::findWithTag(const std::string& tag) const { return engine_->findWithTag(tag); }
const std::vector<GameObject*>& World::tagged(const std::string& tag) const { return engine_->tagged(tag); }
unsigned long long World::contentVersion() const { return engine_->contentVersion(); }
GameObject* World::findPath(const std::string& path) const { return engine_->findPath(path); }

void World::loadScene(const std::string& name) const { engine_->loadScene(name); }
void World::loadScene(int buildIndex) const { engine_->loadScene(buildIndex); }
// The returned pointer shares ownership of the load, so a caller may hold on to it across frames.
std::shared_ptr<AsyncLoad> World::loadSceneAsync(const std::string& name) const { return engine_->loadSceneAsync(name); }
std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) const { return engine_->loadSceneAsync(buildIndex); }
Scene* World::activeScene() const { return engine_->activeScene(); }
std::vector<Scene*> World::scenes() const { return engine_->scenes(); }

void World::setTimeScale(float s) const { engine_->setTimeScale(s); }
float World::timeScale() const { return engine_->timeScale(); }
PrefsStore& World::prefs() const { return engine_->prefs(); }
bool World::hasPrefs() const { return engine_->hasPrefs(); }
// Taken by value and moved on, so the callback's captures are not copied again here.
void World::afterCommit(std::function<void()> then) const { engine_->afterCommit(std::move(then)); }
// This and the accessors below return references: a change made through them lands in the object
// the engine handed out, not in a copy.
Log& World::log() const { return engine_->log(); }
Time& World::time() const { return engine_->time(); }
Input& World::input() const { return engine_->input(); }
Application& World::app() const { return engine_->app(); }
PointerState& World::pointerState() const { return engine_->pointerState(); }
Random& World::random() const { return engine_->random(); }
AudioRecord& World::audio() const { return engine_->audio(); }
// The reason pointer defaults to null in the header and is passed on as it is.
bool World::callMethod(Component& c, const std::string& method, const Value& arg, std::string* why) const {
  return engine_->callMethod(c, method, arg, why);
}

}  // namespace eng
