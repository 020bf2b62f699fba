// Network C's stand-in over the simulated inventory.
#include "sdk/ads/video_network_c.h"

#include "engine/world.h"
#include "sdk/ads/ad_inventory.h"

namespace sdk {

using Video = VideoNetworkC::RewardBasedVideoAd;

namespace {
// The shared object lives with the engine's inventory, so each engine has its own.
struct SharedVideo : eng::Behaviour {
  // A shared_ptr has to own the video, since weak_from_this in LoadAd and Show would otherwise
  // give an empty pointer and no event would be raised.
  std::shared_ptr<Video> video = std::make_shared<Video>();
};
}  // namespace

// The first call adds the holder to the inventory's game object. Later calls find it there, so
// handlers added through one result are seen through the next.
std::shared_ptr<Video> Video::Instance() {
  AdInventory& inv = AdInventory::of(eng::World::current());
  auto* holder = inv.gameObject()->getComponent<SharedVideo>();
  if (!holder) holder = inv.gameObject()->addComponent<SharedVideo>();
  return holder->video;
}

void Video::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  lastRequest_ = request;
  lastAdUnit_ = adUnitId;
  AdInventory& inv = AdInventory::of(eng::World::current());
  // The number goes up before the ad unit is checked, so even a load with an empty id outdates the
  // one before. With load 1 waiting, a second call makes loadSeq_ 2, and answer 1 is dropped
  // because 1 != 2.
  unsigned long long seq = ++loadSeq_;
  std::weak_ptr<Video> weak = weak_from_this();
  if (adUnitId.empty()) {
    inv.post([weak] {
      if (auto self = weak.lock()) self->OnAdFailedToLoad(*self, kBadAdUnitError);
    });
    return;
  }
  inv.requestLoad(Network::C, [weak, seq](bool loaded) {
    auto self = weak.lock();
    if (!self || seq != self->loadSeq_) return;
    if (loaded) {
      self->loaded_ = true;
      self->OnAdLoaded(*self);
    } else {
      self->OnAdFailedToLoad(*self, kLoadError);
    }
  });
}

void Video::Show() {
  AdInventory& inv = AdInventory::of(eng::World::current());
  if (!loaded_) {
    inv.log().warning("network C: show called before a video loaded");
    return;
  }
  // Cleared before play, so the next show needs a new load.
  loaded_ = false;
  inv.noteShow("C " + lastAdUnit_);
  std::weak_ptr<Video> weak = weak_from_this();
  bool click = inv.clickThrough();
  inv.play(
      Network::C,
      [weak, click] {
        auto self = weak.lock();
        if (!self) return;
        self->OnAdOpening(*self);
        self->OnAdStarted(*self);
        if (click) self->OnAdLeavingApplication(*self);
      },
      [weak](VideoEnd end) {
        auto self = weak.lock();
        // A failed end raises no event here. Finished raises the reward before closed; skipped and
        // destroyed raise closed alone.
        if (!self || end == VideoEnd::Failed) return;
        if (end == VideoEnd::Finished) self->OnAdRewarded(*self, Reward{kRewardType, kRewardAmount});
        self->OnAdClosed(*self);
      });
}

}  // namespace sdk
