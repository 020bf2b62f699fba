// A spawned companion cannot carry scene bindings to the roster, so its spawner wires its death
// report in code, the way the scene wires the enemies it places (the player's death reaches the
// scene through the character kit's player link).
#pragma once
#include "engine/object.h"

namespace game {

// Also registers the companion with the roster through its minimap marker.
void reportCompanionDeath(eng::GameObject* companion);

}  // namespace game
