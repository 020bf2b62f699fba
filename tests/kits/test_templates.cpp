// The spawn templates load with the kits alone and carry what the level controller relies on.
#include "kit_world.h"
#include "kits/character/character_ai.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/follow_camera.h"
#include "kits/character/health.h"
#include "kits/character/item_manager.h"
#include "kits/horse/horse.h"

namespace kitstest {
namespace {

using kits::ItemManager;

// Spawns the templates for warriors, camera rigs, horses, enemies and companions and checks the
// tags, components, item lists and child objects found on them. Most checks read the object
// straight after spawn(), but the fighters' equipped weapons are looked up only once a frame has
// run. One loop body serves several templates, so SCOPED_TRACE puts the template's name into a
// failure message.
class Templates : public KitWorld {};

TEST_F(Templates, WarriorsArePlayersWithTheWeaponsAtTheirListPositions) {
  for (const char* name : {"warrior_on_foot.json", "warrior_mounted.json"}) {
    SCOPED_TRACE(name);
    eng::GameObject* w = spawn(name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tag(), "Player");
    ASSERT_NE(w->getComponent<kits::CharacterController>(), nullptr);
    EXPECT_TRUE(w->getComponent<kits::CharacterController>()->playerControlled);
    EXPECT_NE(w->getComponent<kits::Health>(), nullptr);
    EXPECT_NE(w->getComponent<kits::MeleeCombat>(), nullptr);
    EXPECT_NE(w->getComponent<kits::Shooter>(), nullptr);
    EXPECT_NE(w->getComponent<eng::Collider>(), nullptr);
    auto* items = w->getComponent<ItemManager>();
    ASSERT_NE(items, nullptr);
    // The table below reads up to index 10, so a shorter list must stop the test here before it is
    // indexed.
    ASSERT_GE(items->items.size(), 11u);
    // Weapons are found by position, so inserting or reordering items in a template can break this
    // even when no item is lost. The area is 0 for the axe, katana and swords and 1 for the shield
    // and the bow; only the bow is ranged. Positions not listed, such as 2, are left unchecked.
    struct { size_t pos; const char* name; int area; bool ranged; } weapons[] = {
        {0, "axe", 0, false}, {1, "short katana", 0, false}, {3, "short sword", 0, false},
        {6, "shield", 1, false}, {7, "great sword", 0, false}, {10, "bow", 1, true}};
    for (auto& wpn : weapons) {
      EXPECT_EQ(items->items[wpn.pos].name, wpn.name);
      EXPECT_EQ(items->items[wpn.pos].area, wpn.area) << wpn.name;
      EXPECT_EQ(items->items[wpn.pos].ranged, wpn.ranged) << wpn.name;
    }
  }
  // Only the mounted variant can ride; the rider component is what tells the two warriors apart
  // here.
  EXPECT_EQ(spawn("warrior_on_foot.json")->getComponent<kits::HorseRider>(), nullptr);
  EXPECT_NE(spawn("warrior_mounted.json")->getComponent<kits::HorseRider>(), nullptr);
}

TEST_F(Templates, CameraRigsFollowTheTargetTheyAreGiven) {
  eng::GameObject* player = spawn("warrior_on_foot.json", {10, 0, 5});
  for (const char* name : {"camera_on_foot.json", "camera_mounted.json"}) {
    SCOPED_TRACE(name);
    eng::GameObject* rig = spawn(name);
    ASSERT_NE(rig, nullptr);
    auto* cam = rig->getComponent<kits::FollowCamera>();
    ASSERT_NE(cam, nullptr);
    std::string why;
    ASSERT_TRUE(engine.callMethod(*cam, "SetTarget", eng::Value::ofObject(player), &why)) << why;
    EXPECT_EQ(cam->target.get(), player);
    // The player stands about 11.2 from the world origin, so a rig left there would fail the limit
    // of 10. No frame runs in between, so SetTarget itself has to bring the rig near.
    EXPECT_LT(distance(rig->worldPosition(), player->worldPosition()), 10.0f);
  }
}

TEST_F(Templates, HorsesCarryTheStepTriggerOnTheirFeetCollider) {
  for (const char* name : {"horse_brown.json", "horse_black.json"}) {
    SCOPED_TRACE(name);
    eng::GameObject* h = spawn(name);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->getComponent<kits::Horse>(), nullptr);
    eng::GameObject* feet = h->child("Feet");
    ASSERT_NE(feet, nullptr);
    EXPECT_NE(feet->getComponent<kits::HorseStepTrigger>(), nullptr);
    EXPECT_NE(feet->getComponent<eng::Collider>(), nullptr);
    // The trigger belongs on the Feet child; a copy on the horse's root object is refused.
    EXPECT_EQ(h->getComponent<kits::HorseStepTrigger>(), nullptr);
  }
}

TEST_F(Templates, EnemiesAndCompanionsAreArmedFighters) {
  struct { const char* name; const char* tag; bool ranged; bool companion; } cases[] = {
      {"enemy_swordsman.json", "Enemy", false, false},
      {"enemy_archer.json", "Enemy", true, false},
      {"companion_knight.json", "Companion", false, true},
      {"companion_squire.json", "Companion", false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* o = spawn(c.name);
    ASSERT_NE(o, nullptr);
    engine.runFrames(1);  // the start step equips the weapon
    EXPECT_EQ(o->tag(), c.tag);
    EXPECT_NE(o->getComponent<kits::Health>(), nullptr);
    EXPECT_NE(o->getComponent<kits::CharacterAI>(), nullptr);
    EXPECT_EQ(o->getComponent<kits::CompanionAI>() != nullptr, c.companion);
    auto* items = o->getComponent<ItemManager>();
    ASSERT_NE(items, nullptr);
    // A ranged weapon is looked up in area 1 and a melee weapon in area 0, matching the areas in
    // the warriors' list.
    const kits::ItemData* weapon = items->equippedItem(c.ranged ? 1 : 0);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->ranged, c.ranged);
    if (c.ranged) {
      EXPECT_TRUE(o->getComponent<kits::Shooter>()->aimingActive());
    } else {
      EXPECT_NE(o->getComponent<kits::MeleeCombat>(), nullptr);
    }
    engine.destroy(o);
  }
  // The archer has been aiming by now, yet no control report may have been recorded.
  EXPECT_TRUE(reports.calls.empty()) << "only the player's aiming concerns the HUD";
  // The two enemy kinds fight with different weapons.
  EXPECT_NE(spawn("enemy_swordsman.json")->getComponent<ItemManager>()->items[0].name,
            spawn("enemy_archer.json")->getComponent<ItemManager>()->items[0].name);
}

}  // namespace
}  // namespace kitstest
