// The engine's life and its frame: the fixed order of passes and the per-hook lists they walk.
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/prefs_store.h"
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
  for (auto& list : hooks_) list.clear();
  scenes_.clear();
  persistent_.reset();
  asyncStaged_.clear();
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
  {
    struct InFrame {
      bool& flag;
      ~InFrame() { flag = false; }
    } inFrame{inFrame_ = true};
    // The profile's writes of this frame commit together when it ends.
    PrefsFrame prefsFrame(prefs_);
    runFrame(realDelta);
  }
  runAfterCommit();
}

void Engine::afterCommit(std::function<void()> then) {
  afterCommit_.push_back(std::move(then));
  if (!inFrame_) runAfterCommit();
}

void Engine::runAfterCommit() {
  if (prefs_ && prefs_->holdsWrites()) return;  // the commit failed: wait for one that lands
  std::vector<std::function<void()>> now;
  now.swap(afterCommit_);
  for (auto& then : now) then();
}

void Engine::runFrame(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  // The input gathered since the last frame is handled before this frame's clock moves, as a
  // scenario's command between two frames is: a click's handler reads the same time either way,
  // so that what it schedules (a level's end a few seconds on) comes at the same frame in a replay.
  sampleInput();
  ++time_.frameCount;
  time_.frameScale = time_.timeScale;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  time_.deltaTime = std::min(realDelta, Time::kMaxFrame) * time_.frameScale;
  time_.time += time_.deltaTime;

  applySceneChange();
  runStarts();
  runFixedSteps(time_.deltaTime);
  runPass(Hook::Update, [](Behaviour& b) { b.onUpdate(); });
  runDelayed();
  runRoutines();
  runPass(Hook::LateUpdate, [](Behaviour& b) { b.onLateUpdate(); });
  endOfFrame();
}

void Engine::runFrames(int n, float realDelta) {
  for (int i = 0; i < n; ++i) step(realDelta);
}

void Engine::sampleInput() {
  std::vector<std::function<void()>> now;
  now.swap(deliveries_);
  for (auto& delivery : now) delivery();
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

// The start list holds every created behaviour that has not started, whether or not it overrides
// the start hook: starting is what lets its other hooks run.
void Engine::runStarts() {
  std::vector<Behaviour*>& list = hooks_[static_cast<unsigned>(Hook::Start)];
  ++passDepth_;
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || b->started_ || !b->enabled_ || !b->object_->activeInHierarchy_) continue;
    b->started_ = true;
    list[i] = nullptr;  // it has left the list
    hooksDirty_ = true;
    if (b->hooks_ & hookBit(Hook::Start)) b->onStart();
  }
  --passDepth_;
}

void Engine::drawGui(Gui& gui) {
  runPass(Hook::Gui, [&](Behaviour& b) { b.onGui(gui); });
}

void Engine::applicationFocus(bool hasFocus) {
  runPass(Hook::Focus, [&](Behaviour& b) { b.onApplicationFocus(hasFocus); });
}

// The fixed-step list holds colliders too: each step gathers those active and enabled right
// after the hooks before them in creation order ran, as a walk over every behaviour would.
void Engine::runFixedSteps(float dt) {
  fixedAccumulator_ += dt;
  // A small slack keeps float sums of 1/30 s frames from losing a step to rounding.
  while (fixedAccumulator_ >= Time::kFixedStep - 1e-6f) {
    fixedAccumulator_ -= Time::kFixedStep;
    ++passDepth_;
    gatherStep();
    --passDepth_;
    liveColliders();  // the shapes as the hooks left them
    overlaps_.run(colliders_);
  }
}

// One entry of the fixed-step list: its hook, then its collider as the hooks before left it.
void Engine::stepEntry(size_t i) {
  std::vector<Behaviour*>& list = hooks_[static_cast<unsigned>(Hook::FixedStep)];
  Behaviour* b = list[i];
  if (!b) return;
  if ((b->hooks_ & hookBit(Hook::FixedStep)) && b->started_ && b->enabled_ && b->object_->activeInHierarchy_)
    b->onFixedStep();
  if (list[i] == b && b->collider_ && b->enabled_ && b->object_->activeInHierarchy_) overlaps_.add(b->collider_);
}

// What a walk of the list gathers changes only with the hierarchy (activity, parents,
// destruction) or with the list itself and its colliders' switches; while neither changes, the
// colliders a walk found last are taken as they are, and only the entries with a hook of their own
// run (each followed by its own collider, as it left it). Once a hook changes either, the rest of
// the list is walked.
void Engine::gatherStep() {
  std::vector<Behaviour*>& list = hooks_[static_cast<unsigned>(Hook::FixedStep)];
  size_t n = list.size();
  StepList& kept = stepList_;
  auto unchanged = [&] { return kept.hierarchyAt == hierarchyVersion_ && kept.switchesAt == stepSwitches_; };
  if (kept.valid && unchanged() && kept.size == n) {
    if (kept.hooks.empty()) {  // what the last step gave the overlap pass
      overlaps_.keepColliders();
      return;
    }
    size_t c = 0;
    for (uint32_t p : kept.hooks) {
      for (; c < kept.colliders.size() && kept.colliders[c].first < p; ++c) overlaps_.add(kept.colliders[c].second);
      stepEntry(p);
      if (!unchanged()) {
        kept.valid = false;
        for (size_t i = p + 1; i < n; ++i) stepEntry(i);
        return;
      }
    }
    for (; c < kept.colliders.size(); ++c) overlaps_.add(kept.colliders[c].second);
    return;
  }
  kept.valid = false;
  kept.hierarchyAt = hierarchyVersion_;
  kept.switchesAt = stepSwitches_;
  kept.size = n;
  kept.hooks.clear();
  kept.colliders.clear();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b && (b->hooks_ & hookBit(Hook::FixedStep))) {
      kept.hooks.push_back(static_cast<uint32_t>(i));
      stepEntry(i);
    } else if (b && b->collider_ && b->enabled_ && b->object_->activeInHierarchy_) {
      overlaps_.add(b->collider_);
      kept.colliders.emplace_back(static_cast<uint32_t>(i), b->collider_);
    }
  }
  kept.valid = unchanged();
}

void Engine::noteCreated(Behaviour* b) {
  ++stepSwitches_;
  // The overlap pass re-tests the object's colliders: a pair it left untold may now be heard.
  if (b->hooks_ & kContactBit) b->object_->collidersMoved();
  for (unsigned h = 0; h < kHookKinds; ++h) {
    bool joins = h == static_cast<unsigned>(Hook::Start) || (b->hooks_ & (1u << h)) ||
                 (h == static_cast<unsigned>(Hook::FixedStep) && b->collider_);
    if (!joins) continue;
    b->slots_[h] = static_cast<uint32_t>(hooks_[h].size());
    hooks_[h].push_back(b);
  }
}

void Engine::forget(Behaviour* b) {
  if (!b->created_) return;
  ++stepSwitches_;
  for (unsigned h = 0; h < kHookKinds; ++h) {
    std::vector<Behaviour*>& list = hooks_[h];
    uint32_t slot = b->slots_[h];
    if (slot < list.size() && list[slot] == b) {
      list[slot] = nullptr;
      hooksDirty_ = true;
    }
  }
}

void Engine::compactHookLists() {
  if (!hooksDirty_ || passDepth_ > 0) return;
  ++stepSwitches_;  // the fixed-step list's places change
  for (unsigned h = 0; h < kHookKinds; ++h) {
    std::vector<Behaviour*>& list = hooks_[h];
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->slots_[h] = static_cast<uint32_t>(i);
  }
  hooksDirty_ = false;
}

}  // namespace eng
