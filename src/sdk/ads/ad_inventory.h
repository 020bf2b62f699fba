// The simulated ad inventory behind the four video networks: what each network can load, how the
// next shown video ends, and the full-screen video panel that plays it. One per engine, kept in the
// persistent scene; every network event is delivered from its per-frame hook, on the main thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace sdk {

enum class Network { A, B, C, D };
const char* networkName(Network n);

// What a network's load requests get: a video, nothing yet (they wait), or a load failure.
enum class AdFill { Loaded, Empty, Fails };
// How a shown video ends. Destroyed: network A's activity goes away before its close (the other
// networks end it as skipped). Failed: the video never plays.
enum class VideoEnd { Finished, Skipped, Failed, Destroyed };

class AdInventory : public eng::Behaviour {
 public:
  static constexpr const char* kObjectName = "AdNetworks";
  static constexpr float kDefaultLength = 3;

  // The engine's inventory, created in the persistent scene on first use.
  static AdInventory& of(eng::World world);

  // --- what the scenario, a test or a person sets
  void setFill(Network n, AdFill f);
  AdFill fill(Network n) const { return fill_.at(n); }
  // Network B placements can be made unready one by one while the network itself is loaded.
  void setPlacementReady(const std::string& placement, bool ready) { placementReady_[placement] = ready; }
  bool placementReady(const std::string& placement) const;
  void setNextEnd(VideoEnd e) { nextEnd_ = e; }  // for the next shown video only
  void setServerValidates(bool on) { serverValidates_ = on; }
  bool serverValidates() const { return serverValidates_; }
  void setClickThrough(bool on) { clickThrough_ = on; }
  bool clickThrough() const { return clickThrough_; }
  void setVideoLength(float realSeconds) { length_ = realSeconds; }
  float videoLength() const { return length_; }

  // --- what the networks use
  // Runs fn at the next per-frame hook of the inventory.
  void post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
  // Load requests that wait for a fill; answered when the network's fill becomes Loaded or Fails.
  // The answer gets true for a video, false for a failure.
  void requestLoad(Network n, std::function<void(bool loaded)> answer);
  // Plays a video on the panel. `opened` runs when the panel shows; `ended` gets how it ended.
  // A video that fails never shows; a second show while one plays fails at once.
  void play(Network n, std::function<void()> opened, std::function<void(VideoEnd)> ended);
  bool playing() const { return static_cast<bool>(ended_); }
  // The panel's close control: the player leaves the video before its end.
  void closeVideo();
  // Network D's state lives here so that it is per engine.
  struct NetworkDState {
    std::string sdkKey;  // never logged
    bool started = false;
    std::string receiver;
    std::string userName;
    bool interstitialReady = false;
  };
  NetworkDState& networkD() { return d_; }
  // Sends an event text to network D's receiver object, as the network does.
  void sendNetworkDEvent(const std::string& text);

  // --- what tests read
  // One line per shown video: "A ad-unit", "B placement", "C ad-unit", "D".
  const std::vector<std::string>& shows() const { return shows_; }
  void noteShow(std::string what) { shows_.push_back(std::move(what)); }
  eng::GameObject* panel() const { return panel_.get(); }

  void onCreate() override;
  void onUpdate() override;

 private:
  void buildPanel();
  void answerWaiting(Network n);
  void finish(VideoEnd end);

  std::map<Network, AdFill> fill_{{Network::A, AdFill::Loaded}, {Network::B, AdFill::Loaded},
                                  {Network::C, AdFill::Loaded}, {Network::D, AdFill::Loaded}};
  std::map<std::string, bool> placementReady_;
  std::map<Network, std::vector<std::function<void(bool)>>> waiting_;
  VideoEnd nextEnd_ = VideoEnd::Finished;
  bool serverValidates_ = true;
  bool clickThrough_ = false;
  float length_ = kDefaultLength;
  std::vector<std::function<void()>> queue_;
  std::vector<std::string> shows_;
  NetworkDState d_;

  // The video that plays now.
  std::function<void(VideoEnd)> ended_;
  VideoEnd playingEnd_ = VideoEnd::Finished;
  float played_ = 0;
  eng::Ref<eng::GameObject> panel_;
  eng::Ref<eng::Text> title_, countdown_;
};

}  // namespace sdk
