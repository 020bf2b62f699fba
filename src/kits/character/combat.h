// Melee with the equipped weapon (or bare hands) and the bow's shooter with its aiming control.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"

namespace kits {

// A blow sweeps an arc in front of the attacker and hits every living target whose body it
// reaches there (its solid collider within the weapon's reach), unless a wall stands between;
// with nobody in the arc it first turns to the nearest target in reach.
class MeleeCombat : public eng::Behaviour {
 public:
  std::vector<std::string> targetTags{"Enemy"};
  float unarmedDamage = 5;
  float unarmedReach = 1.2f;      // metres from the attacker's centre to the target's body
  float arc = 120;                // degrees in front that a blow sweeps
  bool turnToTarget = true;       // with nobody in the arc, a blow turns to the nearest in reach
  float strongMultiplier = 1.5f;  // the second combat button's heavier blow
  float cooldown = 0.5f;          // seconds between blows: the attack interval

  void Attack();
  void StrongAttack();
  // The blow's damage and reach with what area 0 holds now.
  float damage() const;
  float reach() const;
  // Whether a blow now would reach the target's body (a rider high on a horse, too).
  bool reaches(const eng::GameObject& target) const;

 private:
  void strike(float multiplier);
  double readyAt_ = -1;
  // A blow's lists, kept between blows so that a fight does not allocate; a blow struck from
  // inside another (through a hurt target's hooks) takes fresh ones.
  std::vector<eng::GameObject*> inReach_, struck_;
};

// A shot arrow: flies straight at its speed and hurts the first body it meets, if that is a
// target; a wall or anything else solid stops it too, but not a horse (a rider shoots past his
// own). Gone after its range.
class Arrow : public eng::Behaviour {
 public:
  std::vector<std::string> targetTags;
  float damage = 0;
  float speed = 25;
  float range = 30;
  eng::Vec3 direction;                // unit; zero flies along the arrow's own facing
  eng::Ref<eng::GameObject> shooter;  // never hit by its own arrow

  void onUpdate() override;

 private:
  float flown_ = 0;
};

// Shoots arrows from a ranged item: at the nearest target in its cone, within its close range or
// anywhere while aiming all the time, else straight ahead. An aimed arrow flies at the target's
// chest, so a shot from the saddle or at a rider meets the body.
class Shooter : public eng::Behaviour {
 public:
  std::vector<std::string> targetTags{"Enemy"};
  float fieldOfView = 40;  // the cone a shot aims into, unless aiming all the time
  float closeRange = 3;    // metres within which a shot aims all around, as a blow turns
  bool alwaysAim = false;  // the bow-zoom switch: aim wherever the target is
  float cooldown = 0.8f;   // seconds between shots
  float arrowSpeed = 25;   // metres per second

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
