// Ground movement and jumps; the ground is the height the character started at.
#include "kits/character/character_controller.h"

#include <cmath>

#include "engine/engine.h"
#include "kits/character/health.h"
#include "kits/character/yaw.h"

namespace kits {

void CharacterController::onStart() { groundY_ = gameObject()->worldPosition().y; }

eng::Vec3 CharacterController::stickFor(const eng::Vec3& worldDir) const {
  eng::Vec3 d = flat(worldDir);
  if (eng::GameObject* view = cameraView.get()) d = turnByYaw(d, -view->worldRotation().y);
  return d.length() > 1 ? d.normalized() : d;
}

void CharacterController::Jump() {
  if (!grounded_) return;
  grounded_ = false;
  verticalSpeed_ = jumpSpeed;
}

void CharacterController::onUpdate() {
  if (auto* h = getComponent<Health>(); h && h->isDead()) return;
  eng::Vec3 want = aiMove_;
  if (playerControlled) {
    const eng::Input& in = engine().input();
    want = {in.axisX, 0, in.axisY};
    if (eng::GameObject* view = cameraView.get()) want = turnByYaw(want, view->worldRotation().y);
    if (in.keyDown("space")) Jump();
  }
  want = flat(want);
  // The stick and the AI can both ask for more than full speed; neither gets it.
  if (!std::isfinite(want.x) || !std::isfinite(want.z)) want = {};
  if (want.length() > 1) want = want.normalized();

  float dt = engine().time().deltaTime;
  eng::GameObject* self = gameObject();
  eng::Vec3 pos = self->worldPosition() + want * (moveSpeed * dt);
  if (want.length() > 0.01f) self->transform.localRotation.y = yawOf(want);
  if (!grounded_) {
    verticalSpeed_ -= gravity * dt;
    pos.y += verticalSpeed_ * dt;
    if (pos.y <= groundY_) {
      pos.y = groundY_;
      verticalSpeed_ = 0;
      grounded_ = true;
    }
  }
  self->setWorldPosition(pos);
}

}  // namespace kits
