// The first scene: first-run values once, the start delay behind an empty panel, then the menu scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/menus/splash.h"
#include "game/profile/prefs_manager.h"
#include "game/register.h"
#include "kits/register.h"
#include "sdk/register.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using game::PrefsManager;

// The store's path belongs to the fixture, not to the engine, so several launches in one test
// share one profile.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-splash");
    store_ = dir_ / "prefs.db";
  }
  void TearDown() override {
    engine_.reset();
    fs::remove_all(dir_);
  }
  // One start of the application on the same profile.
  void launch(bool deleteAll = false) {
    // The previous engine and its store are released before a new store opens the same file.
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{WARRIOR_TEST_DIR "/fixtures/splash", 3});
    // Component types are registered before any scene is loaded, since the scene's objects are
    // built from them.
    kits::registerKitTypes(engine_->types());
    sdk::registerSdkTypes(engine_->types());
    game::registerGameTypes(engine_->types());
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(store_, engine_->log()));
    engine_->setBuildList({"First", "Menu"});
    // Starts from a scale other than 1, so the later check for 1 proves that the splash sets it.
    engine_->setTimeScale(0.5f);
    if (deleteAll) {
      // The flag is a scene setting; a test sets it on the file's component before creation.
      engine_->loadSceneNow("Menu");
      auto* holder = engine_->createObject("Holder");
      // While the holder is inactive the component does not start, which leaves time to set the
      // flag; activating it then runs the start with the flag on. Loading "Menu" instead of
      // "First" keeps the scene's own splash, without the flag, from running before it.
      holder->setActive(false);
      holder->addComponent<game::Splash>()->deleteAllWhenStart = true;
      holder->setActive(true);
      return;
    }
    engine_->loadSceneNow("First");
  }
  std::string scene() { return engine_->activeScene()->name(); }
  eng::GameObject* find(const std::string& path) { return engine_->findPath(path); }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_, store_;
};

TEST_F(SplashTest, FirstStartWritesTheFirstRunValuesAndALaterStartOnlyResetsNext) {
  launch();
  EXPECT_EQ(PrefsManager::GetFirstRun(), 3);
  EXPECT_EQ(PrefsManager::GetCash(), 100);
  EXPECT_EQ(PrefsManager::GetMap(), 1);
  EXPECT_EQ(PrefsManager::GetNext(), 0);
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1);
  EXPECT_EQ(engine_->app().sleepTimeout, -1);
  EXPECT_TRUE(find("Mediator"));
  EXPECT_TRUE(find("Services"));

  PrefsManager::SetCash(800);  // 900 now
  PrefsManager::SetNext(3);
  PrefsManager::SetLevelsOfStory_One(7);
  launch();
  // SetCash adds to the balance, 100 + 800 = 900. A repeated first run would have put back 100,
  // while Next drops from 3 to 0 on each start.
  EXPECT_EQ(PrefsManager::GetCash(), 900);
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 7);
  EXPECT_EQ(PrefsManager::GetNext(), 0);
}

TEST_F(SplashTest, DeleteAllWhenStartMakesEveryStartAFirstRun) {
  launch();
  // Each value is moved off its first-run value, so one that survived the wipe would show below.
  PrefsManager::SetCash(800);
  PrefsManager::SetLevelsOfStory_One(7);
  PrefsManager::SetSMap(2);
  PrefsManager::SetCurrentLevelOfStoryOne(5);
  PrefsManager::SetUnlockPlayer(3, 3);
  PrefsManager::SetRateGame(3);
  launch(true);
  EXPECT_EQ(PrefsManager::GetCash(), 100);
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 1);
  EXPECT_EQ(PrefsManager::GetMap(), 1);
  EXPECT_EQ(PrefsManager::GetCurrentLevelOfStoryOne(), 0);
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(3), 0);
  EXPECT_EQ(PrefsManager::GetRateGame(), 0);
  // The test never sets index 0, so its 3 comes from the start itself, whereas index 3 falls back
  // to 0.
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(0), 3);
}

TEST_F(SplashTest, PanelStandsEmptyForTheStartDelayThenLoadsTheNextSceneWithASpacedPercent) {
  launch();
  auto* radial = find("LoadingScreen/Radial")->getComponent<eng::Image>();
  auto* percent = find("LoadingScreen/Percent")->getComponent<eng::Text>();
  EXPECT_TRUE(find("LoadingScreen")->activeSelf());
  std::vector<std::string> texts;
  // Stays at -1 if the scene changes before frame 85, so a delay cut short fails the check for 0.
  float fillBeforeLoad = -1;
  // The cap of 200 frames ends the loop even if the menu never loads; the last check then fails.
  for (int f = 0; f < 200 && scene() == "First"; ++f) {
    engine_->runFrames(1);
    // radial and percent belong to the first scene, so they must not be read once it has been
    // replaced.
    if (scene() != "First") break;
    // f counts from 0, so 86 frames have run here: at 30 a second, about 2.87 s.
    if (f == 85) fillBeforeLoad = radial->fillAmount;  // just under 3 s
    // Only changes are recorded, so the list does not depend on how many frames each text stays
    // up.
    if (texts.empty() || texts.back() != percent->text) texts.push_back(percent->text);
  }
  EXPECT_FLOAT_EQ(fillBeforeLoad, 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "0 %", "30 %", "60 %", "100 %"}));
  EXPECT_EQ(scene(), "Menu");
}

}  // namespace
