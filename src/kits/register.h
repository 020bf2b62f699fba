// Registers every kit stand-in's component types with the engine's type registry.
#pragma once
#include "engine/registry.h"

namespace kits {
void registerKitTypes(eng::TypeRegistry& reg);
}
