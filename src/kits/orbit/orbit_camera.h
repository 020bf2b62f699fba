// The drag-to-orbit camera: dragging turns it around its look target, always facing it.
#pragma once
#include "engine/object.h"

namespace kits {

class OrbitCamera : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> lookTarget;
  float distance = 4;
  float degreesPerPixel = 0.3f;
  float minPitch = -20, maxPitch = 60;
  float yaw = 0, pitch = 15;  // degrees around the target

  void SetLookTarget(eng::GameObject* t);
  void onLateUpdate() override;
  void place();
};

}  // namespace kits
