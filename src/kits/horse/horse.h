// The horse-riding kit: horses, the rider on the player, and the step trigger on a horse's feet.
#pragma once
#include <optional>
#include <vector>

#include "engine/fwd.h"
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

// On the player: mounts the nearest free horse, rides it with the stick, dismounts beside it on
// dry, free ground (never into water or a solid); with none near, the rider stays up.
class HorseRider : public eng::Behaviour {
 public:
  float dismountSide = 1.5f;  // metres to the horse's right where the rider lands when it is free

  void Mount();
  void Dismount();
  // The free horse that Mount would take now: the nearest within its reach; none while mounted or fallen.
  Horse* horseInReach() const;
  bool mounted() const { return static_cast<bool>(horse_); }
  Horse* horse() const { return horse_.get(); }
  void onUpdate() override;
  void onDisable() override;

 private:
  void sit();
  void stepOff();
  // The nearest spot round the horse where the rider can stand, if any.
  std::optional<eng::Vec3> landing(const eng::GameObject& horse) const;
  void setRiding(bool on);
  // The horses of the loaded scenes, gathered again only once what the scenes hold has changed:
  // the mount button asks every frame.
  const std::vector<eng::Ref<Horse>>& horses() const;
  mutable std::vector<eng::Ref<Horse>> horses_;
  mutable unsigned long long horsesAt_ = 0;
  eng::Ref<Horse> horse_;
  bool riding_ = false;
};

// On the HUD's mount button: the button is usable only while the player has a free horse within
// reach, so that a press out of reach greys out instead of doing nothing unseen.
class MountButtonReach : public eng::Behaviour {
 public:
  // After the frame's moves, so that a press in the next frame sees where the player stands now.
  void onLateUpdate() override;

 private:
  eng::Ref<eng::Button> button_;
  eng::Ref<HorseRider> rider_;
};

}  // namespace kits
