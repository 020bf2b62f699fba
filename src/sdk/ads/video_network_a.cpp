// Network A's stand-in over the simulated inventory.
#include "sdk/ads/video_network_a.h"

#include "engine/log.h"
#include "sdk/ads/ad_inventory.h"

namespace sdk {

using Ad = VideoNetworkA::RewardedVideoAd;

Ad::RewardedVideoAd(eng::GameObject* owner, std::string placementId)
    : owner_(owner), placementId_(std::move(placementId)) {}

// The constructor is private, so make_shared can't reach it. A shared_ptr must own the object,
// because LoadAd and Show call shared_from_this.
std::shared_ptr<Ad> Ad::Create(eng::GameObject* owner, const std::string& placementId) {
  return std::shared_ptr<Ad>(new Ad(owner, placementId));
}

bool Ad::bound() const { return owner_ && !owner_->destroyed(); }

// The owner is tested again for each event, so a handler that destroys it silences the events that
// would follow.
void Ad::fire(const Handler& h) {
  if (h && bound()) h(*this);
}

void Ad::LoadAd() {
  if (!bound()) return;
  std::weak_ptr<Ad> weak = shared_from_this();
  AdInventory::of(owner_->engine()).requestLoad(Network::A, [weak](bool loaded) {
    auto self = weak.lock();  // an object its owner let go of loads nothing
    if (!self || !self->bound()) return;
    // A failed load leaves loaded_ alone, so a video loaded earlier can still be shown.
    if (loaded) {
      self->loaded_ = true;
      self->fire(self->OnAdLoaded);
    } else if (self->OnAdFailedToLoad) {
      self->OnAdFailedToLoad(*self, kLoadError);
    }
  });
}

void Ad::Show() {
  if (!bound()) return;
  AdInventory& inv = AdInventory::of(owner_->engine());
  if (!loaded_) {
    inv.log().warning("network A: show called on a video that is not loaded");
    return;
  }
  // One load pays for one show: a second Show only warns until another load succeeds.
  loaded_ = false;
  inv.noteShow("A " + placementId_);
  auto self = shared_from_this();
  // The tap is settled here for the whole video, while serverValidates is read when the video
  // ends, so a change during play still counts.
  bool click = inv.clickThrough();
  inv.play(
      Network::A,
      [self, click] {
        self->fire(self->OnAdLoggedImpression);
        if (click) self->fire(self->OnAdClicked);
      },
      [self, inv = &inv](VideoEnd end) {
        if (end == VideoEnd::Failed) return;  // the activity never opened: nothing to tell
        // Finished sends a reward event, then closed, then activity destroyed. Skipped leaves out
        // the reward event, and Destroyed sends the last one alone.
        if (end == VideoEnd::Finished)
          self->fire(inv->serverValidates() ? self->OnRewardValidated : self->OnRewardNotValidated);
        if (end != VideoEnd::Destroyed) self->fire(self->OnAdClosed);
        self->fire(self->OnActivityDestroyed);
      });
}

}  // namespace sdk
