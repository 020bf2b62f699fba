// Registers the front end's component types (first scene and menu screens).
#pragma once
#include "engine/registry.h"

namespace game {
void registerMenuTypes(eng::TypeRegistry& reg);
}
