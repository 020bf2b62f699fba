// Spawns a random companion at this point, then hides the point's marker.
#include "game/level/companion_ins.h"

#include "engine/world.h"
#include "game/level/death_reports.h"

namespace game {

void CompanionIns::InstantiateCompanion() {
  eng::World e = world();
  if (companions.empty()) {
    e.log().error("CompanionIns: no companion templates on " + gameObject()->name);
  } else {
    int r = e.random().range(0, static_cast<int>(companions.size()));
    reportCompanionDeath(e.instantiate(companions[r], gameObject()->worldPosition(), gameObject()->worldRotation()));
  }
  gameObject()->setActive(false);
}

}  // namespace game
