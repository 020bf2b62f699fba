// The action camera's slow motion is the global time scale, so everything on game time slows.
#include "game/controls/view_aids.h"

#include "engine/ui_pointer.h"
#include "engine/world.h"
#include "game/controls/player_ui_manager.h"

namespace game {

namespace {
constexpr float kSlowMotion = 0.05f;
}

void CustomActionCamera::onEnable() {
  if (dummyGun) dummyGun->setParentKeepingWorld(nullptr);
  world().setTimeScale(kSlowMotion);
  if (auto* hud = PlayerUIManager::instance.get()) hud->EagleEyeShown(true);
}

void CustomActionCamera::onDisable() {
  world().setTimeScale(1);
  if (auto* hud = PlayerUIManager::instance.get()) hud->EagleEyeShown(false);
}

void LookAt::onUpdate() {
  if (lookObject && startLooking) gameObject()->lookAt(lookObject->worldPosition());
}

void CursorLockHide::onUpdate() {
  eng::PointerState& pointer = pointerState();
  if (!pointer.lockable) return;
  const eng::Input& in = input();
  if (!in.pointerHeld) {
    wasHeld_ = onWorld_ = false;
    giveBack();
    return;
  }
  // Locked, the pointer reads at the middle of the view, where the pause screen, the dialogs and
  // the outcome screens all come up.
  bool onUi = eng::uiTakesPointer(eng::layoutUi(engine()), in.pointerX, in.pointerY);
  if (!wasHeld_) onWorld_ = !onUi;  // where the press began: a button's press is the HUD's
  wasHeld_ = true;
  if (onUi) onWorld_ = false;  // and stays given back until the next press
  if (!onWorld_) {
    giveBack();
    return;
  }
  if (in.dragX != 0 || in.dragY != 0) steering_ = true;
  if (!steering_) return;
  pointer.visible = false;
  pointer.lock = eng::PointerLock::Locked;
}

void CursorLockHide::giveBack() {
  if (!steering_) return;
  steering_ = false;
  eng::PointerState& pointer = pointerState();
  pointer.visible = true;
  pointer.lock = eng::PointerLock::None;
}

void TyreRotation::onUpdate() { gameObject()->rotate(rotationVector * speed); }

}  // namespace game
