// The rewarded-video fallback and the table of screens that wait for network B.
#include "game/services/rewarded_video.h"

#include <map>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/services/ads_manager.h"
#include "sdk/ads/video_network_b.h"

namespace game {

namespace {

using ShowB = void (AdsManager::*)();

// Network B has one show operation per purpose; the gun-selection purpose has none.
ShowB networkBShow(int purpose) {
  switch (purpose) {
    case RewardPurpose::gameplayNativeReward: return &AdsManager::ShowNetworkBRewardedVideoForGameplayCoins;
    case RewardPurpose::skipLevel: return &AdsManager::ShowNetworkBRewardedVideoForSkipLevel;
    case RewardPurpose::doubleReward: return &AdsManager::ShowNetworkBRewardedVideoForDoubleReward;
    case RewardPurpose::characterSelectionReward: return &AdsManager::ShowNetworkBRewardedVideoForCharacterSelectCoins;
    case RewardPurpose::mainMenuReward: return &AdsManager::ShowNetworkBRewardedVideoForMainMenu;
    case RewardPurpose::levelSelectionReward: return &AdsManager::ShowNetworkBRewardedVideoForLevelSelection;
    default: return nullptr;
  }
}

// The handlers are plain type and member pointers, the same for every engine, so one table serves.
std::map<int, RewardScreens::Handler>& table() {
  static std::map<int, RewardScreens::Handler> t;
  return t;
}

}  // namespace

bool ShowRewardedVideo(int purpose, FirstNetwork first) {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return false;
  if (first == FirstNetwork::A && ads->isNetworkARewardedVideoLoaded) {
    ads->ShowNetworkARewardedVideo(purpose);
    return true;
  }
  // Readiness is asked of the default placement; the show operation then tests its own.
  if (ShowB show = networkBShow(purpose); show && sdk::VideoNetworkB::IsReady()) {
    (ads->*show)();
    return true;
  }
  if (ads->IsNetworkCRewardedVideoLoaded()) {
    ads->ShowNetworkCRewardedVideo(purpose);
    return true;
  }
  return false;
}

void RewardScreens::set(int purpose, Handler h) { table()[purpose] = std::move(h); }
void RewardScreens::clear() { table().clear(); }

void RewardScreens::deliver(eng::World world, int purpose, bool finished) {
  auto it = table().find(purpose);
  if (it != table().end() && it->second(world, finished)) return;
  world.log().warning("AdsManager: no screen waits for purpose " + std::to_string(purpose) +
                       " in the scene; the video result is dropped");
}

}  // namespace game
