// Network B's stand-in: ready tests per placement and a show whose result goes to a callback.
// The network starts itself; calls go to the current engine's inventory.
#pragma once
#include <functional>
#include <string>

namespace sdk {

class VideoNetworkB {
 public:
  enum class ShowResult { Failed, Skipped, Finished };
  struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
  };

  static constexpr const char* kDefaultPlacement = "defaultZone";

  VideoNetworkB() = delete;
  // The default placement.
  static bool IsReady();
  static bool IsReady(const std::string& placementId);
  // Plays the placement; the result arrives on the main thread once the video has ended. A
  // placement that is not ready ends as failed.
  static void Show(const std::string& placementId, ShowOptions options);
};

}  // namespace sdk
