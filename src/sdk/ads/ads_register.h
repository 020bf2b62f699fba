// Registers the ad networks' component types.
#pragma once
#include "engine/registry.h"

namespace sdk {
void registerAdTypes(eng::TypeRegistry& reg);
}
