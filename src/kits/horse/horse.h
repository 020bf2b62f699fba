// The horse-riding kit: horses, the rider on the player, and the step trigger on a horse's feet.
#pragma once
#include "engine/object.h"

namespace kits {

class HorseRider;

class Horse : public eng::Behaviour {
 public:
  float speed = 8;           // metres per second at full stick
  float mountDistance = 2.5f;
  float seatHeight = 1.2f;

  eng::GameObject* rider() const { return rider_.get(); }

 private:
  friend class HorseRider;
  eng::Ref<eng::GameObject> rider_;
};

// Marks the collider of a horse's feet; goal triggers test for it to know a horse stepped in.
class HorseStepTrigger : public eng::Behaviour {};

// On the player: mounts the nearest free horse, rides it with the stick, dismounts beside it.
class HorseRider : public eng::Behaviour {
 public:
  float dismountSide = 1.5f;  // metres to the horse's right where the rider lands

  void Mount();
  void Dismount();
  bool mounted() const { return static_cast<bool>(horse_); }
  Horse* horse() const { return horse_.get(); }
  void onUpdate() override;
  void onDisable() override;

 private:
  void sit();
  void stepOff();
  eng::Ref<Horse> horse_;
  bool riding_ = false;
};

}  // namespace kits
