// One entry point so the app wires the kits without knowing their folders.
#include "kits/register.h"

namespace kits {

void registerKitTypes(eng::TypeRegistry& reg) {
  registerCharacterKit(reg);
  registerHorseKit(reg);
  registerMinimapKit(reg);
  registerTypingKit(reg);
  registerTweenKit(reg);
  registerOrbitKit(reg);
}

}  // namespace kits
