// Network D's stand-in: started with an SDK key, a rewarded interstitial, and event texts sent to
// the scene object named as the receiver (its component's bindable onNetworkDEventReceived).
#pragma once
#include <string>

namespace sdk {

class VideoNetworkD {
 public:
  VideoNetworkD() = delete;
  // The key is kept by the network only; nothing here logs or returns it.
  static void SetSdkKey(const std::string& key);
  static void Start();
  static bool IsStarted();
  static void SetEventReceiver(const std::string& objectName);
  static void SetRewardedUserName(const std::string& name);
  static std::string RewardedUserName();
  static bool IsRewardedInterstitialReady();
  // Answers with the event text "LOADED" or "LOADFAILED".
  static void LoadRewardedInterstitial();
  // Sends "DISPLAYED", then "REWARDAPPROVEDINFO|<amount>|<currency>" when watched to the end, or
  // "REWARDREJECTED", then "HIDDEN"; "DISPLAYFAILED" when nothing could play.
  static void ShowRewardedInterstitial();

  static constexpr int kRewardAmount = 5;
  static constexpr const char* kRewardCurrency = "coins";
};

}  // namespace sdk
