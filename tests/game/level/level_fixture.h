// A headless engine on the small level fixture (tests/fixtures/level): one controller, its screens,
// a roster, a loader and three level objects whose definitions a test adjusts before the first frame.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/level/enemy_manager.h"
#include "game/level/game_state_manager.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/profile/prefs_manager.h"
#include "game/register.h"
#include "kits/register.h"
#include "sdk/register.h"
#include "support/fresh_dir.h"

namespace level_test {

namespace fs = std::filesystem;
using game::GameStateManager;
using game::PrefsManager;

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-level");
    engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{WARRIOR_TEST_DIR "/fixtures/level", 7});
    engine_->log().setEcho(getenv("LEVEL_LOG") != nullptr);
    kits::registerKitTypes(engine_->types());
    sdk::registerSdkTypes(engine_->types());
    game::registerGameTypes(engine_->types());
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
    engine_->setBuildList({"Boot", "Level", "Menus"});
    // The controller's statics outlive scenes by design; each test starts a fresh run.
    GameStateManager::rateScreenCounter = 1;
    GameStateManager::isGameRunning = false;
    GameStateManager::onGameStart.clear();
    PrefsManager::SetSMap(1);
  }
  void TearDown() override {
    engine_.reset();
    fs::remove_all(dir_);
  }

  // Loads the level scene; the loader has hidden every level object, none has started yet.
  void load() { engine_->loadSceneNow("Level"); }
  // The definition of fixture level object `index` (L0, L1, L2), to adjust before the first frame.
  game::LevelManager& level(int index) {
    return *obj("L" + std::to_string(index))->getComponent<game::LevelManager>();
  }
  // Loads, lets `adjust` change the definitions, then runs two frames: the loader shows the level
  // in the first, and the level's definition, shown during that frame's start hooks, starts in the
  // second.
  template <class F>
  void start(F adjust) {
    load();
    adjust();
    frames(2);
  }
  void start() { start([] {}); }
  // Plays fixture level L0, untimed, with `storyOneIndex` as the profile's current level, past its
  // OK: the loader's test mode shows L0 whatever the stored index.
  void playFirstAs(int storyOneIndex) {
    PrefsManager::SetCurrentLevelOfStoryOne(storyOneIndex);
    start([&] {
      auto* loader = obj("Loader")->getComponent<game::LevelLoader>();
      loader->testingGame = true;
      loader->levelNumber = 1;
      level(0).useTime = false;
    });
    press("Ok");
  }

  void frames(int n) { engine_->runFrames(n); }
  // Frames of 1/30 s covering `s` seconds of real time.
  void seconds(float s) { frames(static_cast<int>(s * 30 + 0.5f)); }

  eng::GameObject* obj(const std::string& name) const {
    for (auto* scene : engine_->scenes())
      for (auto& root : scene->roots())
        if (auto* found = find(root.get(), name)) return found;
    return nullptr;
  }
  bool shown(const std::string& name) const {
    auto* o = obj(name);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& name) const { return obj(name)->getComponent<eng::Text>()->text; }
  GameStateManager& gsm() const { return *GameStateManager::instance; }
  game::EnemyManager& roster() const { return *game::EnemyManager::instance; }
  void press(const std::string& name) { obj(name)->getComponent<eng::Button>()->click(); }
  int heard(const std::string& clip) const {
    int n = 0;
    for (auto& p : engine_->audio().played())
      if (p.clip == clip) ++n;
    return n;
  }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;

 private:
  static eng::GameObject* find(eng::GameObject* o, const std::string& name) {
    if (o->name == name) return o;
    for (auto& c : o->children())
      if (auto* f = find(c.get(), name)) return f;
    return nullptr;
  }
};

}  // namespace level_test
