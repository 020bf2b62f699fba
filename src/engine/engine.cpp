// The frame loop, scenes, delayed calls, timed routines and look-ups.
#include "engine/engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/prefs_store.h"
#include "engine/scene_file.h"
#include "engine/ui_pointer.h"

namespace eng {

std::vector<Engine*> Engine::live_;

void registerEngineTypes(TypeRegistry& reg);  // engine_types.cpp

Engine::Engine(EngineConfig cfg)
    : random_(cfg.seed), assets_(*this, cfg.contentDir), audio_(std::make_unique<AudioRecord>()) {
  live_.push_back(this);
  registerEngineTypes(types_);
}

Engine::~Engine() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  behaviours_.clear();
  scenes_.clear();
  persistent_.reset();
  // Engines may go in any order; the current one is always the newest still alive.
  std::erase(live_, this);
}

Engine& Engine::current() {
  if (live_.empty()) throw std::logic_error("no engine is running");
  return *live_.back();
}
Engine* Engine::currentOrNull() { return live_.empty() ? nullptr : live_.back(); }

PrefsStore& Engine::prefs() {
  if (!prefs_) throw std::logic_error("no preferences store is open");
  return *prefs_;
}
void Engine::setPrefs(std::unique_ptr<PrefsStore> store) { prefs_ = std::move(store); }

// ---------------------------------------------------------------- frames

void Engine::step(float realDelta) {
  // The profile's writes of this frame commit together when it ends.
  PrefsFrame prefsFrame(prefs_);
  if (realDelta < 0) realDelta = 0;
  ++time_.frameCount;
  time_.frameScale = time_.timeScale;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  time_.deltaTime = std::min(realDelta, Time::kMaxFrame) * time_.frameScale;
  time_.time += time_.deltaTime;

  sampleInput();
  applySceneChange();
  runStarts();
  runFixedSteps(time_.deltaTime);
  runUpdates();
  runDelayed();
  runRoutines();
  runLateUpdates();
  endOfFrame();
}

void Engine::runFrames(int n, float realDelta) {
  for (int i = 0; i < n; ++i) step(realDelta);
}

void Engine::sampleInput() {
  input_ = pending_;
  if (pointerState_.lock == PointerLock::Locked) {
    input_.pointerX = kCanvasWidth / 2;
    input_.pointerY = kCanvasHeight / 2;
  }
  pending_.keysDown.clear();
  pending_.text.clear();
  pending_.pointerDown = false;
  pending_.dragX = pending_.dragY = 0;
}

void Engine::runStarts() {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->started_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      b->onStart();
    }
  }
}

void Engine::runUpdates() {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->onUpdate();
  }
}

void Engine::runLateUpdates() {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->onLateUpdate();
  }
}

void Engine::drawGui(Gui& gui) {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->onGui(gui);
  }
}

void Engine::applicationFocus(bool hasFocus) {
  size_t n = behaviours_.size();  // a hook that creates behaviours does not reach the new ones
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->onApplicationFocus(hasFocus);
  }
}

void Engine::runFixedSteps(float dt) {
  fixedAccumulator_ += dt;
  // A small slack keeps float sums of 1/30 s frames from losing a step to rounding.
  while (fixedAccumulator_ >= Time::kFixedStep - 1e-6f) {
    fixedAccumulator_ -= Time::kFixedStep;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (!b) continue;
      if (b->started_ && b->isActiveAndEnabled()) b->onFixedStep();
      if (b && behaviours_[i] == b)
        if (auto* c = b->asCollider(); c && c->isActiveAndEnabled()) overlaps_.add(c);
    }
    overlaps_.run();
  }
}

// ---------------------------------------------------------------- delayed calls

void Engine::invoke(Behaviour* b, const std::string& method, float delay) {
  if (!b) return;
  delayed_.push_back({Ref<Behaviour>(b), method, time_.time + std::max(0.0f, delay), ++seq_});
}

void Engine::cancelInvoke(Behaviour* b, const std::string& method) {
  std::erase_if(delayed_, [&](const Delayed& d) { return d.target.get() == b && d.method == method; });
}

bool Engine::isInvoking(Behaviour* b, const std::string& method) const {
  for (auto& d : delayed_)
    if (d.target.get() == b && d.method == method) return true;
  return false;
}

void Engine::runDelayed() {
  constexpr double kSlack = 1e-6;  // float frame times must not push a call a frame late
  std::vector<Delayed> due;
  std::erase_if(delayed_, [&](const Delayed& d) {
    if (!d.target) return true;  // its behaviour is gone: dropped
    if (d.due > time_.time + kSlack) return false;
    due.push_back(d);
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& d : due) {
    Behaviour* b = d.target.get();
    if (!b) continue;
    std::string why;
    if (!callMethod(*b, d.method, Value::none(), &why)) log_.error("delayed call '" + d.method + "': " + why);
  }
}

// ---------------------------------------------------------------- timed routines

void Engine::startRoutine(Behaviour* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    log_.warning("a timed routine cannot start on an inactive object");
    h.destroy();
    return;
  }
  RoutineSlot slot{Ref<Behaviour>(owner), h, 0, 0};
  resumeRoutine(slot);
  if (!slot.done) routines_.push_back(slot);
}

void Engine::resumeRoutine(RoutineSlot& slot) {
  slot.handle.promise().wait = {};
  // A routine may deactivate or destroy its own object; its frame is freed only once it has suspended.
  Routine::Handle outer = running_;
  bool outerCancel = cancelRunning_;
  running_ = slot.handle;
  cancelRunning_ = false;
  slot.handle.resume();
  bool cancelled = cancelRunning_ || !slot.owner || !slot.owner->gameObject()->activeInHierarchy();
  running_ = outer;
  cancelRunning_ = outerCancel;
  if (cancelled || slot.handle.done()) {
    slot.handle.destroy();
    slot.handle = {};
    slot.done = true;
    return;
  }
  const RoutineWait& w = slot.handle.promise().wait;
  slot.minFrame = time_.frameCount + 1;
  slot.due = w.kind == RoutineWait::Kind::Seconds ? time_.time + w.seconds : -1e300;
}

void Engine::stopRoutines(Behaviour* owner) {
  for (auto& r : routines_)
    if (!r.done && r.owner.get() == owner) {
      if (r.handle == running_) {
        cancelRunning_ = true;
        r.done = true;
        continue;
      }
      r.handle.destroy();
      r.handle = {};
      r.done = true;
    }
}

void Engine::runRoutines() {
  constexpr double kSlack = 1e-6;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].done) continue;
    if (!routines_[i].owner) {
      routines_[i].handle.destroy();
      routines_[i].handle = {};
      routines_[i].done = true;
      continue;
    }
    if (time_.frameCount < routines_[i].minFrame || routines_[i].due > time_.time + kSlack) continue;
    RoutineSlot slot = routines_[i];  // the routine may start others, which grows the list
    resumeRoutine(slot);
    if (!routines_[i].done || slot.done) routines_[i] = slot;
  }
  std::erase_if(routines_, [](const RoutineSlot& r) { return r.done; });
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    timedDestroys_.push_back({Ref<GameObject>(obj), time_.time + delay});
    return;
  }
  if (obj->destroyPending_) return;
  obj->destroyPending_ = true;
  dueDestroys_.push_back(Ref<GameObject>(obj));
}

void Engine::destroy(Component* c) {
  if (c) dueComponentDestroys_.push_back(Ref<Component>(c));
}

void Engine::forget(Behaviour* b) {
  if (b->created_ && b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
    behaviours_[b->slot_] = nullptr;
    behavioursDirty_ = true;
  }
}

void Engine::killObject(GameObject* obj) {
  if (obj->live_ && obj->activeInHierarchy()) obj->propagateActivation(false);
  std::vector<GameObject*> all{obj};
  for (size_t i = 0; i < all.size(); ++i)
    for (auto& c : all[i]->children_) all.push_back(c.get());
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        if (b->created_) b->onDestroy();
        stopRoutines(b);
        forget(b);
      }
  auto drop = [obj](std::vector<std::unique_ptr<GameObject>>& list) {
    std::erase_if(list, [obj](const std::unique_ptr<GameObject>& p) { return p.get() == obj; });
  };
  if (obj->parent_) drop(obj->parent_->children_);
  else if (obj->scene_) drop(obj->scene_->roots_);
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
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      if (b->created_ && b->enabled_ && o->activeInHierarchy()) b->runDisable();
      if (b->created_) b->onDestroy();
      stopRoutines(b);
      forget(b);
    }
    std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  dueComponentDestroys_.clear();
  for (size_t i = 0; i < dueDestroys_.size(); ++i)
    if (GameObject* o = dueDestroys_[i].get()) killObject(o);
  dueDestroys_.clear();
  if (behavioursDirty_) {
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    behavioursDirty_ = false;
  }
}

// ---------------------------------------------------------------- scenes

int Engine::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Engine::checkBuildList() const {
  if (buildList_.empty()) return "the build list names no scene";
  for (size_t i = 0; i < buildList_.size(); ++i) {
    const std::string& name = buildList_[i];
    std::string entry = "entry " + std::to_string(i) + " '" + name + "': ";
    if (name.empty()) return entry + "an empty scene name";
    if (buildIndexOf(name) != static_cast<int>(i)) return entry + "listed twice";
    std::string file = "scenes/" + name + ".json";
    std::error_code ec;
    if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(assets_.contentDir() / file, ec))
      return entry + "no scene file " + file;
  }
  return {};
}

std::vector<std::unique_ptr<GameObject>> Engine::buildSceneObjects(const std::string& name) {
  std::string file = "scenes/" + name + ".json";
  return SceneFile::buildScene(*this, file, assets_.readJson(file));
}

Scene& Engine::installScene(const std::string& name, int buildIndex,
                            std::vector<std::unique_ptr<GameObject>> roots) {
  scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
  Scene& s = *scenes_.back();
  for (auto& r : roots) {
    r->scene_ = &s;
    s.roots_.push_back(std::move(r));
  }
  for (size_t i = 0; i < s.roots_.size(); ++i) s.roots_[i]->runActivationHooks();
  return s;
}

void Engine::unloadScenes() {
  for (auto& s : scenes_) {
    while (!s->roots_.empty()) killObject(s->roots_.back().get());
  }
  scenes_.clear();
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
  behavioursDirty_ = false;
}

Scene& Engine::loadSceneNow(const std::string& name) {
  auto roots = buildSceneObjects(name);  // throws before anything is unloaded
  unloadScenes();
  Scene& s = installScene(name, buildIndexOf(name), std::move(roots));
  log_.info("scene loaded: " + name);
  return s;
}

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

void Engine::onSceneLoadFailed(std::function<void(const std::string&)> listener) {
  loadFailedListeners_.push_back(std::move(listener));
}

void Engine::sceneLoadFailed(const std::string& why) {
  log_.error("scene load failed: " + why);
  ++failedSceneLoads_;
  auto listeners = loadFailedListeners_;  // a listener may add another
  for (auto& l : listeners) l(why);
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    sceneLoadFailed("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = buildList_[buildIndex];
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->name_ = name;
  asyncLoads_.push_back(op);
  return op;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  std::string name = buildIndex >= 0 && buildIndex < static_cast<int>(buildList_.size()) ? buildList_[buildIndex] : "";
  auto op = loadSceneAsync(name);
  if (name.empty()) {
    op->failed_ = true;
    sceneLoadFailed("no scene at build index " + std::to_string(buildIndex));
  }
  return op;
}

void Engine::applySceneChange() {
  if (pendingScene_) {
    std::string name = *pendingScene_;
    pendingScene_.reset();
    try {
      loadSceneNow(name);
    } catch (const std::exception& e) {
      sceneLoadFailed(e.what());
    }
  }
  // Asynchronous loads: a few frames of background work up to 0.9, then activation the frame after.
  for (size_t i = 0; i < asyncLoads_.size(); ++i) {
    auto op = asyncLoads_[i];
    if (op->failed_ || op->done_) continue;
    if (!op->ready_) {
      if (--op->stepsLeft_ > 0) {
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        continue;
      }
      try {
        asyncStaged_[op.get()] = buildSceneObjects(op->name_);
        op->ready_ = true;
        op->progress_ = 0.9f;
      } catch (const std::exception& e) {
        op->failed_ = true;
        sceneLoadFailed(e.what());
      }
      continue;
    }
    if (!op->allowSceneActivation) continue;
    auto roots = std::move(asyncStaged_[op.get()]);
    asyncStaged_.erase(op.get());
    unloadScenes();
    installScene(op->name_, buildIndexOf(op->name_), std::move(roots));
    log_.info("scene loaded: " + op->name_);
    op->done_ = true;
    op->progress_ = 1.0f;
  }
  std::erase_if(asyncLoads_, [](const std::shared_ptr<AsyncLoad>& op) { return op->done_ || op->failed_; });
}

Scene* Engine::activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

std::vector<Scene*> Engine::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

Scene& Engine::createScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, buildIndexOf(name)));
  return *scenes_.back();
}

void Engine::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (!persistent_) persistent_ = std::make_unique<Scene>("Persistent", -1);
  while (obj->parent_) obj = obj->parent_;
  Scene* from = obj->scene_;
  if (from == persistent_.get() || !from) return;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it)
    if (it->get() == obj) {
      persistent_->roots_.push_back(std::move(*it));
      from->roots_.erase(it);
      obj->scene_ = persistent_.get();
      return;
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, name);
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    if (parent->live_) raw->runActivationHooks();
    return raw;
  }
  Scene* s = activeScene();
  if (!s) s = &createScene("Untitled");
  raw->scene_ = s;
  s->roots_.push_back(std::move(obj));
  raw->runActivationHooks();
  return raw;
}

GameObject* Engine::instantiate(const TemplateRef& tpl, GameObject* parent) {
  if (!tpl) {
    log_.error("instantiate: no template");
    return nullptr;
  }
  std::unique_ptr<GameObject> root;
  try {
    root = SceneFile::buildTemplate(*this, *tpl);
  } catch (const std::exception& e) {
    log_.error(std::string("instantiate failed: ") + e.what());
    return nullptr;
  }
  GameObject* raw = root.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
    if (parent->live_) raw->runActivationHooks();
    return raw;
  }
  Scene* s = activeScene();
  if (!s) s = &createScene("Untitled");
  raw->scene_ = s;
  s->roots_.push_back(std::move(root));
  raw->runActivationHooks();
  return raw;
}

GameObject* Engine::instantiate(const TemplateRef& tpl, const Vec3& position, const Vec3& rotation,
                                GameObject* parent) {
  if (!tpl) {
    log_.error("instantiate: no template");
    return nullptr;
  }
  // Place the object before its hooks run, as they may read where they are.
  std::unique_ptr<GameObject> root;
  try {
    root = SceneFile::buildTemplate(*this, *tpl);
  } catch (const std::exception& e) {
    log_.error(std::string("instantiate failed: ") + e.what());
    return nullptr;
  }
  GameObject* raw = root.get();
  raw->transform.localRotation = rotation;
  Scene* s = activeScene();
  if (!s) s = &createScene("Untitled");
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    raw->scene_ = s;
    s->roots_.push_back(std::move(root));
  }
  raw->setWorldPosition(position);
  if (!parent || parent->live_) raw->runActivationHooks();
  return raw;
}

// ---------------------------------------------------------------- look-ups

bool Engine::visitActive(const std::function<bool(GameObject&)>& fn) const {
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

Component* Engine::findFirstByType(const std::string& typeName) const {
  Component* found = nullptr;
  visitActive([&](GameObject& o) {
    for (auto& c : o.components())
      if (c->typeInfo() && c->typeInfo()->isA(typeName) && c->isActiveAndEnabled()) { found = c.get(); return true; }
    return false;
  });
  return found;
}

std::vector<GameObject*> Engine::findWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  visitActive([&](GameObject& o) {
    if (o.tag == tag) out.push_back(&o);
    return false;
  });
  return out;
}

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

// ---------------------------------------------------------------- reflection

bool Engine::callMethod(Component& c, const std::string& method, const Value& arg, std::string* why) {
  const TypeInfo* t = c.typeInfo();
  auto fail = [&](std::string msg) {
    if (why) *why = std::move(msg);
    return false;
  };
  if (!t) return fail("component type is not registered");
  const MethodInfo* m = t->method(method, arg.kind);
  if (!m) {
    const MethodInfo* any = t->method(method);
    if (!any) return fail("type " + t->name + " has no bindable method " + method);
    return fail(t->name + "." + method + " takes " + argKindName(any->arg) + ", given " + argKindName(arg.kind));
  }
  Value v = arg;
  if (m->arg == ArgKind::Float && v.kind == ArgKind::Int) v = Value::ofFloat(static_cast<float>(v.i));
  m->call(static_cast<void*>(&c), v);
  return true;
}

}  // namespace eng
