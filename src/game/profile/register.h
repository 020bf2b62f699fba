// Registers the profile's data types with the engine's type registry.
#pragma once
#include "engine/registry.h"

namespace game {

// GameData as a data type with its fields and load-time check.
void registerProfileTypes(eng::TypeRegistry& reg);

}  // namespace game
