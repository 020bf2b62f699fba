// One registration function per kit folder; registerKitTypes calls them in dependency order.
#pragma once
#include "engine/registry.h"

namespace kits {
void registerCharacterKit(eng::TypeRegistry& reg);
void registerHorseKit(eng::TypeRegistry& reg);
void registerMinimapKit(eng::TypeRegistry& reg);
void registerTypingKit(eng::TypeRegistry& reg);
void registerTweenKit(eng::TypeRegistry& reg);
void registerOrbitKit(eng::TypeRegistry& reg);
}  // namespace kits
