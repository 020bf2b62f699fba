// Level controller: the exits of the outcome and pause screens. Every exit sets the time scale
// back to 1 first, so the next scene always starts unfrozen.
#include "engine/world.h"
#include "game/level/game_state_manager.h"
#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"

namespace game {

void GameStateManager::RetryButton() {
  setShown(loading, true);
  world().setTimeScale(1);
  eng::Scene* active = world().activeScene();
  if (active) world().loadScene(active->buildIndex());
}

void GameStateManager::MainMenuButton() {
  setShown(loading, true);
  world().setTimeScale(1);
  PrefsManager::SetNext(3);
  world().loadScene(canvasSceneName);
}

void GameStateManager::LevelsButton() { MainMenuButton(); }

void GameStateManager::NextButton() {
  int map = PrefsManager::GetMap();
  if (map == 1)
    PrefsManager::SetCurrentLevelOfStoryOne(addWithoutWrap(PrefsManager::GetCurrentLevelOfStoryOne(), 1));
  else if (map == 2)
    PrefsManager::SetCurrentLevelOfStoryTwo(addWithoutWrap(PrefsManager::GetCurrentLevelOfStoryTwo(), 1));
  MainMenuButton();
}

}  // namespace game
