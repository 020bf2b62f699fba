// Registers the SDK stand-ins' component types (ad networks' panels, analytics).
#pragma once
#include "engine/registry.h"

namespace sdk {
void registerSdkTypes(eng::TypeRegistry& reg);
}
