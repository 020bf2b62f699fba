// One entry point so the app wires the SDK stand-ins without knowing their files.
#include "sdk/register.h"

#include "sdk/ads/ads_register.h"
#include "sdk/analytics/analytics_service.h"

namespace sdk {

void registerSdkTypes(eng::TypeRegistry& reg) {
  registerAdTypes(reg);
  registerAnalyticsTypes(reg);
}

}  // namespace sdk
