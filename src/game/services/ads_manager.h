// The rewarded-video mediator: keeps videos loaded on networks A and C, shows one for a numbered
// purpose, raises that purpose's flag (A, C) or calls the waiting screen (B); starts network D.
// One instance lives for the whole run.
#pragma once
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/registry.h"
#include "sdk/ads/video_network_a.h"
#include "sdk/ads/video_network_b.h"
#include "sdk/ads/video_network_c.h"

namespace game {

enum class AdMode { TestMode = 0, LiveMode = 1 };

// Reward purpose codes passed to the show operations of networks A and C.
struct RewardPurpose {
  static constexpr int gameplayNativeReward = 1;
  static constexpr int skipLevel = 2;
  static constexpr int doubleReward = 3;
  static constexpr int characterSelectionReward = 4;
  static constexpr int mainMenuReward = 5;
  static constexpr int levelSelectionReward = 6;
  static constexpr int gunSelectionReward = 7;
};

class AdsManager : public eng::Behaviour {
 public:
  using NetworkAVideo = sdk::VideoNetworkA::RewardedVideoAd;
  using NetworkCVideo = sdk::VideoNetworkC::RewardBasedVideoAd;
  using ShowResult = sdk::VideoNetworkB::ShowResult;

  static constexpr const char* kNetworkBPlacement = "rewardedVideo";
  static constexpr const char* kSdkKeyPlaceholder = "YOUR_SDK_KEY_HERE";
  static constexpr const char* kNetworkDReceiver = "MainMenu";
  static constexpr const char* kNetworkDUserName = "demo_user";

  static eng::Ref<AdsManager> instance;

  // Settings, set on the template object.
  AdMode adMode = AdMode::TestMode;
  bool testMode = false;
  std::shared_ptr<NetworkCVideo> rewardBasedVideo;
  std::shared_ptr<NetworkAVideo> rewardedVideoAd;
  bool isNetworkARewardedVideoLoaded = false;
  bool didNetworkARewardedVideoClosed = false;
  std::string androidRewardVideo;  // setting: network C's live ad unit
  int networkCRewardPurpose = 0;
  std::string networkAAndroidRewardVideo;  // setting: network A's placement, in both modes
  int networkARewardPurpose = 0;
  bool mainMenuReward = false;
  bool levelSelectionReward = false;
  bool characterSelectionReward = false;
  bool gunSelectionReward = false;
  bool gameplayNativeReward = false;
  bool doubleReward = false;
  bool skipLevel = false;
  std::string SDK_KEY = kSdkKeyPlaceholder;  // setting; never logged
  std::string networkCTestDeviceId;          // setting: 32 hexadecimal digits
  bool IsPreloadingRewardedVideo = false;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  // Network A.
  void RequestNetworkARewardedVideo();
  void ShowNetworkARewardedVideo(int purpose);
  bool IsNetworkARewardedVideoAvailable() const { return isNetworkARewardedVideoLoaded; }
  void HandleNetworkARewardedVideoLoaded(NetworkAVideo& sender);
  void HandleNetworkARewardedVideoFailedToLoad(NetworkAVideo& sender, const std::string& error);
  void HandleNetworkARewardedVideoImpression(NetworkAVideo& sender);
  void HandleNetworkARewardedVideoClicked(NetworkAVideo& sender);
  void HandleNetworkARewardValidated(NetworkAVideo& sender);
  void HandleNetworkARewardNotValidated(NetworkAVideo& sender);
  void HandleNetworkARewardedVideoClosed(NetworkAVideo& sender);
  void HandleNetworkARewardedVideoActivityDestroyed(NetworkAVideo& sender);

  // Network B: one show operation and one result handler per purpose.
  void ShowNetworkBRewardedVideoForGameplayCoins();
  void ShowNetworkBRewardedVideoForSkipLevel();
  void ShowNetworkBRewardedVideoForDoubleReward();
  void ShowNetworkBRewardedVideoForCharacterSelectCoins();
  void ShowNetworkBRewardedVideoForMainMenu();
  void ShowNetworkBRewardedVideoForLevelSelection();
  void AdCallbackhandlerForGameplayCoins(ShowResult result);
  void AdCallbackhandlerForSkipLevel(ShowResult result);
  void AdCallbackhandlerForDoubleReward(ShowResult result);
  void AdCallbackhandlerForCharacterSelectCoins(ShowResult result);
  void AdCallbackhandlerForMainMenu(ShowResult result);
  void AdCallbackhandlerForLevelSelection(ShowResult result);

  // Network C.
  void RequestNetworkCRewardedVideo();
  void ShowNetworkCRewardedVideo(int purpose);
  // What the screens test: the shared object exists and reports a loaded video.
  bool IsNetworkCRewardedVideoLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }
  sdk::VideoNetworkC::AdRequest CreateAdRequest() const;
  void HandleRewardBasedVideoLoaded(NetworkCVideo& sender);
  void HandleRewardBasedVideoFailedToLoad(NetworkCVideo& sender, const std::string& message);
  void HandleRewardBasedVideoOpened(NetworkCVideo& sender);
  void HandleRewardBasedVideoStarted(NetworkCVideo& sender);
  void HandleRewardBasedVideoClosed(NetworkCVideo& sender);
  void HandleRewardBasedVideoRewarded(NetworkCVideo& sender, const sdk::VideoNetworkC::Reward& reward);
  void HandleRewardBasedVideoLeftApplication(NetworkCVideo& sender);

  // Network D.
  void MyStart();
  void PreloadOrShowRewardedInterstitial();
  void onNetworkDEventReceived(const std::string& ev);
  void Log(const std::string& message);

 private:
  void RaiseRewardFlag(int purpose);
  void ShowNetworkB(void (AdsManager::*handler)(ShowResult));
};

void registerAdsManagerType(eng::TypeRegistry& reg);

}  // namespace game
