// Equip and unequip reach the right areas with their timings; the bow's aiming control follows.
#include "engine/scene_file.h"
#include "kit_world.h"
#include "kits/character/combat.h"
#include "kits/character/item_manager.h"

namespace kitstest {
namespace {

using kits::ItemManager;

class Items : public KitWorld {
 protected:
  void SetUp() override {
    KitWorld::SetUp();
    player = spawn("warrior_on_foot.json");
    items = player->getComponent<ItemManager>();
    shooter = player->getComponent<kits::Shooter>();
    engine.runFrames(1);
  }
  // The times are read from the template's item list, so the tests hold when an item's timing is
  // changed there.
  float equipTime(int i) const { return items->items[static_cast<size_t>(i)].equipTime; }
  eng::GameObject* player = nullptr;
  ItemManager* items = nullptr;
  kits::Shooter* shooter = nullptr;
};

TEST_F(Items, AnimatedEquipLandsInItsAreaAfterTheItemsEquipTime) {
  items->AutoEquipItem(kShortSword, 0);
  // The request is visible at once in itemToEquip and equipping(), while equipped() stays at -1,
  // meaning empty, until the time is up.
  EXPECT_EQ(items->itemToEquip, kShortSword);
  EXPECT_EQ(items->equipping(0), kShortSword);
  EXPECT_EQ(items->equipped(0), -1);
  float t = equipTime(kShortSword);
  // The engine steps 30 frames a second. An equip time of 0.5 s would be 15 frames, so 14 run
  // first and the fifteenth lands the item.
  engine.runFrames(static_cast<int>(t * 30) - 1);
  EXPECT_EQ(items->equipped(0), -1) << "one frame before its equip time";
  engine.runFrames(1);
  EXPECT_EQ(items->equipped(0), kShortSword);
  EXPECT_EQ(items->equipping(0), -1);
  EXPECT_EQ(items->equipped(1), -1) << "the other area is untouched";
  items->AutoEquipItem(kShield, 1, true);
  EXPECT_EQ(items->equipped(1), kShield) << "at once";
}

TEST_F(Items, UnequipAtOnceOrAnimatedAndReplacingAPendingEquip) {
  items->AutoEquipItem(kGreatSword, 0, true);
  items->AutoEquipItem(kShield, 1, true);
  items->UnequipCurrentItem(0, true);
  EXPECT_EQ(items->equipped(0), -1);
  // Without the instant flag the shield stays equipped until unequipTime has passed.
  items->UnequipCurrentItem(1, false);
  EXPECT_EQ(items->equipped(1), kShield) << "the put-away animation is still running";
  play(items->unequipTime);
  EXPECT_EQ(items->equipped(1), -1);

  // A new equip into an area replaces the one on its way there; an unequip at once cancels it.
  items->AutoEquipItem(kShortSword, 0);
  items->AutoEquipItem(kGreatSword, 0);
  // One second is enough for either sword, so if the first request were still pending it would
  // show up here.
  play(1);
  EXPECT_EQ(items->equipped(0), kGreatSword);
  items->AutoEquipItem(kShortSword, 0);
  // The short sword is still on its way, but the area is already empty: the old item goes when the
  // new request is made, not when the new item lands.
  EXPECT_EQ(items->equipped(0), -1) << "the great sword went away at once";
  items->UnequipCurrentItem(0, true);
  // The wait shows that the cancelled short sword does not land late.
  play(1);
  EXPECT_EQ(items->equipped(0), -1);
}

TEST_F(Items, TheBowsAimingControlReportsWhenTheBowIsInHandAndWhenItLeaves) {
  items->AutoEquipItem(kBow, 1);
  EXPECT_FALSE(shooter->aimingActive());
  // Asking for the bow is not enough: the aiming control appears when the bow lands in its area.
  play(equipTime(kBow));
  EXPECT_TRUE(shooter->aimingActive());
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowBowZoomButton"}));
  shooter->SetAlwaysAim(true);
  items->UnequipCurrentItem(1, true);
  EXPECT_FALSE(shooter->aimingActive());
  // alwaysAim has to be cleared along with the bow, or the next bow taken up would start out
  // aiming.
  EXPECT_FALSE(shooter->alwaysAim) << "aiming stops with the bow put away";
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowBowZoomButton", "HideBowZoomButton"}));
  items->AutoEquipItem(kShortSword, 0, true);
  EXPECT_EQ(reports.calls.size(), 2u) << "a sword is not a bow";
}

TEST_F(Items, PositionsAndAreasOutsideTheListAreRefusedWithALogLine) {
  // The first two are positions before and past the list, the last two areas outside 0 and 1.
  // Unequipping with the same area must also do no harm, whether the area is empty or does not
  // exist.
  struct { int item, area; } cases[] = {{-1, 0}, {11, 0}, {kShortSword, 2}, {kShortSword, -1}};
  for (auto& c : cases) {
    items->AutoEquipItem(c.item, c.area, true);
    items->UnequipCurrentItem(c.area, true);
  }
  EXPECT_EQ(items->equipped(0), -1);
  EXPECT_EQ(items->equipped(1), -1);
  // A refused request must not be remembered as the item to equip.
  EXPECT_EQ(items->itemToEquip, -1);
  EXPECT_TRUE(engine.log().contains("ItemManager.AutoEquipItem: no item 11"));
  EXPECT_TRUE(engine.log().contains("ItemManager.AutoEquipItem: no equip area 2"));
}

}  // namespace
}  // namespace kitstest

namespace kitstest {
namespace {

// Item lists come from scene and template files; a bad entry rejects the file with its place.
TEST(ItemListFile, ABadEntryIsRejectedNamingTheFileObjectAndFault) {
  // The item text is pasted into the document as raw JSON, so the last case is a bare string where
  // an object belongs.
  struct { const char* item; const char* fault; } cases[] = {
      {R"({"name": "axe", "sharpness": 3})", "unknown item key 'sharpness'"},
      {R"({"name": "axe", "damage": "high"})", "item 'damage': expected a number"},
      {R"({"name": "axe", "reach": -1})", "must not be negative"},
      {R"({"name": "axe", "area": 2})", "item area must be 0 or 1"},
      {R"("axe")", "expected an item object"},
  };
  for (auto& c : cases) {
    eng::Engine engine;
    kits::registerKitTypes(engine.types());
    // A valid item comes first, so the bad one is entry 1 and the message shows that entries are
    // counted from 0.
    auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Hero", "components": [
        {"type": "ItemManager", "items": [{"name": "fists"}, )") + c.item + "]}]}]}");
    try {
      eng::SceneFile::buildScene(engine, "scenes/Level.json", doc);
      // Reaching this line means the bad entry was accepted without an exception.
      ADD_FAILURE() << "accepted " << c.item;
    } catch (const eng::LoadError& e) {
      std::string msg = e.what();
      // The message must lead from the file through object, component and field to the entry, so
      // that whoever edits the file can find it.
      EXPECT_NE(msg.find("scenes/Level.json: Hero component 'ItemManager' field 'items': entry 1"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace kitstest
