// A level's definition hands itself to the level controller once its level object is shown.
#include "game/level/level_manager.h"

#include "engine/engine.h"
#include "game/level/game_state_manager.h"

namespace game {

void LevelManager::onStart() {
  // The markers stay where they are: hidden, they still give position and rotation.
  if (playerInsPosition) playerInsPosition->setActive(false);
  for (auto& h : horseInsPositions)
    if (h) h->setActive(false);
  if (GameStateManager::instance)
    GameStateManager::instance->SetCurrentLevelObjective(this);
  else
    engine().log().error("LevelManager: no level controller in the scene");
}

void LevelManager::CutSceneCompleted() {
  for (auto& o : cutSceneObjects)
    if (o) o->setActive(false);
}

}  // namespace game
