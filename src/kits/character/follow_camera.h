// The third-person camera: follows its target from behind and turns with the look drag.
#pragma once
#include "engine/object.h"

namespace kits {

class FollowCamera : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Vec3 offset{0, 2.5f, -5};  // from the target, in the camera's yaw frame
  float lookHeight = 1.5f;        // the point looked at, above the target
  float dragDegreesPerPixel = 0.25f;
  float yaw = 0;                  // degrees; the player's drag turns it

  void SetTarget(eng::GameObject* t);
  void onLateUpdate() override;
  // Where the camera sits for the current target and yaw (its own position when it has none).
  void follow();
};

}  // namespace kits
