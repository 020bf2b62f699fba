// Registers every kit stand-in's component types with the engine's type registry: one function for
// the app, and the one each kit folder provides (registerKitTypes calls them in dependency order).
#pragma once
#include "engine/registry.h"

namespace kits {
void registerKitTypes(eng::TypeRegistry& reg);

void registerCharacterKit(eng::TypeRegistry& reg);
void registerHorseKit(eng::TypeRegistry& reg);
void registerMinimapKit(eng::TypeRegistry& reg);
void registerTypingKit(eng::TypeRegistry& reg);
void registerTweenKit(eng::TypeRegistry& reg);
void registerOrbitKit(eng::TypeRegistry& reg);
}  // namespace kits
