// Network C's stand-in: one shared rewarded-video object per engine with seven events, loaded with
// an ad request (test devices, keyword, gender, birthday, child-directed flag, extras).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"

namespace sdk {

class VideoNetworkC {
 public:
  // The network's published sample rewarded ad unit, for test builds.
  static constexpr const char* kSampleRewardedAdUnitId = "netc-sample-rewarded/0000000001";
  // The test-device marker that stands for any simulator.
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  enum class Gender { Unknown, Male, Female };
  struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
  };

  class AdRequest {
   public:
    class Builder;
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    Date birthday;
    bool childDirected = false;
    std::vector<std::pair<std::string, std::string>> extras;  // in the order they were added
  };

  struct Reward {
    std::string Type;
    double Amount = 0;
  };

  class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
   public:
    // The current engine's shared object.
    static std::shared_ptr<RewardBasedVideoAd> Instance();

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    void Show();

    eng::Event<RewardBasedVideoAd&> OnAdLoaded;
    eng::Event<RewardBasedVideoAd&, const std::string&> OnAdFailedToLoad;
    eng::Event<RewardBasedVideoAd&> OnAdOpening;
    eng::Event<RewardBasedVideoAd&> OnAdStarted;
    eng::Event<RewardBasedVideoAd&> OnAdClosed;
    eng::Event<RewardBasedVideoAd&, const Reward&> OnAdRewarded;
    eng::Event<RewardBasedVideoAd&> OnAdLeavingApplication;

    // What the last load asked for (tests read it).
    const AdRequest& LastRequest() const { return lastRequest_; }
    const std::string& LastAdUnitId() const { return lastAdUnit_; }

   private:
    AdRequest lastRequest_;
    std::string lastAdUnit_;
    bool loaded_ = false;
    unsigned long long loadSeq_ = 0;  // only the latest load's answer counts
  };

  // What a finished video grants.
  static constexpr double kRewardAmount = 10;
  static constexpr const char* kRewardType = "coins";
  static constexpr const char* kBadAdUnitError = "Invalid ad unit id";
  static constexpr const char* kLoadError = "No fill";
};

class VideoNetworkC::AdRequest::Builder {
 public:
  Builder& AddTestDevice(const std::string& id) { r_.testDevices.push_back(id); return *this; }
  Builder& AddKeyword(const std::string& k) { r_.keywords.push_back(k); return *this; }
  Builder& SetGender(Gender g) { r_.gender = g; return *this; }
  Builder& SetBirthday(Date d) { r_.birthday = d; return *this; }
  Builder& TagForChildDirectedTreatment(bool on) { r_.childDirected = on; return *this; }
  Builder& AddExtra(const std::string& key, const std::string& value) {
    r_.extras.emplace_back(key, value);
    return *this;
  }
  AdRequest Build() const { return r_; }

 private:
  AdRequest r_;
};

}  // namespace sdk
