// Level controller: completion and failure requests, the outcomes themselves, cash and progress.
#include "engine/engine.h"
#include "game/level/game_state_manager.h"
#include "game/profile/prefs_manager.h"
#include "game/services/analytics_reporter.h"

namespace game {

namespace {
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}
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

void GameStateManager::LevelCompleted() {
  timeCheck = false;
  BackgroundMusicVolume(0);
  isGameRunning = false;
  if (PrefsManager::GetRateGame() != 3 && rateScreenCounter % 2 == 0) show(gameRateScreen, true);
  rateScreenCounter += 1;
  AnalyticsReporter::SendLevelComplete();

  int map = PrefsManager::GetMap();
  if (map == 1) {
    int current = PrefsManager::GetCurrentLevelOfStoryOne();
    if (current + 1 == PrefsManager::GetLevelsOfStory_One())
      PrefsManager::SetLevelsOfStory_One(PrefsManager::GetLevelsOfStory_One() + 1);
    engine().log().info("Level Index: " + std::to_string(current));
    if (current > 18) {
      show(nextButton, false);
      show(levelCompleteText, true);
    }
  } else if (map == 2) {
    int current = PrefsManager::GetCurrentLevelOfStoryTwo();
    if (current + 1 == PrefsManager::GetLevelsOfStory_Two())
      PrefsManager::SetLevelsOfStory_Two(PrefsManager::GetLevelsOfStory_Two() + 1);
    if (current > 18) {
      show(nextButton, false);
      show(levelCompleteText, true);
    }
  }

  int total = GetTotalCash();
  if (currentEarnedCash) currentEarnedCash->text = "Cash earned : " + std::to_string(total);
  SaveScore(total);
  show(miniMapObject, false);
  show(levelCompletedScreen, true);
  if (source) source->PlayOneShot(winEffect);
  engine().setTimeScale(kOutcomeTimeScale);
}

void GameStateManager::LevelFailed() {
  timeCheck = false;
  BackgroundMusicVolume(0);
  isGameRunning = false;
  show(levelFailScreen, true);
  show(miniMapObject, false);
  engine().setTimeScale(kOutcomeTimeScale);
  if (timesUpText) timesUpText->gameObject()->setActive(false);
}

void GameStateManager::CalculateCashForLevel(int c) { cashForCurrentLevel += c; }

void GameStateManager::SaveScore(int s) { PrefsManager::SetCash(s); }

}  // namespace game
