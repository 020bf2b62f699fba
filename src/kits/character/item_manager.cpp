// Equip and unequip with their animation times, counted in game time.
#include "kits/character/item_manager.h"

#include "engine/log.h"
#include "engine/services.h"
#include "engine/renderer.h"
#include "kits/character/combat.h"

namespace kits {

// Starting items skip their equip time. When two share an area, the later entry replaces the
// earlier.
void ItemManager::onStart() {
  for (int index : equipOnStart) {
    if (index < 0 || index >= static_cast<int>(items.size())) {
      log().warning(gameObject()->path() + ": ItemManager.equipOnStart names no item " + std::to_string(index));
      continue;
    }
    AutoEquipItem(index, items[static_cast<size_t>(index)].area, true);
  }
}

bool ItemManager::validArea(int area, const char* op) const {
  if (area >= 0 && area < kAreas) return true;
  log().warning(gameObject()->path() + ": ItemManager." + op + ": no equip area " + std::to_string(area));
  return false;
}

void ItemManager::UnequipCurrentItem(int area, bool immediate) {
  if (!validArea(area, "UnequipCurrentItem")) return;
  Slot& s = slots_[area];
  // Cleared even when the area is empty, so an item still on its way is called off.
  s.incoming = -1;
  if (s.item < 0) return;
  if (!immediate) {
    // Asking again does not restart the wait: with an unequipTime of 0.5, calls at 10.0 and 10.3
    // still empty the area at 10.5.
    if (s.unequipDue < 0) s.unequipDue = time().time + unequipTime;
    return;
  }
  s.item = -1;
  s.unequipDue = -1;
  changed();
}

void ItemManager::AutoEquipItem(int index, int area, bool immediate) {
  if (!validArea(area, "AutoEquipItem")) return;
  if (index < 0 || index >= static_cast<int>(items.size())) {
    log().warning(gameObject()->path() + ": ItemManager.AutoEquipItem: no item " + std::to_string(index));
    return;
  }
  Slot& s = slots_[area];
  itemToEquip = index;
  // A pending unequip must be dropped, or onUpdate would later take the new item away.
  s.unequipDue = -1;
  // The old item leaves at once, without unequipTime, and the area stays empty until the new one
  // is due.
  if (s.item >= 0) {
    s.item = -1;
    changed();
  }
  if (immediate) {
    s.incoming = -1;
    s.item = index;
    changed();
    return;
  }
  s.incoming = index;
  s.equipDue = time().time + items[static_cast<size_t>(index)].equipTime;
}

void ItemManager::EquipItem(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) {
    log().warning(gameObject()->path() + ": ItemManager.EquipItem: no item " + std::to_string(index));
    return;
  }
  AutoEquipItem(index, items[static_cast<size_t>(index)].area);
}

void ItemManager::onUpdate() {
  constexpr double kSlack = 1e-6;  // frame times summed in floats must not cost a frame
  // An item due at 10.5 is accepted when the clock reads 10.4999999.
  double now = time().time + kSlack;
  for (Slot& s : slots_) {
    // Equipping cancels a pending unequip and the reverse, so a slot waits for one of the two at
    // most.
    if (s.unequipDue >= 0 && s.unequipDue <= now) {
      s.unequipDue = -1;
      s.item = -1;
      changed();
    }
    if (s.incoming >= 0 && s.equipDue <= now) {
      s.item = s.incoming;
      s.incoming = -1;
      changed();
    }
  }
}

int ItemManager::equipped(int area) const { return area >= 0 && area < kAreas ? slots_[area].item : -1; }
int ItemManager::equipping(int area) const { return area >= 0 && area < kAreas ? slots_[area].incoming : -1; }

// The pointer leads into items itself, so it should not be kept across changes to that list.
const ItemData* ItemManager::equippedItem(int area) const {
  int i = equipped(area);
  return i < 0 ? nullptr : &items[static_cast<size_t>(i)];
}

// Call it after the slot is written: the shooter and the held list are both worked out from the
// slots as they stand. The list is rebuilt whole, in area order.
void ItemManager::changed() {
  if (auto* shooter = getComponent<Shooter>()) shooter->itemsChanged();
  // The window draws what is in hand from the renderer.
  if (auto* r = getComponent<eng::Renderer>()) {
    r->held.clear();
    for (const Slot& s : slots_)
      if (s.item >= 0) r->held.push_back(items[static_cast<size_t>(s.item)].name);
  }
}

}  // namespace kits
