// Registers the controls' component types (weapon HUD, camera and view aids).
#pragma once
#include "engine/registry.h"

namespace game {
void registerControlTypes(eng::TypeRegistry& reg);
}
