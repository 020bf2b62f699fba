// A scene's link to the spawned player: HUD buttons bind here (the player comes from a template,
// so a scene cannot name it), and the player's death reaches the scene's own bindings.
#pragma once
#include "engine/ui.h"
#include "engine/world.h"

namespace kits {

class CharacterController;
class Health;

// The character the stick drives: active, with a player-controlled controller (mounted or not).
eng::GameObject* findPlayer(eng::World world);

class PlayerActions : public eng::Behaviour {
 public:
  // Raised once when the player's health reaches zero, like a scene character's onDeath.
  eng::UiEvent onPlayerDeath;

  void onUpdate() override { hookDeath(); }

  void Jump();
  void Attack();
  void StrongAttack();
  void Shoot();
  void Mount();
  void Dismount();

  // The player found last while it is still the player; else the scene is searched again.
  eng::GameObject* player() const;

 private:
  eng::GameObject* playerFor(const char* action);
  void hookDeath();
  eng::Ref<Health> hooked_;
  mutable eng::Ref<eng::GameObject> player_;
};

}  // namespace kits
