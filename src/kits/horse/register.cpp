// The horse-riding kit's types for scene and template files.
#include "engine/fields.h"
#include "kits/horse/horse.h"
#include "kits/register.h"

namespace kits {

// Gives the horse kit's component types and chosen members the names they go by in the type
// registry, so that a renamed string here no longer matches data that uses the old one.
void registerHorseKit(eng::TypeRegistry& reg) {
  reg.add<Horse>("Horse")
      .field("speed", &Horse::speed)
      .field("mountDistance", &Horse::mountDistance)
      .field("seatHeight", &Horse::seatHeight);
  reg.add<HorseStepTrigger>("HorseStepTrigger");
  reg.add<HorseRider>("HorseRider")
      .field("dismountSide", &HorseRider::dismountSide)
      .method("Mount", &HorseRider::Mount)
      .method("Dismount", &HorseRider::Dismount);
  reg.add<MountButtonReach>("MountButtonReach");
}

}  // namespace kits
