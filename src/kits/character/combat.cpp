// Blows and shots hit the nearest living target in reach; the shooter reports its aiming control.
#include "kits/character/combat.h"

#include "engine/engine.h"
#include "kits/character/character_controller.h"
#include "kits/character/control_reports.h"
#include "kits/character/health.h"
#include "kits/character/item_manager.h"
#include "kits/character/targeting.h"

namespace kits {

namespace {
bool selfDead(const eng::Component& c) {
  auto* h = c.getComponent<Health>();
  return h && h->isDead();
}
const ItemData* rangedItem(const ItemManager* items) {
  if (!items) return nullptr;
  for (int a = 0; a < ItemManager::kAreas; ++a)
    if (const ItemData* it = items->equippedItem(a); it && it->ranged) return it;
  return nullptr;
}
}  // namespace

float MeleeCombat::damage() const {
  auto* items = getComponent<ItemManager>();
  const ItemData* w = items ? items->equippedItem(0) : nullptr;
  return w && !w->ranged ? w->damage : unarmedDamage;
}

float MeleeCombat::reach() const {
  auto* items = getComponent<ItemManager>();
  const ItemData* w = items ? items->equippedItem(0) : nullptr;
  return w && !w->ranged ? w->reach : unarmedReach;
}

void MeleeCombat::Attack() { strike(1); }
void MeleeCombat::StrongAttack() { strike(strongMultiplier); }

void MeleeCombat::strike(float multiplier) {
  // With the bow in hand the combat buttons shoot.
  if (auto* shooter = getComponent<Shooter>(); shooter && rangedItem(getComponent<ItemManager>())) {
    shooter->Shoot();
    return;
  }
  double now = engine().time().time;
  if (selfDead(*this) || now < readyAt_) return;
  readyAt_ = now + cooldown;
  // A blow lands in front: a half circle of the weapon's reach.
  eng::GameObject* t = nearestTarget(*gameObject(), {targetTags, reach(), 0, 180});
  if (!t) return;
  if (auto* h = t->getComponent<Health>()) h->TakeDamage(damage() * multiplier);
}

void Shooter::Shoot() {
  double now = engine().time().time;
  const ItemData* bow = rangedItem(getComponent<ItemManager>());
  if (!bow || selfDead(*this) || now < readyAt_) return;
  readyAt_ = now + cooldown;
  eng::GameObject* t = nearestTarget(*gameObject(), {targetTags, bow->reach, 0, alwaysAim ? 360 : fieldOfView});
  if (!t) return;
  if (auto* h = t->getComponent<Health>()) h->TakeDamage(bow->damage);
}

void Shooter::itemsChanged() {
  bool now = rangedItem(getComponent<ItemManager>()) != nullptr;
  if (now == aiming_) return;
  aiming_ = now;
  if (!now) alwaysAim = false;
  // Only the player's aiming control concerns the HUD.
  auto* cc = getComponent<CharacterController>();
  if (!cc || !cc->playerControlled) return;
  if (now) report(engine(), "bow aiming active", [](ControlReports& r) { r.ShowBowZoomButton(); });
  else report(engine(), "bow aiming inactive", [](ControlReports& r) { r.HideBowZoomButton(); });
}

}  // namespace kits
