// Level controller: the in-level reward videos (double the cash, skip the level) and their grants.
#include "engine/ui.h"
#include "game/level/game_state_manager.h"
#include "game/level/shown.h"
#include "game/menus/info_dialoge.h"
#include "game/profile/prefs_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/rewarded_video.h"

namespace game {

void GameStateManager::DoubleRewardVideo() {
  if (!ShowRewardedVideo(RewardPurpose::doubleReward) && infoDialoge)
    infoDialoge->ShowInformation("Video Failed to load", doubleReward.get());
}

// Network A is never tried here; the level is skipped only once the video's reward arrives.
void GameStateManager::SkipLevelWatchVideo() {
  if (!ShowRewardedVideo(RewardPurpose::skipLevel, FirstNetwork::B) && infoDialoge)
    infoDialoge->ShowInformation("Rewarded video can not loaded", skipLevel.get());
}

void GameStateManager::CheckRewardFlags() {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return;
  if (ads->doubleReward) {
    ads->doubleReward = false;
    RewardDouble();
  }
  if (ads->skipLevel) {
    ads->skipLevel = false;
    SkipTheLevel();
  }
}

void GameStateManager::RewardDouble() { DoubleTheReward(); }

// The completion already paid the total once; the video pays it a second time.
void GameStateManager::DoubleTheReward() {
  setShown(doubleRewardBtn, false);
  int total = GetTotalCash();
  PrefsManager::SetCash(total);
  if (currentEarnedCash) currentEarnedCash->text = "Cash earned : " + std::to_string(total * 2);
  if (infoDialoge) infoDialoge->ShowInformation("Doubled the reward", doubleReward.get());
}

void GameStateManager::SkipTheLevel() {
  ObjectList toHide = makeObjectList({objectiveScreen, skipLevel, levelFailScreen, gamePauseScreen});
  if (infoDialoge) infoDialoge->ShowInformation("Level Completed !", toHide);
  LevelCompleted();
}

void GameStateManager::RewardedVideoFailed() {
  if (infoDialoge) infoDialoge->ShowInformation("No video found! Try again later.");
}

}  // namespace game
