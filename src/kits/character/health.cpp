// Damage and death: the death event fires exactly once, however the health reached zero.
#include "kits/character/health.h"

#include <cmath>

#include "engine/log.h"

namespace kits {

void Health::onStart() {
  if (!(maxHealth > 0)) {
    log().warning(gameObject()->path() + ": Health.maxHealth must be above 0; using 100");
    maxHealth = 100;
  }
  if (!(health > 0)) log().warning(gameObject()->path() + ": Health.health must be above 0; starting full");
  if (!(health > 0) || health > maxHealth) health = maxHealth;
}

void Health::TakeDamage(float amount) {
  if (dead_) return;
  // A negative or non-number amount would heal or poison the value; it is not damage.
  if (!std::isfinite(amount) || amount < 0) {
    log().warning(gameObject()->path() + ": Health.TakeDamage ignores " + std::to_string(amount));
    return;
  }
  health -= amount;
  if (health <= 0) die();
}

void Health::Kill() {
  if (!dead_) die();
}

void Health::die() {
  dead_ = true;
  health = 0;
  log().info(gameObject()->path() + " died");
  onDeath.invoke(engine());
}

}  // namespace kits
