// Forwards the game's level events to the analytics service; one reporter serves the whole run.
#pragma once
#include <map>
#include <string>

#include "engine/object.h"

namespace game {

class AnalyticsReporter : public eng::Behaviour {
 public:
  static constexpr const char* kLevelStartEvent = "level_start";
  static constexpr const char* kLevelCompleteEvent = "level_complete_H";
  static constexpr const char* kLevelIndexParameter = "level_index";

  // The reporter events go to; the last one created wins. Empty until one exists, and again once
  // it is destroyed, so callers simply skip their event then.
  static inline eng::Ref<AnalyticsReporter> instance;

  void onCreate() override;
  void onStart() override;

  // One custom event to the analytics service; its answer is ignored and nothing is retried.
  void AddEvent(const std::string& EventName, const std::map<std::string, std::string>& dictionary);

  // The level loader's and the level controller's calls. Both send "level_index" = the profile's
  // story-one level plus one, whichever story is played; without a reporter they send nothing.
  static void SendLevelStart();
  static void SendLevelComplete();
};

}  // namespace game
