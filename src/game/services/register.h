// Registers the services folder's component types with the engine's type registry.
#pragma once
#include "engine/registry.h"

namespace game {

void registerServiceTypes(eng::TypeRegistry& reg);

}  // namespace game
