// A headless engine on the project's content: a level controller with the spawned warrior of the
// on-foot template, and the weapon HUD template on top.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/controls/player_ui_manager.h"
#include "game/level/game_state_manager.h"
#include "game/profile/prefs_manager.h"
#include "game/register.h"
#include "kits/character/combat.h"
#include "kits/character/item_manager.h"
#include "kits/register.h"
#include "sdk/register.h"
#include "support/fresh_dir.h"

namespace hud_test {

namespace fs = std::filesystem;
using game::PlayerUIManager;
using W = PlayerUIManager::CurrentlyEquipedWeapon;

// Each test starts with a new engine holding an empty scene and a GameStateManager, nothing more.
// Call hud() before ui(), items() or shooter(), which dereference what it sets up. Time moves only
// through frames() and seconds(), so tests control exactly when timed HUD routines run.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-hud");
    engine_ = std::make_unique<eng::Engine>();
    engine_->log().setEcho(getenv("HUD_LOG") != nullptr);
    kits::registerKitTypes(engine_->types());
    sdk::registerSdkTypes(engine_->types());
    game::registerGameTypes(engine_->types());
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
    engine_->createScene("Level");
    gsm_ = engine_->createObject("GameStateManager")->addComponent<game::GameStateManager>();
  }
  void TearDown() override {
    // The engine was handed the preference store, whose file lies in dir_, so it goes before the
    // directory is deleted.
    engine_.reset();
    fs::remove_all(dir_);
  }

  // The HUD of story-one level `level`, laid out when it is created, with the warrior spawned.
  void hud(int level) {
    // Written first, because the HUD reads the stored index while it is being instantiated.
    game::PrefsManager::SetCurrentLevelOfStoryOne(level);
    hudObject_ = engine_->instantiate(engine_->assets().loadTemplate("templates/weapon_hud.json"));
    player_ = engine_->instantiate(engine_->assets().loadTemplate("templates/warrior_on_foot.json"));
    // Nothing spawns a warrior here, so the controller is given one by hand; the HUD's weapon
    // changes act on gsm_->player.
    gsm_->player = player_;
    frames(1);
  }
  PlayerUIManager& ui() const { return *PlayerUIManager::instance; }
  kits::ItemManager& items() const { return *player_->getComponent<kits::ItemManager>(); }
  kits::Shooter& shooter() const { return *player_->getComponent<kits::Shooter>(); }

  void frames(int n) { engine_->runFrames(n); }
  // Counts 30 frames to the second, so 1.1 s is 33 frames; adding 0.5 before the cast rounds to
  // the nearest frame.
  void seconds(float s) { frames(static_cast<int>(s * 30 + 0.5f)); }
  bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeInHierarchy(); }
  // Weapon button positions shown, as "0123" for positions 0 to 3.
  std::string weaponsShown() const {
    std::string s;
    // Tests each button's own flag, unlike shown(), so a hidden parent does not empty the result.
    for (size_t i = 0; i < ui().weaponButtons.size(); ++i)
      if (ui().weaponButtons[i]->gameObject()->activeSelf()) s += std::to_string(i);
    return s;
  }
  bool weaponsLocked() const {
    // One usable button is enough to count as unlocked.
    for (auto& b : ui().weaponButtons)
      if (b->interactable) return false;
    return true;
  }
  bool press(const std::string& weaponButtonName) {
    return engine_->findPath("WeaponHud/WeaponBar/" + weaponButtonName)->getComponent<eng::Button>()->click();
  }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;
  game::GameStateManager* gsm_ = nullptr;
  // Plain pointers to objects made through the engine: null until hud() sets them, and not to be
  // used after TearDown().
  eng::GameObject* hudObject_ = nullptr;
  eng::GameObject* player_ = nullptr;
};

}  // namespace hud_test
