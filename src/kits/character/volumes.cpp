// The reports of the volumes and triggers, in the order the HUD needs them.
#include "kits/character/volumes.h"

#include <string>

#include "kits/character/character_controller.h"
#include "kits/character/control_reports.h"

namespace kits {

CharacterController* playerOf(eng::Collider& other) {
  auto* cc = other.gameObject()->getComponent<CharacterController>();
  return cc && cc->playerControlled ? cc : nullptr;
}

void ClimbVolume::onTriggerEnter(eng::Collider& other) {
  CharacterController* cc = playerOf(other);
  if (!cc || cc->climbing) return;
  cc->climbing = true;
  report(engine(), "climbing started", [](ControlReports& r) {
    r.WeaponBeforeAction();
    r.ShowClimbControls();
  });
}

void ClimbVolume::onTriggerExit(eng::Collider& other) {
  CharacterController* cc = playerOf(other);
  if (!cc || !cc->climbing) return;
  cc->climbing = false;
  report(engine(), "climbing stopped", [](ControlReports& r) {
    r.WeaponAfterAction();
    r.ShowTPSControls();
  });
}

void SwimVolume::onTriggerEnter(eng::Collider& other) {
  CharacterController* cc = playerOf(other);
  if (!cc || cc->swimming) return;
  cc->swimming = true;
  report(engine(), "swimming started", [](ControlReports& r) {
    r.WeaponBeforeAction();
    r.ShowSwimControls();
  });
}

void SwimVolume::onTriggerExit(eng::Collider& other) {
  CharacterController* cc = playerOf(other);
  if (!cc || !cc->swimming) return;
  cc->swimming = false;
  report(engine(), "swimming stopped", [](ControlReports& r) {
    r.WeaponAfterAction();
    r.ShowTPSControls();
  });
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
