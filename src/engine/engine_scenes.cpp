// Scenes: the build list, blocking and asynchronous loads, and the persistent scene.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene_file.h"

namespace eng {

// Gives the first match, or -1 for a scene outside the list, such as one made by createScene under
// another name.
int Engine::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

// Returns the first problem found, or an empty text when the list is in order.
std::string Engine::checkBuildList() const {
  if (buildList_.empty()) return "the build list names no scene";
  for (size_t i = 0; i < buildList_.size(); ++i) {
    const std::string& name = buildList_[i];
    std::string entry = "entry " + std::to_string(i) + " '" + name + "': ";
    if (name.empty()) return entry + "an empty scene name";
    // buildIndexOf finds the first entry, so in [A, B, A] the last A at 2 gets 0 and is reported.
    if (buildIndexOf(name) != static_cast<int>(i)) return entry + "listed twice";
    std::string file = "scenes/" + name + ".json";
    // With an error code the file test returns false instead of throwing.
    std::error_code ec;
    if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(assets_.contentDir() / file, ec))
      return entry + "no scene file " + file;
  }
  return {};
}

// The objects are built but belong to no scene yet, so a failure here leaves the loaded scenes as
// they are.
std::vector<std::unique_ptr<GameObject>> Engine::buildSceneObjects(const std::string& name) {
  std::string file = "scenes/" + name + ".json";
  return SceneFile::buildScene(*this, file, assets_.readJson(file));
}

Scene& Engine::installScene(const std::string& name, int buildIndex,
                            std::vector<std::unique_ptr<GameObject>> roots) {
  scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
  Scene& s = *scenes_.back();
  // All roots are linked before any hook runs, so a hook can already find the others. The next
  // loop goes by index because hooks may add roots.
  for (auto& r : roots) GameObject::link(std::move(r), nullptr, &s);
  for (size_t i = 0; i < s.roots_.size(); ++i) s.roots_[i]->runActivationHooks();
  return s;
}

// Each killObject unlinks its root, which is what shortens roots_ and ends the loop. The
// persistent scene is not in scenes_ and stays.
void Engine::unloadScenes() {
  for (auto& s : scenes_) {
    while (!s->roots_.empty()) killObject(s->roots_.back().get());
  }
  scenes_.clear();
  hierarchyChanged();
  compactHookLists();  // unless a hook asked for the load, in the middle of a pass
}

Scene& Engine::loadSceneNow(const std::string& name) {
  auto roots = buildSceneObjects(name);  // throws before anything is unloaded
  unloadScenes();
  Scene& s = installScene(name, buildIndexOf(name), std::move(roots));
  log_.info("scene loaded: " + name);
  return s;
}

// Only noted here and carried out by applySceneChange; a second request before that replaces the
// first.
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

// A bad index still yields an operation, already marked failed, so the caller has something to
// poll and applySceneChange never tries to build the empty name.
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
    // Copied and cleared before the load: hooks run by it may ask for another scene, and clearing
    // afterwards would lose that request. A failed load is also not tried again.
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
    // Holds its own share of the operation, as hooks may start further loads and make the vector
    // reallocate.
    auto op = asyncLoads_[i];
    if (op->failed_ || op->done_) continue;
    if (!op->ready_) {
      // With stepsLeft_ at 3 and progress at 0, two passes show 0.3 and 0.6, and the third builds
      // the objects and sets 0.9.
      if (--op->stepsLeft_ > 0) {
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        continue;
      }
      try {
        // Staged under the operation's address, which stays valid as asyncLoads_ keeps it alive
        // until it is done or failed.
        asyncStaged_[op.get()] = buildSceneObjects(op->name_);
        op->ready_ = true;
        op->progress_ = 0.9f;
      } catch (const std::exception& e) {
        op->failed_ = true;
        sceneLoadFailed(e.what());
      }
      continue;
    }
    // While activation is held back the old scenes keep running and the built objects wait in
    // asyncStaged_.
    if (!op->allowSceneActivation) continue;
    // Taken out of the map before unloading, since hooks run from here on.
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

// The oldest loaded scene, so createScene changes the active one only when none was loaded.
Scene* Engine::activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

// A snapshot: scenes added later are not in it. The persistent scene comes last, which also
// settles its place in look-ups.
std::vector<Scene*> Engine::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

Scene& Engine::createScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, buildIndexOf(name)));
  hierarchyChanged();
  return *scenes_.back();
}

// Moves the whole tree the object belongs to, since scenes hold only roots.
void Engine::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (!persistent_) persistent_ = std::make_unique<Scene>("Persistent", -1);
  while (obj->parent_) obj = obj->parent_;
  Scene* from = obj->scene_;
  // Already persistent, or in no scene at all: left where it is.
  if (from == persistent_.get() || !from) return;
  if (auto root = obj->unlink()) GameObject::link(std::move(root), nullptr, persistent_.get());
}

}  // namespace eng
