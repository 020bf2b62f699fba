// The level's touch HUD: lays out buttons and weapons per level, changes weapons through the
// player's item manager, and switches control sets when the kits report climbing, swimming,
// riding, bow aiming or an action prompt.
#pragma once
#include <map>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "kits/character/control_reports.h"

namespace kits { class ItemManager; }

namespace game {

class PlayerUIManager : public eng::Behaviour, public kits::ControlReports {
 public:
  enum class CurrentlyEquipedWeapon { None = 0, Axe = 1, ShortKatana = 2, ShortSword = 3, GreatSword = 4, Bow = 5 };

  static eng::Ref<PlayerUIManager> instance;

  eng::Ref<eng::GameObject> actionButton;
  eng::Ref<eng::GameObject> bowZoomButton;
  eng::Ref<eng::GameObject> mountButton;
  eng::Ref<eng::GameObject> disMountButton;
  eng::Ref<eng::GameObject> horseControl;
  eng::Ref<eng::GameObject> thirdPersonControl;
  eng::Ref<eng::GameObject> combatButton;
  eng::Ref<eng::GameObject> combatButton2;
  eng::Ref<eng::GameObject> zoomButton;
  eng::Ref<eng::GameObject> jumpButton;
  eng::Ref<eng::GameObject> joystickButton;
  std::vector<eng::Ref<eng::Button>> weaponButtons;  // positions 0 to 4
  eng::Ref<eng::GameObject> swimControl;
  eng::Ref<eng::GameObject> climbControl;
  CurrentlyEquipedWeapon currentlyEquipedWeapon = CurrentlyEquipedWeapon::None;
  eng::Ref<kits::ItemManager> itemManager;  // the spawned player's, found on the first weapon change

  void onCreate() override;
  void onEnable() override;
  void onStart() override;

  // Layout of the level now played (the profile's story-one index).
  void CheckForLevelsUI();
  void ShowAllWeaponsButtons();
  void HideMoutButton();

  // Weapon changes, bound to the weapon buttons.
  void EquipWeapon_Axe();
  void EquipWeapon_ShortKatana();
  void EquipWeapon_ShortSword();
  void EquipWeapon_GreatSword();
  void EquipWeapon_Bow();
  void EquipWeapon_UnArmed();
  void OnClick_BowZoom();
  // The eagle eye (an action camera) went on or off: the action button that toggles it shows lit
  // while it is on.
  void EagleEyeShown(bool on);

  // What the kits report.
  void WeaponBeforeAction() override;
  void WeaponAfterAction() override;
  void ShowTPSControls() override;
  void ShowHorseControls() override;
  void ShowSwimControls() override;
  void ShowClimbControls() override;
  void ShowActionButton() override;
  void HideActionButton() override;
  void ShowBowZoomButton() override;
  void HideBowZoomButton() override;

 private:
  using W = CurrentlyEquipedWeapon;
  void HideWeaponButton(bool value);
  void DisableWeaponButtons();
  eng::Routine EnableWeaponButtons();
  void Equip(W weapon);
  // Finds the player's item manager when it is not known yet; false when there is none.
  bool FindItemManager();
  void ShowControlSet(const eng::Ref<eng::GameObject>& which);
  // The chosen weapon's button takes the highlight colour; the others keep their own.
  void HighlightWeapon();
  void SetAlwaysAim(bool on);
  bool toggleZoom = false;
  // A button that toggles something shows lit in the highlight colour while it is on, else its own.
  void Light(eng::GameObject* button, bool on);
  std::vector<eng::Color> buttonColors_;  // each weapon button's own colour, as the scene gave it
  std::map<const eng::GameObject*, eng::Color> ownColours_;  // of the buttons lit, before they were
};


}  // namespace game
