// The inventory is registered so that scenarios and look-ups can name it ("@AdInventory").
#include "sdk/ads/ads_register.h"

#include "engine/fields.h"
#include "sdk/ads/ad_inventory.h"

namespace sdk {

void registerAdTypes(eng::TypeRegistry& reg) {
  reg.add<AdInventory>("AdInventory").method("closeVideo", &AdInventory::closeVideo);
}

}  // namespace sdk
