// The marker listens to the start of play only while it is active, so a marker hidden before the
// start leaves no handler behind.
#include "game/level/minimap_activator.h"

#include "game/level/enemy_manager.h"
#include "game/level/game_state_manager.h"
#include "kits/minimap/minimap.h"

namespace game {

void MiniMapActivator::onCreate() { miniMap = gameObject()->getComponent<kits::MinimapItem>(); }

void MiniMapActivator::onEnable() {
  GameStateManager::onGameStart.add(this, [self = eng::Ref<MiniMapActivator>(this)] {
    if (self) self->ActivateItem();
  });
}

void MiniMapActivator::onDisable() { GameStateManager::onGameStart.remove(this); }

void MiniMapActivator::onStart() {
  auto* roster = EnemyManager::instance.get();
  if (!roster) return;
  if (npcType == NPCType::Enemy) roster->AddEnemy(gameObject());
  if (npcType == NPCType::Companion) roster->AddCompanion(gameObject());
}

void MiniMapActivator::ActivateItem() {
  if (miniMap) miniMap->ShowItem();
}

void MiniMapActivator::HideFromMap() {
  if (miniMap) miniMap->HideItem();
}

}  // namespace game
