// A character's health; at zero it raises its death event once.
#pragma once
#include "engine/ui.h"

namespace kits {

class Health : public eng::Behaviour {
 public:
  float health = 100;
  float maxHealth = 100;
  // Scene bindings (an enemy's death wired to the roster with the enemy as argument) and code
  // listeners; raised once, when the health first reaches zero.
  eng::UiEvent onDeath;
  // Who struck last (set by blows and arrows before the damage); an idle AI turns on it.
  eng::Ref<eng::GameObject> lastAttacker;

  void onStart() override;
  void TakeDamage(float amount);
  void Kill();
  bool isDead() const { return dead_; }

 private:
  void die();
  bool dead_ = false;
};

}  // namespace kits
