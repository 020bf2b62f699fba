// Orbit by pointer drag; the drag is in pixels, so it works at any time scale.
#include "kits/orbit/orbit_camera.h"

#include <algorithm>

#include "engine/services.h"

namespace kits {

void OrbitCamera::SetLookTarget(eng::GameObject* t) {
  lookTarget = t;
  place();
}

void OrbitCamera::onLateUpdate() {
  const eng::Input& in = input();
  if (in.pointerHeld) {
    yaw += in.dragX * degreesPerPixel;
    pitch = std::clamp(pitch + in.dragY * degreesPerPixel, minPitch, maxPitch);
  }
  place();
}

void OrbitCamera::place() {
  eng::GameObject* t = lookTarget.get();
  if (!t) return;
  pitch = std::clamp(pitch, minPitch, maxPitch);
  eng::Mat3 r = eng::Mat3::fromEuler({pitch, yaw, 0});
  // Facing the target from `distance` behind it along the camera's own forward axis.
  gameObject()->setWorldPosition(t->worldPosition() - r * eng::Vec3{0, 0, distance});
  gameObject()->setLocalRotation({pitch, yaw, 0});
  if (turnTarget) t->setLocalRotation({0, -yaw, 0});
}

}  // namespace kits
