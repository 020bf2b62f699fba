// The engine: owns the scenes, runs frames in a fixed order, and offers the services behaviours use.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/colliders.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/overlaps.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/world.h"

namespace eng {

class PrefsStore;
class AudioRecord;
class Gui;
class Collider;

struct EngineConfig {
  std::filesystem::path contentDir = WARRIOR_CONTENT_DIR;
  uint32_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game's static operations talk to: the most recently created one still alive.
  static Engine& current();
  static Engine* currentOrNull();

  TypeRegistry& types() { return types_; }
  Log& log() { return log_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Input& pendingInput() { return pending_; }  // what the next frame will sample
  // Hands the next frame what the player did since the last one (clicks, touches, keys, the
  // focus): it runs at the frame's input stage, before sampling, so that what its handlers write
  // commits with the frame. Deliveries run in the order given; one given meanwhile waits a frame.
  void deliverInput(std::function<void()> delivery) { deliveries_.push_back(std::move(delivery)); }
  PointerState& pointerState() { return pointerState_; }
  Application& app() { return app_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  QualitySettings& quality() { return quality_; }
  Random& random() { return random_; }
  Assets& assets() { return assets_; }
  AudioRecord& audio() { return *audio_; }
  PrefsStore& prefs();
  bool hasPrefs() const { return prefs_ != nullptr; }
  void setPrefs(std::unique_ptr<PrefsStore> store);

  // --- frames
  void step(float realDelta);
  // Runs `then` once what has been written to the profile so far is committed: at once outside a
  // frame when nothing waits, else after the frame's commit (or the first later one that lands),
  // so that news of a write never reaches the outside before the write does.
  void afterCommit(std::function<void()> then);
  void runFrames(int n, float realDelta = 1.0f / 30.0f);
  void setTimeScale(float s) { time_.timeScale = s; }
  float timeScale() const { return time_.timeScale; }
  void drawGui(Gui& gui);  // immediate-mode GUI pass, window only
  // Tells every started, enabled behaviour that the application lost or regained the focus.
  void applicationFocus(bool hasFocus);

  // --- scenes
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(const std::string& name) const;
  // What is wrong with the build list (an empty list or name, a name listed twice, one with no
  // scene file), so that a start can refuse it at once; empty when every entry can be loaded.
  std::string checkBuildList() const;
  // Loads at once, replacing every loaded scene; throws LoadError (nothing changes then).
  Scene& loadSceneNow(const std::string& name);
  // Blocking load requested now, carried out at the start of the next frame.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  // A requested load that failed (the loaded scenes stay) is logged with its reason, counted, and
  // told to these listeners, so that the game can tell the player and a scripted run can fail.
  void onSceneLoadFailed(std::function<void(const std::string& why)> listener);
  int failedSceneLoads() const { return failedSceneLoads_; }
  Scene* activeScene() const;
  std::vector<Scene*> scenes() const;  // loaded scenes, the persistent scene last
  Scene& createScene(const std::string& name);  // an empty scene, for code-built tests
  void dontDestroyOnLoad(GameObject* obj);

  // --- objects
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
  GameObject* instantiate(const TemplateRef& tpl, GameObject* parent = nullptr);
  GameObject* instantiate(const TemplateRef& tpl, const Vec3& position, const Vec3& rotation,
                          GameObject* parent = nullptr);
  void destroy(GameObject* obj, float delay = 0);
  void destroy(Component* c);

  // The one component of type T on a root object of the loaded scenes, made when missing (see
  // World::service).
  template <class T>
  T& service(const std::string& name) {
    return World(*this).service<T>(name);
  }

  // --- look-ups
  // The first active and enabled T in the loaded scenes, in scene order.
  template <class T>
  T* findFirst() const {
    Component* c = findFirstWhere(&componentIs<T>);
    return c ? componentAs<T>(c) : nullptr;
  }
  Component* findFirstWhere(bool (*match)(const Component&)) const;
  Component* findFirstByType(const std::string& typeName) const;
  // Active objects with this tag, in scene order.
  std::vector<GameObject*> findWithTag(const std::string& tag) const;
  // The same list, kept by the engine and rebuilt only after the hierarchy or a tag changed: good
  // until the next such change, so read it before changing anything.
  const std::vector<GameObject*>& tagged(const std::string& tag) const;
  // The colliders the scene-wide queries see, in scene order, with current world shapes (see
  // ColliderCache::refresh); good until the next hierarchy change or move.
  const std::vector<ColliderCache::Entry>& liveColliders() const { return colliders_.refresh(*this, hierarchyVersion_); }
  // The same cache, refreshed, for look-ups by place (ColliderCache::candidates).
  const ColliderCache& colliderIndex() const {
    liveColliders();
    return colliders_;
  }
  // Counts the changes of what the loaded scenes hold (objects, their activity and parents, tags,
  // components attached or removed): a list gathered from the scenes is good while it stands.
  unsigned long long contentVersion() const { return hierarchyVersion_ + componentChanges_; }
  // "A/B/C" through the loaded scenes (roots first), active or not.
  GameObject* findPath(const std::string& path) const;

  // --- delayed calls and timed routines
  void invoke(Behaviour* b, const std::string& method, float delay);
  void cancelInvoke(Behaviour* b, const std::string& method);
  bool isInvoking(Behaviour* b, const std::string& method) const;
  void startRoutine(Behaviour* owner, Routine r);
  void stopRoutines(Behaviour* owner);

  // --- reflection
  // Runs a bindable method by name; false with a reason when it cannot.
  bool callMethod(Component& c, const std::string& method, const Value& arg, std::string* why = nullptr);

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Collider;
  struct Delayed {
    Ref<Behaviour> target;
    std::string method;
    double due;
    unsigned long long seq;
  };
  struct RoutineSlot {
    Ref<Behaviour> owner;
    Routine::Handle handle;
    long long minFrame;  // never resume in the frame that suspended it
    double due;
    bool done = false;
  };

  void runFrame(float realDelta);
  void runAfterCommit();
  void sampleInput();
  void applySceneChange();
  void runStarts();
  void runFixedSteps(float dt);
  void gatherStep();
  void stepEntry(size_t i);
  void runDelayed();
  void runRoutines();
  void endOfFrame();
  void resumeRoutine(RoutineSlot& slot);

  // Calls `call` on every started, enabled behaviour active in the hierarchy in the hook's list,
  // in creation order; behaviours that join the list meanwhile wait for the next pass.
  template <class F>
  void runPass(Hook hook, F&& call) {
    std::vector<Behaviour*>& list = hooks_[static_cast<unsigned>(hook)];
    ++passDepth_;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = list[i];
      if (b && b->started_ && b->enabled_ && b->object_->activeInHierarchy_) call(*b);
    }
    --passDepth_;
  }
  void noteCreated(Behaviour* b);  // joins the start list and the lists of the hooks it overrides
  void forget(Behaviour* b);       // leaves every list (a null slot until the lists are compacted)
  void compactHookLists();
  void killObject(GameObject* obj);  // hooks, then removal from its parent or scene
  void unloadScenes();
  Scene& installScene(const std::string& name, int buildIndex, std::vector<std::unique_ptr<GameObject>> roots);
  std::vector<std::unique_ptr<GameObject>> buildSceneObjects(const std::string& name);
  // Puts a new object under `parent` or among the active scene's roots, placed at `position`
  // (world) when given, and runs its hooks when it joined a live hierarchy.
  GameObject* adopt(std::unique_ptr<GameObject> obj, GameObject* parent, const Vec3* position = nullptr);
  bool visitActive(const std::function<bool(GameObject&)>& fn) const;
  void beginAsync(const std::shared_ptr<AsyncLoad>& op);
  void sceneLoadFailed(const std::string& why);

  // The tag index: every object by its tag, unordered, and per tag the last list a look-up built.
  struct TagEntry {
    std::vector<GameObject*> members;
    std::vector<GameObject*> found;
    unsigned long long foundAt = 0;  // the hierarchy change `found` was built after; 0: never
  };
  void indexTag(GameObject* o);
  void unindexTag(GameObject* o);
  // Anything that can change what a look-up by tag or a collider query finds or its order:
  // activation, parents, scenes, destruction, tags, colliders attached or gone.
  void hierarchyChanged() { ++hierarchyVersion_; }
  bool findable(const GameObject& o) const;
  void sortInSceneOrder(std::vector<GameObject*>& objects) const;

  static std::vector<Engine*> live_;  // every engine alive, the newest last

  TypeRegistry types_;
  Log log_;
  Time time_;
  Input input_, pending_;
  std::vector<std::function<void()>> deliveries_;
  std::vector<std::function<void()>> afterCommit_;
  bool inFrame_ = false;
  PointerState pointerState_;
  Application app_;
  Screen screen_;
  QualitySettings quality_{log_};
  Random random_;
  Assets assets_;
  std::unique_ptr<AudioRecord> audio_;
  std::unique_ptr<PrefsStore> prefs_;
  // Declared before anything that owns objects, so that it outlives them all.
  mutable std::unordered_map<std::string, TagEntry> tags_;
  unsigned long long hierarchyVersion_ = 1;
  unsigned long long componentChanges_ = 0;  // attached or removed
  mutable ColliderCache colliders_;

  std::vector<std::string> buildList_;
  std::vector<std::function<void(const std::string&)>> loadFailedListeners_;
  int failedSceneLoads_ = 0;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::string> pendingScene_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  std::map<AsyncLoad*, std::vector<std::unique_ptr<GameObject>>> asyncStaged_;

  // Per hook, the created behaviours whose type overrides it, in creation order (the start list:
  // those not started yet; the fixed-step list: colliders too). Null slots are compacted when no
  // pass is walking a list.
  std::vector<Behaviour*> hooks_[kHookKinds];
  bool hooksDirty_ = false;
  int passDepth_ = 0;
  std::vector<Delayed> delayed_;
  std::vector<Delayed> dueCalls_;
  std::vector<RoutineSlot> routines_;
  std::vector<std::pair<Ref<GameObject>, double>> timedDestroys_;
  std::vector<Ref<GameObject>> dueDestroys_;
  std::vector<Ref<Component>> dueComponentDestroys_;
  OverlapPass overlaps_;
  // Counts what changes the fixed-step list or which of its colliders are switched on, besides
  // the hierarchy: behaviours joining or leaving it, the list compacted, colliders enabled or
  // disabled.
  unsigned long long stepSwitches_ = 0;
  // What the last walk of the fixed-step list found: the places of the entries with a hook of
  // their own, and the other entries' colliders it gathered (place, collider), in list order.
  struct StepList {
    bool valid = false;
    unsigned long long hierarchyAt = 0, switchesAt = 0;
    size_t size = 0;
    std::vector<uint32_t> hooks;
    std::vector<std::pair<uint32_t, Collider*>> colliders;
  };
  StepList stepList_;
  Routine::Handle running_;
  bool cancelRunning_ = false;
  float fixedAccumulator_ = 0;
  unsigned long long seq_ = 0;
};

}  // namespace eng
