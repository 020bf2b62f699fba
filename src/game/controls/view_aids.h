// Camera and view aids that level scenes place on objects: slow motion while an action camera is
// on, an object that faces a target, a hidden and locked pointer, a spinning tyre.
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

class CursorLockHide : public eng::Behaviour {
 public:
  void onStart() override;
  void onUpdate() override;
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
