// Network A's stand-in: rewarded-video objects, one per request, bound to a scene object, with
// eight events. Events reach the handlers on the main thread while the bound object lives.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"

namespace sdk {

class VideoNetworkA {
 public:
  class RewardedVideoAd : public std::enable_shared_from_this<RewardedVideoAd> {
   public:
    using Handler = std::function<void(RewardedVideoAd& sender)>;
    using ErrorHandler = std::function<void(RewardedVideoAd& sender, const std::string& error)>;

    static std::shared_ptr<RewardedVideoAd> Create(eng::GameObject* owner, const std::string& placementId);

    const std::string& PlacementId() const { return placementId_; }
    void LoadAd();
    bool IsLoaded() const { return loaded_; }
    // Shows a loaded video; the object stays alive while it plays, whoever else lets it go.
    void Show();

    Handler OnAdLoaded;
    ErrorHandler OnAdFailedToLoad;
    Handler OnAdLoggedImpression;
    Handler OnAdClicked;
    Handler OnRewardValidated;     // the network's server confirmed the reward
    Handler OnRewardNotValidated;  // it did not, or did not answer
    Handler OnAdClosed;
    Handler OnActivityDestroyed;   // the video's full-screen activity went away

   private:
    RewardedVideoAd(eng::GameObject* owner, std::string placementId);
    // Whether the bound scene object still lives (and is not about to go).
    bool bound() const;
    // Runs a handler unless the bound object has gone.
    void fire(const Handler& h);

    eng::Ref<eng::GameObject> owner_;
    std::string placementId_;
    bool loaded_ = false;
  };

  static constexpr const char* kLoadError = "Request failed: no ad could be fetched";
};

}  // namespace sdk
