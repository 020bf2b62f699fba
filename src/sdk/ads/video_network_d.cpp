// Network D's stand-in over the simulated inventory.
#include "sdk/ads/video_network_d.h"

#include "engine/world.h"
#include "sdk/ads/ad_inventory.h"

namespace sdk {

namespace {
// The closures below are kept and run by the inventory itself, so its pointer stays good.
AdInventory* inventory() { return &AdInventory::of(eng::World::current()); }
// On false both callers return at once, so a network that was not started logs a warning and sends
// its receiver no event.
bool startedOrWarn(AdInventory* inv) {
  if (!inv->networkD().started) inv->log().warning("network D: not started");
  return inv->networkD().started;
}
}  // namespace

void VideoNetworkD::SetSdkKey(const std::string& key) { inventory()->networkD().sdkKey = key; }

// SetSdkKey has to come first: with an empty key this logs an error and leaves started as it was.
// All of the network's state sits in the inventory's networkD(), so it belongs to the current
// engine.
void VideoNetworkD::Start() {
  AdInventory* inv = inventory();
  if (inv->networkD().sdkKey.empty()) {
    inv->log().error("network D: no SDK key was set; not started");
    return;
  }
  inv->networkD().started = true;
}

bool VideoNetworkD::IsStarted() { return inventory()->networkD().started; }
void VideoNetworkD::SetEventReceiver(const std::string& objectName) { inventory()->networkD().receiver = objectName; }
void VideoNetworkD::SetRewardedUserName(const std::string& name) { inventory()->networkD().userName = name; }
std::string VideoNetworkD::RewardedUserName() { return inventory()->networkD().userName; }
bool VideoNetworkD::IsRewardedInterstitialReady() { return inventory()->networkD().interstitialReady; }

void VideoNetworkD::LoadRewardedInterstitial() {
  AdInventory* inv = inventory();
  if (!startedOrWarn(inv)) return;
  inv->requestLoad(Network::D, [inv](bool loaded) {
    // Set before the event goes out, so a receiver that shows the video on "LOADED" finds it
    // ready. A failed load also takes back an earlier ready state.
    inv->networkD().interstitialReady = loaded;
    inv->sendNetworkDEvent(loaded ? "LOADED" : "LOADFAILED");
  });
}

void VideoNetworkD::ShowRewardedInterstitial() {
  AdInventory* inv = inventory();
  if (!startedOrWarn(inv)) return;
  if (!inv->networkD().interstitialReady) {
    inv->post([inv] { inv->sendNetworkDEvent("DISPLAYFAILED"); });
    return;
  }
  // Each show uses up the loaded interstitial, so another load must succeed before the next one.
  inv->networkD().interstitialReady = false;
  inv->noteShow("D");
  inv->play(Network::D, [inv] { inv->sendNetworkDEvent("DISPLAYED"); }, [inv](VideoEnd end) {
    if (end == VideoEnd::Failed) {
      inv->sendNetworkDEvent("DISPLAYFAILED");
      return;
    }
    // A finished video sends "REWARDAPPROVEDINFO|5|coins"; skipped and destroyed ones are
    // rejected. "HIDDEN" comes last in both cases, but a failed show has already returned without
    // it.
    if (end == VideoEnd::Finished)
      inv->sendNetworkDEvent("REWARDAPPROVEDINFO|" + std::to_string(kRewardAmount) + "|" + kRewardCurrency);
    else
      inv->sendNetworkDEvent("REWARDREJECTED");
    inv->sendNetworkDEvent("HIDDEN");
  });
}

}  // namespace sdk
