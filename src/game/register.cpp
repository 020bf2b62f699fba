// One line per game folder's registration, in dependency order.
#include "game/register.h"

#include "game/profile/register.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& reg) {
  registerProfileTypes(reg);
}

}  // namespace game
