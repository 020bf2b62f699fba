// The reports of the volumes and triggers, in the order the HUD needs them.
#include "kits/character/volumes.h"

#include <string>

#include "engine/world.h"
#include "kits/character/character_controller.h"
#include "kits/character/control_reports.h"

namespace kits {

CharacterController* playerOf(eng::Collider& other) {
  auto* cc = other.gameObject()->getComponent<CharacterController>();
  return cc && cc->playerControlled ? cc : nullptr;
}

namespace {
// Entering or leaving a climbing or swimming volume: the player's state flips once, and the HUD
// puts the weapon away for the action (or takes it up again) and shows the matching controls.
void crossVolume(eng::World world, eng::Collider& other, bool CharacterController::*state, bool entering,
                 const char* action, void (ControlReports::*actionControls)()) {
  CharacterController* cc = playerOf(other);
  if (!cc || cc->riding || cc->*state == entering) return;
  cc->*state = entering;
  report(world, std::string(action) + (entering ? " started" : " stopped"), [&](ControlReports& r) {
    if (entering) {
      r.WeaponBeforeAction();
      (r.*actionControls)();
    } else {
      r.WeaponAfterAction();
      r.ShowTPSControls();
    }
  });
}
}  // namespace

void ClimbVolume::onTriggerEnter(eng::Collider& other) {
  crossVolume(engine(), other, &CharacterController::climbing, true, "climbing", &ControlReports::ShowClimbControls);
}
void ClimbVolume::onTriggerExit(eng::Collider& other) {
  crossVolume(engine(), other, &CharacterController::climbing, false, "climbing", &ControlReports::ShowClimbControls);
}
void SwimVolume::onTriggerEnter(eng::Collider& other) {
  crossVolume(engine(), other, &CharacterController::swimming, true, "swimming", &ControlReports::ShowSwimControls);
}
void SwimVolume::onTriggerExit(eng::Collider& other) {
  crossVolume(engine(), other, &CharacterController::swimming, false, "swimming", &ControlReports::ShowSwimControls);
}

void GenericActionTrigger::onTriggerEnter(eng::Collider& other) {
  if (!playerOf(other) || shown_) return;
  shown_ = true;
  report(engine(), std::string(what()) + " prompt shown", [](ControlReports& r) { r.ShowActionButton(); });
}

void GenericActionTrigger::onTriggerExit(eng::Collider& other) {
  if (!playerOf(other) || !shown_) return;
  shown_ = false;
  report(engine(), std::string(what()) + " prompt hidden", [](ControlReports& r) { r.HideActionButton(); });
}

}  // namespace kits
