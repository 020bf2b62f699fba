// The HUD's layout tables are keyed by the story-one index whatever story is played; weapon changes
// lock the weapon buttons for 2 s of game time, each change with its own unlocking routine.
#include "game/controls/player_ui_manager.h"

#include <array>
#include <string>

#include "engine/log.h"
#include "game/level/game_state_manager.h"
#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"
#include "kits/character/combat.h"
#include "kits/character/item_manager.h"

namespace game {

// Arranges the HUD for the current level and carries weapon choices from its buttons to the
// player's item manager. The level index picks a row in each of two tables, one for action buttons
// and one for weapon buttons, and a level's weapon row can also name an equip method to run
// shortly after. onCreate must record the buttons' colours before a highlight overwrites them. The
// equip methods share one path that finds the item manager, locks the buttons and swaps the items,
// and currentlyEquipedWeapon remembers the choice across actions that need empty hands.
eng::Ref<PlayerUIManager> PlayerUIManager::instance;

namespace {

// Item-list positions of the player template and the equip area each goes to.
struct Item { int index; int area; };
// The bow goes to area 1 as well, and takesShield leaves it out.
constexpr Item kShield{6, 1};
Item itemOf(PlayerUIManager::CurrentlyEquipedWeapon w) {
  using W = PlayerUIManager::CurrentlyEquipedWeapon;
  switch (w) {
    case W::Axe: return {0, 0};
    case W::ShortKatana: return {1, 0};
    case W::ShortSword: return {3, 0};
    case W::GreatSword: return {7, 0};
    case W::Bow: return {10, 1};
    case W::None: break;
  }
  // No item stands for None, so WeaponAfterAction handles that case before it reaches Equip.
  return {-1, -1};
}
// The weapon bar's position of each weapon's button.
int buttonOf(PlayerUIManager::CurrentlyEquipedWeapon w) {
  using W = PlayerUIManager::CurrentlyEquipedWeapon;
  // These positions are not the item positions: the great sword is item 7 but button 1. The
  // flipped lists in weaponRow use the numbers given here.
  switch (w) {
    case W::Axe: return 0;
    case W::GreatSword: return 1;
    case W::ShortKatana: return 2;
    case W::ShortSword: return 3;
    case W::Bow: return 4;
    case W::None: break;
  }
  // Matches no button, so HighlightWeapon gives every button its own colour back.
  return -1;
}
constexpr eng::Color kSelectedWeapon{0.95f, 0.7f, 0.15f, 1};

bool takesShield(PlayerUIManager::CurrentlyEquipedWeapon w) {
  using W = PlayerUIManager::CurrentlyEquipedWeapon;
  return w == W::Axe || w == W::ShortKatana || w == W::ShortSword;
}

// Action buttons per level: combat, combat 2, jump, zoom, mount, dismount, joystick; -1 leaves one
// as it is.
using ButtonRow = std::array<int, 7>;
const ButtonRow* buttonRow(int level) {
  // The rows are static because the caller gets a pointer to one. Level 4, for example, shows
  // combat, combat 2, jump, zoom and the joystick, and hides mount and dismount.
  static const ButtonRow none0{0, 0, 0, 0, 0, 0, -1}, one{1, 0, 0, 0, 0, 0, -1}, bow{1, 1, 0, 0, 0, 0, 0},
      all{1, 1, 1, 1, 1, 1, 1}, four{1, 1, 1, 1, 0, 0, 1}, plain{1, 0, 1, 1, 0, 0, 1}, seven{1, 0, 0, 1, 1, 1, 1},
      eight{1, 1, 1, 0, 1, 1, 1}, thirteen{1, 1, 0, 0, 1, 1, 1}, sixteen{1, 0, 1, 1, 1, 1, 1};
  switch (level) {
    case 0: return &none0;
    case 1: return &one;
    case 2: case 11: return &bow;
    case 3: case 12: return &all;
    case 4: return &four;
    case 5: case 6: case 10: case 14: case 15: case 17: case 18: case 19: return &plain;
    case 7: return &seven;
    case 8: return &eight;
    case 13: return &thirteen;
    case 9: case 16: return &sixteen;
    // A level without a row leaves the buttons as they are.
    default: return nullptr;
  }
}

// Weapon buttons per level: every button shown or hidden first, then the listed positions flipped;
// the weapon taken up 0.5 s later, if any.
struct WeaponRow {
  bool allShown;
  std::vector<int> flipped;
  // A method name given to invoke, or null for none; renaming an equip method means changing it in
  // the rows too.
  const char* equip;
};
WeaponRow weaponRow(int level) {
  switch (level) {
    case 0: case 3: case 16: return {false, {}, nullptr};
    case 1: return {false, {3}, "EquipWeapon_ShortSword"};
    case 2: case 11: case 13: return {false, {4}, "EquipWeapon_Bow"};
    case 4: return {true, {4}, nullptr};
    case 5: case 6: case 7: return {false, {3, 4}, "EquipWeapon_ShortSword"};
    case 8: return {false, {3, 4}, nullptr};
    // Starting from all hidden, the flips show the axe (0), the short katana (2) and the bow (4).
    case 9: case 10: return {false, {0, 2, 4}, "EquipWeapon_ShortKatana"};
    case 12: return {false, {1, 2, 4}, nullptr};
    case 14: case 15: return {false, {0, 1, 2, 3, 4}, nullptr};
    default: return {true, {}, nullptr};
  }
}

// The reference is passed by value because the routine outlives the call, and it is tested after
// the wait because the item manager may be gone by then.
eng::Routine equipShieldSoon(eng::Ref<kits::ItemManager> items) {
  co_await eng::WaitSeconds{0.5f};
  if (items) items->AutoEquipItem(kShield.index, kShield.area);
}

}  // namespace

void PlayerUIManager::onCreate() {
  instance = this;
  kits::ControlReports::current = this;
  for (auto& b : weaponButtons) {
    auto* image = b ? b->getComponent<eng::Image>() : nullptr;
    // A missing button or image still adds an entry, so that the colours keep the same positions
    // as weaponButtons.
    buttonColors_.push_back(image ? image->color : eng::Color{});
  }
}

void PlayerUIManager::HighlightWeapon() {
  int chosen = buttonOf(currentlyEquipedWeapon);
  for (size_t i = 0; i < weaponButtons.size() && i < buttonColors_.size(); ++i)
    if (auto* image = weaponButtons[i] ? weaponButtons[i]->getComponent<eng::Image>() : nullptr)
      image->color = static_cast<int>(i) == chosen ? kSelectedWeapon : buttonColors_[i];
}

void PlayerUIManager::onEnable() { CheckForLevelsUI(); }

// The layout is taken again before the first frame, when the level loader reads the same index: a
// run that writes the index after the scene loaded (a scripted run) still gets its level's layout.
void PlayerUIManager::onStart() {
  CheckForLevelsUI();
  ShowTPSControls();
}

void PlayerUIManager::CheckForLevelsUI() {
  const ButtonRow* row = buttonRow(PrefsManager::GetCurrentLevelOfStoryOne());
  if (!row) return;
  // The order must match the columns of ButtonRow, as the loop pairs them by position.
  const eng::Ref<eng::GameObject>* buttons[] = {&combatButton, &combatButton2, &jumpButton, &zoomButton,
                                               &mountButton, &disMountButton, &joystickButton};
  for (size_t i = 0; i < row->size(); ++i)
    if ((*row)[i] >= 0) setShown(*buttons[i], (*row)[i] == 1);
}

void PlayerUIManager::ShowAllWeaponsButtons() {
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  log().info("Level Index: " + std::to_string(level));
  WeaponRow row = weaponRow(level);
  HideWeaponButton(row.allShown);
  for (int position : row.flipped) {
    // The tables name fixed positions while the list may be shorter; such a position is logged and
    // skipped, not indexed.
    if (position >= static_cast<int>(weaponButtons.size())) {
      log().warning("PlayerUIManager: no weapon button at position " + std::to_string(position));
      continue;
    }
    // Sets the opposite of the base state: in level 4 all buttons are shown first and position 4,
    // the bow, is then hidden.
    if (weaponButtons[position]) weaponButtons[position]->gameObject()->setActive(!row.allShown);
  }
  if (row.equip) invoke(row.equip, 0.5f);
}

void PlayerUIManager::HideMoutButton() {
  setShown(mountButton, false);
  setShown(disMountButton, false);
}

// The value is the state to set, so true shows the buttons and false hides them.
void PlayerUIManager::HideWeaponButton(bool value) {
  for (auto& b : weaponButtons)
    if (b) b->gameObject()->setActive(value);
}

void PlayerUIManager::DisableWeaponButtons() {
  // The buttons stay visible, but usable() turns false and clicks are refused.
  for (auto& b : weaponButtons)
    if (b) b->interactable = false;
  startRoutine(EnableWeaponButtons());
}

eng::Routine PlayerUIManager::EnableWeaponButtons() {
  co_await eng::WaitSeconds{2.0f};
  for (auto& b : weaponButtons)
    if (b) b->interactable = true;
}

bool PlayerUIManager::FindItemManager() {
  // The found item manager is reused while it exists; once the reference is empty, the next call
  // looks it up on the current player.
  if (itemManager) return true;
  GameStateManager* gsm = GameStateManager::instance.get();
  eng::GameObject* player = gsm ? gsm->player.get() : nullptr;
  itemManager = player ? player->getComponent<kits::ItemManager>() : nullptr;
  return static_cast<bool>(itemManager);
}

// Leaves currentlyEquipedWeapon alone, so that WeaponAfterAction can take the same weapon up
// again.
void PlayerUIManager::EquipWeapon_UnArmed() {
  if (!FindItemManager()) return;
  DisableWeaponButtons();
  itemManager->UnequipCurrentItem(0, true);
  itemManager->UnequipCurrentItem(1, true);
}

void PlayerUIManager::Equip(W weapon) {
  // Without a player nothing changes: the buttons stay unlocked and the remembered weapon stays
  // the same.
  if (!FindItemManager()) return;
  DisableWeaponButtons();
  currentlyEquipedWeapon = weapon;
  HighlightWeapon();
  // Both areas are emptied first, so a shield or bow from the last choice does not stay beside a
  // weapon that uses only area 0.
  itemManager->UnequipCurrentItem(0, true);
  itemManager->UnequipCurrentItem(1, true);
  Item item = itemOf(weapon);
  itemManager->itemToEquip = item.index;
  itemManager->AutoEquipItem(item.index, item.area);
  // The axe, for instance, puts item 0 in area 0 now and the shield, item 6, in area 1 half a
  // second later. The routine runs on the item manager, not on the HUD.
  if (takesShield(weapon)) itemManager->startRoutine(equipShieldSoon(itemManager));
}

void PlayerUIManager::EquipWeapon_Axe() { Equip(W::Axe); }
void PlayerUIManager::EquipWeapon_ShortKatana() { Equip(W::ShortKatana); }
void PlayerUIManager::EquipWeapon_ShortSword() { Equip(W::ShortSword); }
void PlayerUIManager::EquipWeapon_GreatSword() { Equip(W::GreatSword); }
void PlayerUIManager::EquipWeapon_Bow() { Equip(W::Bow); }

void PlayerUIManager::WeaponBeforeAction() { EquipWeapon_UnArmed(); }

void PlayerUIManager::WeaponAfterAction() {
  if (currentlyEquipedWeapon == W::None) EquipWeapon_UnArmed();
  else Equip(currentlyEquipedWeapon);
}

void PlayerUIManager::ShowControlSet(const eng::Ref<eng::GameObject>& which) {
  // Sets are compared by address, so the argument must be one of these four members; a copy of one
  // would match none and hide them all.
  for (auto* set : {&thirdPersonControl, &horseControl, &swimControl, &climbControl})
    setShown(*set, set == &which);
}

void PlayerUIManager::ShowTPSControls() { ShowControlSet(thirdPersonControl); }
void PlayerUIManager::ShowHorseControls() { ShowControlSet(horseControl); }
void PlayerUIManager::ShowSwimControls() { ShowControlSet(swimControl); }
void PlayerUIManager::ShowClimbControls() { ShowControlSet(climbControl); }

void PlayerUIManager::ShowActionButton() { setShown(actionButton, true); }
void PlayerUIManager::HideActionButton() { setShown(actionButton, false); }

void PlayerUIManager::SetAlwaysAim(bool on) {
  GameStateManager* gsm = GameStateManager::instance.get();
  eng::GameObject* player = gsm ? gsm->player.get() : nullptr;
  if (auto* shooter = player ? player->getComponent<kits::Shooter>() : nullptr) shooter->SetAlwaysAim(on);
}

void PlayerUIManager::OnClick_BowZoom() {
  toggleZoom = !toggleZoom;
  SetAlwaysAim(toggleZoom);
  Light(bowZoomButton.get(), toggleZoom);
}

void PlayerUIManager::ShowBowZoomButton() {
  setShown(bowZoomButton, true);
  // The button comes up unlit with the toggle off, so the next click turns aiming on.
  toggleZoom = false;
  Light(bowZoomButton.get(), false);
}

void PlayerUIManager::HideBowZoomButton() {
  setShown(bowZoomButton, false);
  // Aiming is switched off here because the button that would end it is now hidden.
  SetAlwaysAim(false);
  toggleZoom = false;
  Light(bowZoomButton.get(), false);
}

void PlayerUIManager::EagleEyeShown(bool on) { Light(actionButton.get(), on); }

void PlayerUIManager::Light(eng::GameObject* button, bool on) {
  auto* image = button ? button->getComponent<eng::Image>() : nullptr;
  if (!image) return;
  // try_emplace stores the image's colour only on the first call for a button, before it is lit.
  // Later calls get that stored colour, so lighting twice in a row does not record the highlight
  // as the button's own.
  auto own = ownColours_.try_emplace(button, image->color).first;
  image->color = on ? kSelectedWeapon : own->second;
}

}  // namespace game
