// One line per game folder's registration, in dependency order.
#include "game/register.h"

#include "game/controls/register.h"
#include "game/level/game_state_manager.h"
#include "game/menus/register.h"
#include "game/profile/register.h"
#include "game/services/register.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& reg) {
  registerProfileTypes(reg);
  registerServiceTypes(reg);
  registerMenuTypes(reg);
  registerLevelTypes(reg);
  registerControlTypes(reg);
}

}  // namespace game
