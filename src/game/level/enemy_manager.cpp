// Roster of a level: the last enemy's death completes the level or opens its final task; the death
// of the player or a companion fails it. It only asks the controller; it never ends a level itself.
#include "game/level/enemy_manager.h"

#include <algorithm>

#include "engine/world.h"
#include "game/level/game_state_manager.h"
#include "game/level/goals.h"
#include "game/profile/prefs_manager.h"

namespace game {

// Living enemies are kept in a list that shrinks with each reported death; once it is empty,
// onEnemyDead is raised and the current level's rule runs. Companions are listed too, but their
// deaths and the player's go straight to Failed without consulting a list. Outcomes pass through
// GameStateManager's instance, and without one no outcome is requested.
eng::Ref<EnemyManager> EnemyManager::instance;
OnEnemyDead EnemyManager::onEnemyDead;

void EnemyManager::onCreate() { instance = this; }

void EnemyManager::AddEnemy(eng::GameObject* enemy) { currentEnemies.emplace_back(enemy); }
void EnemyManager::AddCompanion(eng::GameObject* companion) { currentCompanion.emplace_back(companion); }

void EnemyManager::EnemyKilled(eng::GameObject* enemy) {
  auto it = std::find_if(currentEnemies.begin(), currentEnemies.end(),
                         [enemy](const eng::Ref<eng::GameObject>& e) { return e.get() == enemy; });
  // The kill sound belongs to listed enemies; an unknown one leaves the roster unchanged.
  if (it != currentEnemies.end()) {
    currentEnemies.erase(it);
    if (source && !killClip.name.empty()) source->PlayOneShot(killClip);
  }
  // With two enemies listed, the first death stops here and the second goes on to the level rule.
  if (!currentEnemies.empty()) return;
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  log().info("Level Index: " + std::to_string(level));
  if (!onEnemyDead.empty()) onEnemyDead();
  ApplyLevelRule(level);
}

void EnemyManager::ApplyLevelRule(int level) {
  auto* gsm = GameStateManager::instance.get();
  auto flagsLeft = [&] { return world().findWithTag("Flag").size(); };
  // Levels 6, 16, 9 and 18 hand over to lastTask instead of completing. Level 17 completes only
  // with no "Flag" objects left, level 19 only with exactly 11.
  switch (level) {
    case 6:
    case 16:
      if (lastTask) lastTask->gameObject()->setActive(true);
      break;
    case 9:
    case 18:
      if (lastTask) lastTask->OpenGate();
      break;
    case 17:
      if (gsm && flagsLeft() == 0) gsm->LevelCompleted(2.0f);
      break;
    case 19:
      if (gsm && flagsLeft() == 11) gsm->LevelCompleted(2.0f);
      break;
    default:
      if (gsm) gsm->LevelCompleted(4.0f);
  }
}

void EnemyManager::CompanionKilled(eng::GameObject* /*companion*/) { Failed("Your companion fell."); }

void EnemyManager::PlayerKilled() { Failed("You fell in battle."); }

void EnemyManager::Failed(const std::string& reason) {
  if (auto* gsm = GameStateManager::instance.get()) {
    // The HUD goes at once, ahead of the failure requested with a time of 3.
    gsm->HideGameplay();
    gsm->LevelFailed(3.0f, reason);
  }
}

}  // namespace game
