// The character's item list and its two equip areas (0: main hand, 1: off hand).
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"

namespace kits {

// One entry of the item list, as a scene or template file writes it.
struct ItemData {
  std::string name;
  float damage = 0;      // per hit
  float reach = 1.5f;    // metres; a bow's is its range
  float equipTime = 0.5f;  // seconds of the equip animation
  bool ranged = false;   // shot by the shooter instead of swung
  int area = 0;          // the equip area it goes to when the kit picks one
};

class ItemManager : public eng::Behaviour {
 public:
  static constexpr int kAreas = 2;
  std::vector<ItemData> items;
  std::vector<int> equipOnStart;  // item positions equipped at once into their own area
  float unequipTime = 0.3f;       // seconds of the put-away animation
  int itemToEquip = -1;           // the item being equipped, as the caller recorded it

  void onStart() override;
  void onUpdate() override;

  // Takes the item out of the area: at once, or after the put-away animation.
  void UnequipCurrentItem(int area, bool immediate);
  // Puts item `index` of the list into the area, after its equip time unless immediate. The
  // area's current item is put away at once; a pending equip into that area is replaced.
  void AutoEquipItem(int index, int area, bool immediate = false);
  // Takes up item `index` into its own area with its equip animation (a HUD button's binding).
  void EquipItem(int index);

  int equipped(int area) const;   // item position in the area, or -1
  int equipping(int area) const;  // item position on its way into the area, or -1
  const ItemData* equippedItem(int area) const;

 private:
  struct Slot {
    int item = -1;
    int incoming = -1;
    double equipDue = 0;
    double unequipDue = -1;  // when an animated put-away empties the area; -1 when none runs
  };
  bool validArea(int area, const char* op) const;
  void changed();
  Slot slots_[kAreas];
};

}  // namespace kits
