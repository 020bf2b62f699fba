// The controls folder's component types with their scene fields and bindable operations.
#include "game/controls/register.h"

#include "engine/fields.h"
#include "game/controls/back_key.h"
#include "game/controls/player_ui_manager.h"
#include "game/controls/view_aids.h"
#include "kits/character/item_manager.h"

namespace game {

// Ties string names to the HUD, camera and view components and, through member pointers, to the
// fields and methods each one exposes. The strings stand apart from the C++ identifiers: renaming
// a member leaves its string as it was, and changing a string cuts off whatever binds by it, so
// spellings such as HideMoutButton and StoptLook must stay. Members without an entry are reached
// from C++ alone, as CustomActionCamera does with the HUD's EagleEyeShown.
void registerControlTypes(eng::TypeRegistry& reg) {
  using P = PlayerUIManager;
  // itemManager has no entry because it is found at run time, not set by the scene.
  reg.add<P>("PlayerUIManager")
      .field("actionButton", &P::actionButton)
      .field("bowZoomButton", &P::bowZoomButton)
      .field("mountButton", &P::mountButton)
      .field("disMountButton", &P::disMountButton)
      .field("horseControl", &P::horseControl)
      .field("thirdPersonControl", &P::thirdPersonControl)
      .field("combatButton", &P::combatButton)
      .field("combatButton2", &P::combatButton2)
      .field("zoomButton", &P::zoomButton)
      .field("jumpButton", &P::jumpButton)
      .field("joystickButton", &P::joystickButton)
      .field("weaponButtons", &P::weaponButtons)
      .field("swimControl", &P::swimControl)
      .field("climbControl", &P::climbControl)
      // Run-time state, readable by tests and scenarios.
      .field("currentlyEquipedWeapon", &P::currentlyEquipedWeapon)
      .method("CheckForLevelsUI", &P::CheckForLevelsUI)
      .method("ShowAllWeaponsButtons", &P::ShowAllWeaponsButtons)
      .method("HideMoutButton", &P::HideMoutButton)
      .method("EquipWeapon_Axe", &P::EquipWeapon_Axe)
      .method("EquipWeapon_ShortKatana", &P::EquipWeapon_ShortKatana)
      .method("EquipWeapon_ShortSword", &P::EquipWeapon_ShortSword)
      .method("EquipWeapon_GreatSword", &P::EquipWeapon_GreatSword)
      .method("EquipWeapon_Bow", &P::EquipWeapon_Bow)
      .method("EquipWeapon_UnArmed", &P::EquipWeapon_UnArmed)
      .method("OnClick_BowZoom", &P::OnClick_BowZoom)
      .method("WeaponBeforeAction", &P::WeaponBeforeAction)
      .method("WeaponAfterAction", &P::WeaponAfterAction)
      .method("ShowTPSControls", &P::ShowTPSControls)
      .method("ShowHorseControls", &P::ShowHorseControls)
      .method("ShowSwimControls", &P::ShowSwimControls)
      .method("ShowClimbControls", &P::ShowClimbControls)
      .method("ShowActionButton", &P::ShowActionButton)
      .method("HideActionButton", &P::HideActionButton)
      .method("ShowBowZoomButton", &P::ShowBowZoomButton)
      .method("HideBowZoomButton", &P::HideBowZoomButton);
  // dummyGun may stay unset: onEnable then skips the detaching and still slows time.
  reg.add<CustomActionCamera>("CustomActionCamera").field("dummyGun", &CustomActionCamera::dummyGun);
  // startLooking defaults to true, so setting lookObject is enough to start facing it. StoptLook
  // keeps the target, and StartLook resumes on it.
  reg.add<LookAt>("LookAt")
      .field("lookObject", &LookAt::lookObject)
      .field("startLooking", &LookAt::startLooking)
      .method("SetLookObject", &LookAt::SetLookObject)
      .method("StartLook", &LookAt::StartLook)
      .method("StoptLook", &LookAt::StoptLook);
  reg.add<CursorLockHide>("CursorLockHide");
  reg.add<BackKey>("BackKey");
  // With speed left at 0 the tyre stands still; rotationVector (1, 0, 0) and speed 6 turn it 6
  // degrees a frame, or 360 a second at 60 frames.
  reg.add<TyreRotation>("TyreRotation")
      .field("rotationVector", &TyreRotation::rotationVector)
      .field("speed", &TyreRotation::speed);
}

}  // namespace game
