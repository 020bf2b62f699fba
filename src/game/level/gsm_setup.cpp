// Level controller: creation, settings, objective screen, cut-scene phase, spawning and start of play.
#include "engine/world.h"
#include "game/controls/player_ui_manager.h"
#include "game/controls/view_aids.h"
#include "game/level/companion_ins.h"
#include "game/level/death_reports.h"
#include "game/level/game_state_manager.h"
#include "game/level/level_manager.h"
#include "game/level/shown.h"
#include "game/level/tables.h"
#include "game/menus/settings.h"
#include "game/profile/prefs_manager.h"
#include "kits/character/follow_camera.h"
#include "kits/minimap/minimap.h"

namespace game {

// Statics belong to the class, so they outlive a single controller; the controller created last
// takes over instance.
eng::Ref<GameStateManager> GameStateManager::instance;
OnGameStart GameStateManager::onGameStart;
// LevelCompleted offers the rating screen on even counts and then adds one. Starting from 1, the
// first completion shows none and the second can.
int GameStateManager::rateScreenCounter = 1;
bool GameStateManager::isGameRunning = false;

void GameStateManager::onCreate() { instance = this; }

void GameStateManager::onEnable() {
  InitializeSettings();
  // Arms CutSceneCompleted again, which otherwise ignores every call after its first.
  isSkippedCutScene = false;
}

// The toggles are set from the profile first, because TurnSound and TurnMusic read the toggles and
// not the stored values.
void GameStateManager::InitializeSettings() {
  if (ambientSound) ambientSound->setIsOn(PrefsManager::GetAmbientSound() == 3);
  if (ambientMusic) ambientMusic->setIsOn(PrefsManager::GetAmbientMusic() == 3);
  if (sensitivity) sensitivity->Init();
  TurnSound();
  TurnMusic();
}

void GameStateManager::onStart() {
  app().targetFrameRate = 30;
  // The clock stands still until OkButton, which also brings up the time bar and pause button
  // hidden here.
  timeCheck = false;
  source = gameObject()->getComponent<eng::AudioSource>();
  setShown(timeBar, false);
  setShown(pauseButton, false);
  setShown(gameplayScreen, true);
}

void GameStateManager::ShowObjectiveTexts() {
  int i = PrefsManager::GetCurrentLevelOfStoryOne();
  if (!gameData) return;
  if (objectiveTextwithOutCutScene) objectiveTextwithOutCutScene->text = tableEntry(gameData->levelObjectives, i);
  if (hintText) hintText->text = tableEntry(gameData->levelHints, i);
}

// Called by the level definition as it starts. It copies the level's settings before anything is
// spawned, since SpawnPlayer reads the copied type, spawn points and minimap choice. Without a cut
// scene the player is spawned here, while the objective screen is still up; with one, spawning
// waits for OkButton.
void GameStateManager::SetCurrentLevelObjective(LevelManager* currentLevel) {
  if (!currentLevel) return;
  world().setTimeScale(1);
  currentActiveLevel = currentLevel;
  levelType = currentLevel->levelType;
  haveCutScene = currentLevel->haveCutScene;
  useTimeLimit = currentLevel->useTime;
  int i = PrefsManager::GetCurrentLevelOfStoryOne();
  levelCash = gameData ? tableEntry(gameData->levelCash, i) : 0;
  seconds = currentLevel->seconds;
  minutes = currentLevel->minutes;
  useMinimap = currentLevel->useMinimap;
  playerInsPos = currentLevel->playerInsPosition;
  companionInsPos = currentLevel->companionInsPosition;
  horseInsPos = currentLevel->horseInsPositions;
  setShown(objectiveScreen, true);
  setShown(skipButton, false);
  ShowObjectiveTexts();
  if (!haveCutScene) {
    currentLevel->CutSceneCompleted();
    ShowSkipButton();
    SpawnPlayer();
  } else if (!currentLevel->mustWatchCutScene) {
    invoke("ShowSkipButton", static_cast<float>(currentLevel->skipTime));
  }
}

void GameStateManager::ShowSkipButton() { setShown(skipButton, true); }

void GameStateManager::CutSceneCompleted() {
  if (isSkippedCutScene) return;
  isSkippedCutScene = true;
  setShown(skipButton, true);
}

// Spawns nothing: the player of a cut-scene level still comes with OkButton.
void GameStateManager::SkipCutScene() {
  setShown(skipButton, false);
  ShowObjectiveTexts();
  world().setTimeScale(1);
}

void GameStateManager::OkButton() {
  timeCheck = true;
  isGameRunning = true;
  // timeCheck is set for untimed levels too, but onUpdate skips TimeDown for them, so only the bar
  // needs to depend on useTimeLimit.
  setShown(timeBar, useTimeLimit);
  setShown(miniMapObject, useMinimap);
  setShown(pauseButton, true);
  setShown(objectiveScreen, false);
  setShown(gameplayScreen, true);
  // Only cut-scene levels spawn here. The others did so in SetCurrentLevelObjective, and a second
  // call would create a second player and camera.
  if (haveCutScene) {
    if (currentActiveLevel) currentActiveLevel->CutSceneCompleted();
    SpawnPlayer();
  }
  // Comes last, so that listeners run with the player's spawning already done.
  if (!onGameStart.empty()) onGameStart();
}

// Creates the camera and the player first, because the follow target, the minimap and the
// onlookers all need the finished player object. Without game data it logs an error and the level
// goes on with no player.
void GameStateManager::SpawnPlayer() {
  if (!gameData) {
    log().error("GameStateManager: no game data; nothing to spawn");
    return;
  }
  eng::World e = world();
  // A level without a player marker spawns at the origin, unrotated.
  eng::Vec3 pos = playerInsPos ? playerInsPos->worldPosition() : eng::Vec3{};
  eng::Vec3 rot = playerInsPos ? playerInsPos->worldRotation() : eng::Vec3{};
  if (levelType == LevelType::WarriorWithHorse) {
    camera = e.instantiate(gameData->cameraWarriorWithHorse);
    player = e.instantiate(gameData->warriorWithHorse, pos, rot);
    // Each valid marker gets one horse. The template is drawn anew for each, so two markers may
    // get the same kind.
    for (auto& point : horseInsPos) {
      if (!point) continue;
      int n = static_cast<int>(gameData->horseTemplates.size());
      if (n == 0) {
        e.log().error("GameStateManager: a mounted level has horse spawn points but no horse templates");
        // No other marker could find a template either, so one error is enough; the player is
        // already there and the rest of the setup still runs.
        break;
      }
      int r = e.random().range(0, n);
      e.instantiate(gameData->horseTemplates[r], point->worldPosition(), point->worldRotation());
    }
    if (auto* hud = PlayerUIManager::instance.get()) {
      hud->ShowAllWeaponsButtons();
      hud->CheckForLevelsUI();
    }
  } else {
    camera = e.instantiate(gameData->cameraWarriorWithoutHorse);
    player = e.instantiate(gameData->warriorWithoutHorse, pos, rot);
    if (auto* hud = PlayerUIManager::instance.get()) {
      hud->ShowAllWeaponsButtons();
      hud->HideMoutButton();
    }
  }
  // The follow component may sit on a child of the camera object, so the children are searched as
  // well.
  kits::FollowCamera* follow = camera ? camera->getComponentInChildren<kits::FollowCamera>() : nullptr;
  if (follow && player) follow->SetTarget(player.get());
  if (companionInsPos)
    if (auto* c = companionInsPos->getComponent<CompanionIns>()) c->InstantiateCompanion();
  if (useMinimap && miniMap) miniMap->SetFollowTarget(player.get());
  if (currentActiveLevel && player) watchPlayer(*currentActiveLevel->gameObject(), player.get());
}

// The level's onlookers (villagers) turn to follow the warrior who just arrived.
void GameStateManager::watchPlayer(eng::GameObject& o, eng::GameObject* target) {
  if (auto* look = o.getComponent<LookAt>()) look->SetLookObject(target);
  // Walks the whole tree under the level object, so an onlooker is found however deep it is
  // nested.
  for (auto& child : o.children()) watchPlayer(*child, target);
}

void GameStateManager::ShowGameplay() { setShown(gameplayScreen, true); }
void GameStateManager::HideGameplay() { setShown(gameplayScreen, false); }

}  // namespace game
