// Registers every game type (profile data, level, controls, menus, services) with the registry.
#pragma once
#include "engine/registry.h"

namespace game {
void registerGameTypes(eng::TypeRegistry& reg);
}
