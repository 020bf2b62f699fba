// The action camera's slow motion is the global time scale, so everything on game time slows.
#include "game/controls/view_aids.h"

#include "engine/engine.h"

namespace game {

namespace {
constexpr float kSlowMotion = 0.05f;
}

void CustomActionCamera::onEnable() {
  if (dummyGun) dummyGun->setParentKeepingWorld(nullptr);
  engine().setTimeScale(kSlowMotion);
}

void CustomActionCamera::onDisable() { engine().setTimeScale(1); }

void LookAt::onUpdate() {
  if (lookObject && startLooking) gameObject()->lookAt(lookObject->worldPosition());
}

void CursorLockHide::onStart() { engine().pointerState().visible = false; }

void CursorLockHide::onUpdate() { engine().pointerState().lock = eng::PointerLock::Locked; }

void TyreRotation::onUpdate() { gameObject()->rotate(rotationVector * speed); }

}  // namespace game
