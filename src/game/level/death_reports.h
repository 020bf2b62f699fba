// Spawned characters cannot carry scene bindings to the roster, so their spawner wires their
// death reports in code, the way the scene wires the enemies it places.
#pragma once
#include "engine/object.h"

namespace game {

void reportPlayerDeath(eng::GameObject* player);
// Also registers the companion with the roster through its minimap marker.
void reportCompanionDeath(eng::GameObject* companion);

}  // namespace game
