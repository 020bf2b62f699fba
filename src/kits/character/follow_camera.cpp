// Follow camera: placed at once each frame, so headless runs repeat exactly.
#include "kits/character/follow_camera.h"

#include "engine/services.h"
#include "kits/character/character_controller.h"
#include "kits/character/yaw.h"

namespace kits {

void FollowCamera::SetTarget(eng::GameObject* t) {
  target = t;
  if (!t) return;
  yaw = t->worldRotation().y;
  // Movement on the stick is relative to this camera's view.
  if (auto* cc = t->getComponent<CharacterController>()) cc->cameraView = gameObject();
  follow();
}

void FollowCamera::onLateUpdate() {
  const eng::Input& in = input();
  if (in.pointerHeld) yaw += in.dragX * dragDegreesPerPixel;
  follow();
}

void FollowCamera::follow() {
  eng::GameObject* t = target.get();
  if (!t) return;
  eng::Vec3 focus = t->worldPosition() + eng::Vec3{0, lookHeight, 0};
  eng::Vec3 pos = t->worldPosition() + turnByYaw(offset, yaw);
  gameObject()->setWorldPosition(pos);
  eng::Vec3 d = focus - pos;
  float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2957795f;
  gameObject()->setLocalRotation({pitch, yaw, 0});
}

}  // namespace kits
