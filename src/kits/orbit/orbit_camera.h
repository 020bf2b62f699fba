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
  // A turntable: the drag also turns the target the other way about its vertical, so that a flat
  // preview (a picture on the UI) shows the side the camera has come round to.
  bool turnTarget = false;

  void SetLookTarget(eng::GameObject* t);
  void onLateUpdate() override;
  void place();
};

}  // namespace kits
