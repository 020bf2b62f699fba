// Melee blows with the equipped weapon or bare hands, and bow shots, hit what is in reach.
#include "kit_world.h"
#include "kits/character/combat.h"
#include "kits/character/health.h"
#include "kits/character/item_manager.h"

namespace kitstest {
namespace {

constexpr int kAxe = 0, kShortSword = 3, kGreatSword = 7, kBow = 10;

class Combat : public KitWorld {
 protected:
  void SetUp() override {
    KitWorld::SetUp();
    player = spawn("warrior_on_foot.json");  // faces +z
    items = player->getComponent<kits::ItemManager>();
    melee = player->getComponent<kits::MeleeCombat>();
    engine.runFrames(1);
  }
  kits::Health* dummy(eng::Vec3 at, const std::string& tag = "Enemy") {
    eng::GameObject* o = make("Dummy", at);
    o->tag = tag;
    auto* h = o->addComponent<kits::Health>();
    h->health = h->maxHealth = 1000;
    return h;
  }
  eng::GameObject* player = nullptr;
  kits::ItemManager* items = nullptr;
  kits::MeleeCombat* melee = nullptr;
};

TEST_F(Combat, EachWeaponHitsWithItsOwnDamageAndReach) {
  struct { int item; float distance; bool hits; } cases[] = {
      {-1, 1.0f, true}, {-1, 1.5f, false},
      {kShortSword, 1.4f, true}, {kShortSword, 1.7f, false},
      {kAxe, 1.7f, true}, {kGreatSword, 2.1f, true}, {kGreatSword, 2.4f, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " at " + std::to_string(c.distance));
    items->UnequipCurrentItem(0, true);
    if (c.item >= 0) items->AutoEquipItem(c.item, 0, true);
    kits::Health* target = dummy({0, 0, c.distance});
    float expected = c.item < 0 ? melee->unarmedDamage : items->items[static_cast<size_t>(c.item)].damage;
    melee->Attack();
    EXPECT_FLOAT_EQ(1000 - target->health, c.hits ? expected : 0);
    engine.destroy(target->gameObject());
    play(melee->cooldown);
  }
}

TEST_F(Combat, ABlowHitsOnlyTheNearestEnemyInFrontAndWaitsForItsCooldown) {
  kits::Health* behind = dummy({0, 0, -1});
  kits::Health* friendOnSide = dummy({0.8f, 0, 0.5f}, "Companion");
  kits::Health* far = dummy({0, 0, 1.1f});
  kits::Health* near = dummy({0.3f, 0, 0.6f});
  melee->Attack();
  melee->Attack();  // within the cooldown
  EXPECT_EQ(near->health, 1000 - melee->unarmedDamage);
  EXPECT_EQ(far->health, 1000);
  EXPECT_EQ(behind->health, 1000);
  EXPECT_EQ(friendOnSide->health, 1000);
  play(melee->cooldown);
  melee->StrongAttack();
  EXPECT_FLOAT_EQ(near->health, 1000 - melee->unarmedDamage * (1 + melee->strongMultiplier));
}

TEST_F(Combat, TheBowShootsInItsConeOrAnywhereWhileAimingAllTheTime) {
  auto* shooter = player->getComponent<kits::Shooter>();
  kits::Health* aside = dummy({10, 0, 2});
  shooter->Shoot();
  EXPECT_EQ(aside->health, 1000) << "no bow in hand";
  items->AutoEquipItem(kBow, 1, true);
  melee->Attack();  // with the bow in hand the combat button shoots
  EXPECT_EQ(aside->health, 1000) << "outside the cone";
  play(shooter->cooldown);
  shooter->SetAlwaysAim(true);
  shooter->Shoot();
  EXPECT_EQ(aside->health, 1000 - items->items[kBow].damage);
}

TEST_F(Combat, TheDeadNeitherStrikeNorTakeBlows) {
  kits::Health* target = dummy({0, 0, 1});
  target->Kill();
  kits::Health* next = dummy({0, 0, 1.1f});
  melee->Attack();
  EXPECT_EQ(next->health, 1000 - melee->unarmedDamage) << "the blow went to the living one";
  play(melee->cooldown);
  player->getComponent<kits::Health>()->Kill();
  melee->Attack();
  EXPECT_EQ(next->health, 1000 - melee->unarmedDamage);
}

}  // namespace
}  // namespace kitstest
