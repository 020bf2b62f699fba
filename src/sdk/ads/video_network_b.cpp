// Network B's stand-in over the simulated inventory.
#include "sdk/ads/video_network_b.h"

#include "engine/world.h"
#include "sdk/ads/ad_inventory.h"

namespace sdk {

// Answers ready tests and shows for network B from the current engine's AdInventory and keeps no
// state of its own. Show moves the caller's callback into report, which does nothing if none was
// set, and each way a show can end goes through it once.
bool VideoNetworkB::IsReady() { return IsReady(kDefaultPlacement); }

bool VideoNetworkB::IsReady(const std::string& placementId) {
  return AdInventory::of(eng::World::current()).placementReady(placementId);
}

void VideoNetworkB::Show(const std::string& placementId, ShowOptions options) {
  AdInventory& inv = AdInventory::of(eng::World::current());
  auto callback = std::move(options.resultCallback);
  auto report = [callback](ShowResult r) {
    if (callback) callback(r);
  };
  if (!inv.placementReady(placementId)) {
    inv.post([report] { report(ShowResult::Failed); });
    return;
  }
  inv.noteShow("B " + placementId);
  inv.play(Network::B, [] {}, [report](VideoEnd end) {
    switch (end) {
      case VideoEnd::Finished: report(ShowResult::Finished); break;
      case VideoEnd::Failed: report(ShowResult::Failed); break;
      // ShowResult has no value for a destroyed video, so it counts as skipped and earns nothing.
      case VideoEnd::Skipped:
      case VideoEnd::Destroyed: report(ShowResult::Skipped); break;
    }
  });
}

}  // namespace sdk
