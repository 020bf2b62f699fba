// Level controller: completion and failure requests, the outcomes themselves, cash and progress.
#include "engine/audio.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "game/level/game_state_manager.h"
#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"
#include "game/services/analytics_reporter.h"

namespace game {

namespace {
// Behind an outcome screen the world is all but frozen; a request still pending is held back.
constexpr float kOutcomeTimeScale = 0.0000001f;
}  // namespace

void GameStateManager::LevelCompleted(float time) {
  timeCheck = false;
  BackgroundMusicVolume(0);
  invoke("LevelCompleted", time);
}

void GameStateManager::LevelFailed(float time) {
  timeCheck = false;
  BackgroundMusicVolume(0);
  invoke("LevelFailed", time);
}

void GameStateManager::LevelFailed(float time, const std::string& reason) {
  if (failReason_.empty() || !isInvoking("LevelFailed")) failReason_ = reason;
  LevelFailed(time);
}

void GameStateManager::LevelCompleted() {
  timeCheck = false;
  BackgroundMusicVolume(0);
  isGameRunning = false;
  if (PrefsManager::GetRateGame() != 3 && rateScreenCounter % 2 == 0) setShown(gameRateScreen, true);
  rateScreenCounter += 1;
  AnalyticsReporter::SendLevelComplete();

  // The selected story's record: its current level and how many of its levels are open.
  int map = PrefsManager::GetMap();
  if (map == 1 || map == 2) {
    bool one = map == 1;
    int current = one ? PrefsManager::GetCurrentLevelOfStoryOne() : PrefsManager::GetCurrentLevelOfStoryTwo();
    int open = one ? PrefsManager::GetLevelsOfStory_One() : PrefsManager::GetLevelsOfStory_Two();
    if (addWithoutWrap(current, 1) == open)
      (one ? PrefsManager::SetLevelsOfStory_One : PrefsManager::SetLevelsOfStory_Two)(addWithoutWrap(open, 1));
    if (one) log().info("Level Index: " + std::to_string(current));
    if (current > 18) {
      setShown(nextButton, false);
      setShown(levelCompleteText, true);
    }
  }

  int total = GetTotalCash();
  if (currentEarnedCash) currentEarnedCash->text = "Cash earned : " + std::to_string(total);
  SaveScore(total);
  setShown(miniMapObject, false);
  setShown(levelCompletedScreen, true);
  if (source) source->PlayOneShot(winEffect);
  time().timeScale = kOutcomeTimeScale;
}

void GameStateManager::LevelFailed() {
  timeCheck = false;
  BackgroundMusicVolume(0);
  isGameRunning = false;
  time().timeScale = kOutcomeTimeScale;  // first: the screen's countdown looks at it
  setShown(levelFailScreen, true);
  setShown(miniMapObject, false);
  if (timesUpText) timesUpText->gameObject()->setActive(false);
  if (failReasonText) {
    failReasonText->text = failReason_;
    failReasonText->gameObject()->setActive(!failReason_.empty());
  }
}

void GameStateManager::CalculateCashForLevel(int c) { cashForCurrentLevel = addWithoutWrap(cashForCurrentLevel, c); }

int GameStateManager::GetTotalCash() const { return addWithoutWrap(levelCash, cashForCurrentLevel); }

void GameStateManager::SaveScore(int s) { PrefsManager::SetCash(s); }

}  // namespace game
