// What the character and horse kits tell the game's HUD; the game implements it and sets `current`.
#pragma once
#include <functional>
#include <string>

#include "engine/world.h"

namespace kits {

// The HUD operations the kits' reports call, in the order each report needs them.
class ControlReports {
 public:
  // Who listens now; null means nobody, and reports only go to the log.
  static ControlReports* current;

  // A listener that goes away stops listening, so `current` never points at a dead one.
  virtual ~ControlReports() {
    if (current == this) current = nullptr;
  }
  virtual void ShowBowZoomButton() = 0;
  virtual void HideBowZoomButton() = 0;
  virtual void WeaponBeforeAction() = 0;
  virtual void WeaponAfterAction() = 0;
  virtual void ShowClimbControls() = 0;
  virtual void ShowSwimControls() = 0;
  virtual void ShowTPSControls() = 0;
  virtual void ShowHorseControls() = 0;
  virtual void ShowActionButton() = 0;
  virtual void HideActionButton() = 0;
};

// Logs the moment and hands it to the listener, if there is one.
void report(eng::World world, const std::string& moment, const std::function<void(ControlReports&)>& call);

}  // namespace kits
