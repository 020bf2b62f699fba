// The analytics reporter: survives scene changes and numbers levels from the story-one record.
#include "game/services/analytics_reporter.h"

#include <cstdint>

#include "engine/world.h"
#include "game/profile/prefs_manager.h"
#include "sdk/analytics/analytics_service.h"

namespace game {

namespace {

void sendLevelEvent(const char* name) {
  AnalyticsReporter* reporter = AnalyticsReporter::instance.get();
  if (!reporter) return;
  // In 64 bits: a damaged record holding the largest int must not wrap into a negative level.
  std::int64_t number = static_cast<std::int64_t>(PrefsManager::GetCurrentLevelOfStoryOne()) + 1;
  reporter->AddEvent(name, {{AnalyticsReporter::kLevelIndexParameter, std::to_string(number)}});
}

}  // namespace

void AnalyticsReporter::onCreate() { instance = this; }

void AnalyticsReporter::onStart() { world().dontDestroyOnLoad(gameObject()); }

void AnalyticsReporter::AddEvent(const std::string& EventName, const std::map<std::string, std::string>& dictionary) {
  sdk::AnalyticsService::of(engine()).customEvent(EventName, dictionary);
}

void AnalyticsReporter::SendLevelStart() { sendLevelEvent(kLevelStartEvent); }

void AnalyticsReporter::SendLevelComplete() { sendLevelEvent(kLevelCompleteEvent); }

}  // namespace game
