// The cut scene's end is a delayed call, so a pause (time scale 0) holds it like the scene itself.
#include "game/level/cut_scene.h"

#include "game/level/game_state_manager.h"

namespace game {

void CutScene::onStart() { invoke("End", length); }

void CutScene::End() {
  if (GameStateManager::instance) GameStateManager::instance->CutSceneCompleted();
}

}  // namespace game
