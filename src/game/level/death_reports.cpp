// Death report of a spawned companion, through the character kit's death event.
#include "game/level/death_reports.h"

#include "engine/world.h"
#include "game/level/enemy_manager.h"
#include "game/level/minimap_activator.h"
#include "kits/character/health.h"

namespace game {

// Marks a spawned companion for the minimap and forwards its death to the level's roster.
void reportCompanionDeath(eng::GameObject* companion) {
  if (!companion) return;
  // A companion that already carries a marker keeps it, npcType included.
  if (!companion->getComponent<MiniMapActivator>())
    companion->addComponent<MiniMapActivator>()->npcType = MiniMapActivator::NPCType::Companion;
  auto* health = companion->getComponent<kits::Health>();
  if (!health) {
    eng::World(companion->engine()).log().warning(companion->path() + " has no Health; its death cannot be reported");
    return;
  }
  // The roster is looked up when the death happens, so it need not exist yet at wiring.
  health->onDeath.addListener([c = eng::Ref<eng::GameObject>(companion)] {
    if (EnemyManager::instance) EnemyManager::instance->CompanionKilled(c.get());
  });
}

}  // namespace game
