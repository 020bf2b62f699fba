// Climbing and swimming volumes, and the generic-action and ladder triggers with their prompt.
// Each reacts to the player's character entering and leaving its trigger collider.
#pragma once
#include "engine/physics.h"

namespace kits {

class CharacterController;

// The player's controller on the collider's object, or null for anything else.
CharacterController* playerOf(eng::Collider& other);

class ClimbVolume : public eng::Behaviour {
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

class SwimVolume : public eng::Behaviour {
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

// Shows the action prompt while the player stands in it.
class GenericActionTrigger : public eng::Behaviour {
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  bool promptShown() const { return shown_; }

 protected:
  virtual const char* what() const { return "generic action"; }

 private:
  bool shown_ = false;
};

class LadderTrigger : public GenericActionTrigger {
 protected:
  const char* what() const override { return "ladder"; }
};

}  // namespace kits
