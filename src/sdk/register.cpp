// One entry point so the app wires the SDK stand-ins without knowing their files.
#include "sdk/register.h"

namespace sdk {

void registerSdkTypes(eng::TypeRegistry& reg) { (void)reg; }

}  // namespace sdk
