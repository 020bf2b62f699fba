// Door handles and stealth triggers are one-shot; forbidden objects and info spots stay armed.
#include "game/level/hazards.h"

#include "engine/renderer.h"
#include "engine/world.h"
#include "game/level/game_state_manager.h"
#include "game/level/goals.h"
#include "game/level/shown.h"
#include "kits/character/character_ai.h"

namespace game {

// Opens a door as the exit door does, but asks for no completion.
void DoorHandle::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  if (door) {
    door->SetTrigger("Open");
    showState(door->gameObject(), "open");
  }
  world().destroy(gameObject(), 3.0f);
}

void DontTouchThisObject::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  if (auto* look = getComponent<eng::Renderer>()) look->animationState = "blast";
  // The one-second delay lets the blast be seen before the failed screen. Touching again asks
  // again, yet the reason given first is kept while a failure is pending.
  if (GameStateManager::instance) GameStateManager::instance->LevelFailed(1.0f, reason);
}

void HorseShowInfo::onCollisionEnter(eng::Collider& other) {
  // A new bump restarts the message's time, because ShowGameplayInfo cancels the pending hide.
  if (isPlayer(other) && GameStateManager::instance) GameStateManager::instance->ShowGameplayInfo(msg, timeDelay);
}

void vActiveEnemyFromStealth::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  setShown(stealthTrigger, false);
  // Without an enemy only the detection values are skipped; both objects are still hidden.
  if (kits::CharacterAI* ai = characterAI.get()) {
    ai->fieldOfView = static_cast<float>(fieldOfView);
    ai->maxDetectDistance = maxDetectDistance;
    ai->minDetectDistance = minDetectDistance;
    ai->distanceToLostTarget = distanceToLostTarget;
  }
  gameObject()->setActive(false);
}

}  // namespace game
