// The final task fires once (its box collider is switched off); a finish point stays armed.
#include "game/level/goals.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "game/level/game_state_manager.h"
#include "kits/tween/tween.h"

namespace game {

void LevelTask::OpenGate() { kits::Tweens::PlayById(engine(), "OpenDoor"); }

void LevelTask::onTriggerEnter(eng::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  if (auto* box = gameObject()->getComponent<eng::BoxCollider>()) box->setEnabled(false);
  if (source) source->PlayOneShot(chestClip);
  if (GameStateManager::instance) GameStateManager::instance->LevelCompleted(chestClip.length);
}

void FinishPoint::onTriggerEnter(eng::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  if (GameStateManager::instance) GameStateManager::instance->LevelCompleted(2.0f);
}

}  // namespace game
