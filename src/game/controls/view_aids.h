// Camera and view aids that level scenes place on objects: slow motion while an action camera is
// on, an object that faces a target, a pointer hidden and locked while it turns the view, a spinning
// tyre.
#pragma once
#include "engine/object.h"

namespace game {

// While its object is active the whole game runs at 0.05 of normal speed; the dummy gun is left
// behind in the world when it starts.
class CustomActionCamera : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> dummyGun;
  void onEnable() override;
  void onDisable() override;
};

class LookAt : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> lookObject;
  bool startLooking = true;
  void onUpdate() override;
  void SetLookObject(eng::GameObject* obj) { lookObject = obj; }
  void StartLook() { startLooking = true; }
  void StoptLook() { startLooking = false; }
};

// On a desktop the mouse is both the finger on the HUD and the hand that turns the view. The
// pointer hides and locks (so that a turn never runs out of window) only while the player drags the
// view from the world, and comes back the moment the drag ends, the UI comes up under it (the pause
// screen, a dialog, an outcome screen) or the component goes with its level. Where the pointer is
// no mouse (headless, a browser page, a touch screen) it does nothing.
class CursorLockHide : public eng::Behaviour {
 public:
  void onUpdate() override;
  void onDisable() override { giveBack(); }

 private:
  void giveBack();
  bool wasHeld_ = false;
  bool onWorld_ = false;   // the held press began on the world and no UI has come up under it since
  bool steering_ = false;  // the pointer is hidden and locked
};

// Spins by rotationVector x speed degrees every frame: per frame, not per second, and also while
// the game is paused.
class TyreRotation : public eng::Behaviour {
 public:
  eng::Vec3 rotationVector{1, 0, 0};
  float speed = 0;
  void onUpdate() override;
};

}  // namespace game
