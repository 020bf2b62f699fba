// Melee with the equipped weapon (or bare hands) and the bow's shooter with its aiming control.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"

namespace kits {

class MeleeCombat : public eng::Behaviour {
 public:
  std::vector<std::string> targetTags{"Enemy"};
  float unarmedDamage = 5;
  float unarmedReach = 1.2f;
  float strongMultiplier = 1.5f;  // the second combat button's heavier blow
  float cooldown = 0.5f;          // seconds between blows

  void Attack();
  void StrongAttack();
  // The blow's damage and reach with what area 0 holds now.
  float damage() const;
  float reach() const;

 private:
  void strike(float multiplier);
  double readyAt_ = -1;
};

class Shooter : public eng::Behaviour {
 public:
  std::vector<std::string> targetTags{"Enemy"};
  float fieldOfView = 40;  // the cone a shot can hit in, unless aiming all the time
  bool alwaysAim = false;  // the bow-zoom switch: aim wherever the target is
  float cooldown = 0.8f;

  void SetAlwaysAim(bool on) { alwaysAim = on; }
  void Shoot();
  // The aiming control: active while a ranged item is in an equip area.
  bool aimingActive() const { return aiming_; }
  // Called by the item manager whenever an area's content changes.
  void itemsChanged();

 private:
  bool aiming_ = false;
  double readyAt_ = -1;
};

}  // namespace kits
