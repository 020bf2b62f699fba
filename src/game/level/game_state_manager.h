// The level controller: set-up and spawning, the clock and pause, the outcome, and the scene exits.
// One class, split into files by concern (gsm_*.cpp).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/event.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/profile/game_data.h"
#include "game/profile/level_type.h"

namespace kits { class MinimapMap; }

namespace game {
class InfoDialoge;
class SenstivitySettings;
}  // namespace game

namespace game {

class LevelManager;
using OnGameStart = eng::Event<>;

class GameStateManager : public eng::Behaviour {
 public:
  static eng::Ref<GameStateManager> instance;
  static OnGameStart onGameStart;
  static int rateScreenCounter;
  static bool isGameRunning;

  eng::Ref<eng::AudioSource> buttonAudioSource;
  eng::Ref<eng::AudioSource> bgMusicAudioSource;
  eng::DataRef<GameData> gameData;
  eng::Ref<eng::GameObject> player;
  eng::Ref<eng::GameObject> camera;
  eng::Ref<eng::GameObject> objectiveScreen;
  eng::Ref<eng::GameObject> skipButton;
  eng::Ref<eng::Text> objectiveTextwithOutCutScene;
  eng::Ref<eng::Text> hintText;
  bool isSkippedCutScene = false;
  eng::Ref<LevelManager> currentActiveLevel;
  eng::Ref<eng::GameObject> pauseButton;
  eng::Ref<eng::GameObject> timeBar;
  eng::Ref<eng::GameObject> gameplayScreen;
  bool useTimeLimit = false;
  bool haveCutScene = false;
  eng::Ref<eng::Text> timeText;
  float seconds = 59;
  float minutes = 0;
  LevelType levelType = LevelType::WarriorWithoutHorse;
  eng::Ref<eng::GameObject> playerInsPos;
  eng::Ref<eng::GameObject> companionInsPos;
  std::vector<eng::Ref<eng::GameObject>> horseInsPos;
  eng::Ref<eng::AudioSource> source;
  eng::AudioClip winEffect, loseEffect, alarm;
  bool alarmCheck = false;
  eng::Ref<eng::GameObject> gameplayInfo;
  eng::Ref<eng::Text> gameplayInfoText;
  eng::Ref<eng::GameObject> gamePauseScreen;
  bool timeCheck = false;
  eng::Ref<eng::Toggle> ambientSound, ambientMusic;
  eng::Ref<SenstivitySettings> sensitivity;
  eng::Ref<eng::GameObject> levelCompletedScreen, gameRateScreen;
  int levelCash = 0;
  int cashForCurrentLevel = 0;
  eng::Ref<eng::Text> currentEarnedCash;
  eng::Ref<eng::GameObject> nextButton, levelCompleteText;
  eng::Ref<eng::GameObject> doubleRewardBtn;
  eng::Ref<eng::GameObject> levelFailScreen;
  eng::Ref<eng::Text> timesUpText;
  eng::Ref<eng::Text> failReasonText;  // the failed screen's line saying why
  eng::Ref<eng::GameObject> miniMapObject;
  eng::Ref<kits::MinimapMap> miniMap;
  bool useMinimap = false;
  eng::Ref<eng::GameObject> skipLevel, doubleReward;
  std::string canvasSceneName = "Menus";
  std::shared_ptr<eng::AsyncLoad> ao;
  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::Image> loadingRadial;
  eng::Ref<eng::Text> loadingText;
  eng::Ref<InfoDialoge> infoDialoge;

  // Hooks.
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;

  // Set-up and spawning.
  void InitializeSettings();
  void SetCurrentLevelObjective(LevelManager* currentLevel);
  void ShowSkipButton();
  void CutSceneCompleted();
  void SkipCutScene();
  void OkButton();
  void ShowGameplay();
  void HideGameplay();

  // Clock, pause and in-level settings.
  void TimeDown();
  void TimeFailed();
  void PauseGame();
  // Switching away from the game during play pauses it as the pause button does.
  void onApplicationFocus(bool hasFocus) override;
  void ResumeGame();
  void Set_AmbientSound();
  void Set_AmbientMusic();
  void BackgroundMusicVolume(float volume);
  void SetTrue(eng::GameObject* target);
  void SetFalse(eng::GameObject* target);
  void ToggleObject(eng::GameObject* target);
  void ShowGameplayInfo(const std::string& msg, int hideTime);
  void HideGameplayInfo();

  // Outcome.
  void LevelCompleted(float time);
  void LevelCompleted();
  void LevelFailed(float time);
  // The same, with the line the failed screen shows; the first reason of a pending failure holds.
  void LevelFailed(float time, const std::string& reason);
  void LevelFailed();
  void CalculateCashForLevel(int c);
  int GetTotalCash() const;
  void SaveScore(int s);
  void SetScoreToLB() {}
  void UnlockAchivement() {}

  // Scene exits.
  void RetryButton();
  void MainMenuButton();
  void LevelsButton();
  void NextButton();

  // In-level reward videos (gsm_rewards.cpp).
  void DoubleRewardVideo();
  void SkipLevelWatchVideo();
  void DoubleTheReward();
  void SkipTheLevel();
  void RewardedVideoFailed();
  // Polls the mediator's reward flags; the per-frame step runs it after the clock.
  void CheckRewardFlags();

 private:
  void RewardDouble();
  void SpawnPlayer();
  static void watchPlayer(eng::GameObject& o, eng::GameObject* target);
  void TurnSound();
  void TurnMusic();
  void ShowObjectiveTexts();
  std::string failReason_;
};

void registerLevelTypes(eng::TypeRegistry& reg);

}  // namespace game
