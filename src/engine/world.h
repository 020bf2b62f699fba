// What a behaviour asks of the engine it runs on: objects made, found and destroyed, scenes loaded,
// the time scale, the profile, and the per-engine services (log, time, input, application). A
// handle, so that a file that only asks these includes this header and not the engine's class: a
// change to the engine's insides recompiles only what owns or steps an engine (the engine itself,
// the clients, the tests).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace eng {

class PrefsStore;
class AudioRecord;
struct Value;
struct Template;
using TemplateRef = std::shared_ptr<const Template>;

// Whether `c` is a T, for the look-ups that take a test of a component.
template <class T>
bool componentIs(const Component& c) {
  return componentAs<T>(&c) != nullptr;
}

class World {
 public:
  // Not explicit: wherever a world is asked for, an engine will do.
  World(Engine& engine) : engine_(&engine) {}
  // The world of the engine the game's static operations talk to (see Engine::current).
  static World current();
  // The same, or nothing while no engine runs.
  static std::optional<World> currentOrNull();
  Engine& engine() const { return *engine_; }

  // --- objects
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr) const;
  GameObject* instantiate(const TemplateRef& tpl, GameObject* parent = nullptr) const;
  GameObject* instantiate(const TemplateRef& tpl, const Vec3& position, const Vec3& rotation,
                          GameObject* parent = nullptr) const;
  void destroy(GameObject* obj, float delay = 0) const;
  void destroy(Component* c) const;
  void dontDestroyOnLoad(GameObject* obj) const;

  // --- look-ups (see Engine for what each sees)
  template <class T>
  T* findFirst() const {
    Component* c = findFirstWhere(&componentIs<T>);
    return c ? componentAs<T>(c) : nullptr;
  }
  Component* findFirstWhere(bool (*match)(const Component&)) const;
  Component* findFirstByType(const std::string& typeName) const;
  std::vector<GameObject*> findWithTag(const std::string& tag) const;
  const std::vector<GameObject*>& tagged(const std::string& tag) const;
  unsigned long long contentVersion() const;
  GameObject* findPath(const std::string& path) const;

  // The one component of type T on a root object of the loaded scenes; when there is none yet, a
  // new object named `name` carries it in the persistent scene. For stand-in services that every
  // scene shares.
  template <class T>
  T& service(const std::string& name) const {
    for (Scene* s : scenes())
      for (auto& root : s->roots())
        if (auto* t = root->getComponent<T>(); t && !root->destroyed()) return *t;
    GameObject* obj = createObject(name);
    dontDestroyOnLoad(obj);
    return *obj->addComponent<T>();
  }

  // --- scenes
  void loadScene(const std::string& name) const;
  void loadScene(int buildIndex) const;
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name) const;
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex) const;
  Scene* activeScene() const;
  std::vector<Scene*> scenes() const;  // loaded scenes, the persistent scene last

  // --- the engine's services (engine/services.h), time scale, the profile, calls by name
  Log& log() const;
  Time& time() const;
  Input& input() const;
  Application& app() const;
  PointerState& pointerState() const;
  Random& random() const;
  void setTimeScale(float s) const;
  float timeScale() const;
  PrefsStore& prefs() const;
  bool hasPrefs() const;
  void afterCommit(std::function<void()> then) const;
  AudioRecord& audio() const;
  bool callMethod(Component& c, const std::string& method, const Value& arg, std::string* why = nullptr) const;

 private:
  Engine* engine_;
};

}  // namespace eng
