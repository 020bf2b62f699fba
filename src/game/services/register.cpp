// The services folder's component types: one line per type.
#include "game/services/register.h"

#include "engine/fields.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_reporter.h"
#include "game/services/play_services.h"

namespace game {

void registerServiceTypes(eng::TypeRegistry& reg) {
  registerAdsManagerType(reg);
  reg.add<AnalyticsReporter>("AnalyticsReporter");
  reg.add<PlayServices>("PlayServices");
}

}  // namespace game
