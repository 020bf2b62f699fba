// A headless engine on the shipped menu scene, with a fresh profile and, when a test asks for it,
// the ad mediator of the first scene over the simulated ad networks.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/profile/prefs_manager.h"
#include "game/register.h"
#include "game/services/ads_manager.h"
#include "kits/register.h"
#include "sdk/ads/ad_inventory.h"
#include "sdk/register.h"
#include "support/fresh_dir.h"

namespace menu_test {

namespace fs = std::filesystem;
using game::PrefsManager;

class MenuTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-menus");
    engine_ = std::make_unique<eng::Engine>();
    engine_->log().setEcho(getenv("MENU_LOG") != nullptr);
    kits::registerKitTypes(engine_->types());
    sdk::registerSdkTypes(engine_->types());
    game::registerGameTypes(engine_->types());
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
    engine_->setBuildList({"Splash", "Menus", "StoryOne_Levels"});
    game::AdsManager::instance.reset();
  }
  void TearDown() override {
    engine_.reset();
    game::AdsManager::instance.reset();
    fs::remove_all(dir_);
  }

  // A profile after the first start, then the menu scene with its first frame run.
  void openMenus(bool firstRun = true) {
    if (firstRun) PrefsManager::ApplyFirstRunValues(100);
    engine_->loadSceneNow("Menus");
    frames(1);
  }
  // The mediator as the first scene makes it; networks fill as set before.
  void spawnAds() {
    ASSERT_NE(engine_->instantiate(engine_->assets().loadTemplate("templates/ads_manager.json")), nullptr);
    frames(2);
  }
  sdk::AdInventory& ads() { return sdk::AdInventory::of(*engine_); }

  void frames(int n) { engine_->runFrames(n); }
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 30))); }

  eng::GameObject* at(const std::string& path) const {
    eng::GameObject* o = engine_->findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool shown(const std::string& path) const { return at(path)->activeInHierarchy(); }
  std::string text(const std::string& path) const {
    eng::GameObject* o = at(path);
    if (auto* t = o->getComponent<eng::Text>()) return t->text;
    if (auto* f = o->getComponent<eng::InputField>()) return f->text;
    return "<no text>";
  }
  // The player presses a button: false when it is hidden or not pressable.
  bool press(const std::string& path) { return at(path)->getComponent<eng::Button>()->click(); }
  template <class T>
  T& component(const std::string& path) const {
    T* c = at(path)->getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  int heard(const std::string& clip) const {
    int n = 0;
    for (auto& p : engine_->audio().played()) n += p.clip == clip;
    return n;
  }
  std::string dialog() const { return shown("Canvas/InfoDialoge/Panel") ? text("Canvas/InfoDialoge/Panel/InfoText") : ""; }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;
};

}  // namespace menu_test
