// A level's definition hands itself to the level controller once its level object is shown.
#include "game/level/level_manager.h"

#include "engine/log.h"
#include "game/level/enemy_manager.h"
#include "game/level/game_state_manager.h"
#include "game/level/goals.h"
#include "game/level/shown.h"

namespace game {

void LevelManager::onStart() {
  // The markers stay where they are: hidden, they still give position and rotation.
  setShown(playerInsPosition, false);
  hideAll(horseInsPositions);
  if (lastTask && EnemyManager::instance) EnemyManager::instance->lastTask = lastTask;
  if (GameStateManager::instance)
    GameStateManager::instance->SetCurrentLevelObjective(this);
  else
    log().error("LevelManager: no level controller in the scene");
}

void LevelManager::CutSceneCompleted() {
  hideAll(cutSceneObjects);
}

}  // namespace game
