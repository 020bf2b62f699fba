// One entry point so the app wires the kits without knowing their folders.
#include "kits/register.h"

namespace kits {

void registerKitTypes(eng::TypeRegistry& reg) { (void)reg; }

}  // namespace kits
