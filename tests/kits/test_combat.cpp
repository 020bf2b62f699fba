// Melee blows with the equipped weapon or bare hands sweep what stands in front within reach;
// the bow's arrows fly to the first body on their way.
#include "kit_world.h"
#include "engine/renderer.h"
#include "kits/character/character_ai.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/health.h"
#include "kits/character/item_manager.h"

namespace kitstest {
namespace {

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
    o->setTag(tag);
    auto* h = o->addComponent<kits::Health>();
    h->health = h->maxHealth = 1000;
    auto* body = o->addComponent<eng::SphereCollider>();  // as the character templates have it
    body->center = {0, 1, 0};
    body->radius = 0.5f;
    return h;
  }
  void wall(eng::Vec3 at, eng::Vec3 size) {
    auto* box = make("Wall", at)->addComponent<eng::BoxCollider>();
    box->center = {0, 1.5f, 0};
    box->size = size;
  }
  size_t arrowsFlying() {
    size_t n = 0;
    for (auto& r : engine.activeScene()->roots())
      if (r->getComponent<kits::Arrow>() && !r->destroyed()) ++n;
    return n;
  }
  eng::GameObject* player = nullptr;
  kits::ItemManager* items = nullptr;
  kits::MeleeCombat* melee = nullptr;
};

TEST_F(Combat, EachWeaponReachesABodyWithItsOwnDamageAndReach) {
  // Reach runs from the attacker's centre to the target's body, a sphere of 0.5 here.
  struct { int item; float distance; bool hits; } cases[] = {
      {-1, 1.6f, true}, {-1, 1.8f, false},
      {kShortSword, 1.9f, true}, {kShortSword, 2.1f, false},
      {kAxe, 2.2f, true}, {kGreatSword, 2.6f, true}, {kGreatSword, 2.8f, false},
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

TEST_F(Combat, ABlowSweepsEveryEnemyInItsArcButNotBehindAWallAndWaitsForItsInterval) {
  kits::Health* left = dummy({-0.6f, 0, 1.0f});  // 31 degrees off, inside the 120-degree arc
  kits::Health* right = dummy({0.6f, 0, 1.0f});
  kits::Health* beside = dummy({1.3f, 0, 0.1f});  // 86 degrees off
  kits::Health* behind = dummy({0, 0, -1});
  kits::Health* friendAhead = dummy({0, 0, 1.2f}, "Companion");
  kits::Health* hidden = dummy({-1.2f, 0, 0.9f});  // 53 degrees off, behind a wall
  wall({-0.75f, 0, 0.55f}, {0.1f, 3, 0.1f});
  melee->Attack();
  melee->Attack();  // within the attack interval
  float d = melee->unarmedDamage;
  EXPECT_EQ(left->health, 1000 - d);
  EXPECT_EQ(right->health, 1000 - d);
  for (kits::Health* h : {beside, behind, friendAhead, hidden})
    EXPECT_EQ(h->health, 1000) << "at x " << h->gameObject()->worldPosition().x;
  EXPECT_EQ(left->lastAttacker.get(), player) << "the struck know who struck them";
  play(melee->cooldown);
  melee->StrongAttack();
  EXPECT_FLOAT_EQ(left->health, 1000 - d * (1 + melee->strongMultiplier));
}

TEST_F(Combat, ABlowWithNobodyInFrontTurnsToTheNearestInReach) {
  kits::Health* side = dummy({1.2f, 0, 0});
  kits::Health* back = dummy({0, 0, -1.5f});
  melee->turnToTarget = false;
  melee->Attack();
  EXPECT_EQ(side->health, 1000);
  play(melee->cooldown);
  melee->turnToTarget = true;
  melee->Attack();
  EXPECT_EQ(side->health, 1000 - melee->unarmedDamage);
  EXPECT_EQ(back->health, 1000) << "only what the turned arc holds";
  EXPECT_NEAR(player->worldRotation().y, 90, 1e-3f);
}

TEST_F(Combat, TheBowsArrowFliesToTheFirstBodyOnItsWay) {
  auto* shooter = player->getComponent<kits::Shooter>();
  kits::Health* ahead = dummy({0, 0, 10});
  kits::Health* aside = dummy({8, 0, 2});  // nearer than the one ahead
  shooter->Shoot();
  EXPECT_EQ(arrowsFlying(), 0u) << "no bow in hand";
  items->AutoEquipItem(kBow, 1, true);
  const float damage = items->items[kBow].damage;

  melee->Attack();  // with the bow in hand the combat button shoots
  engine.runFrames(1);
  EXPECT_EQ(arrowsFlying(), 1u);
  play(0.2f);
  EXPECT_EQ(ahead->health, 1000) << "still on its way";
  play(0.3f);
  EXPECT_EQ(ahead->health, 1000 - damage);
  EXPECT_EQ(aside->health, 1000) << "outside the cone";
  EXPECT_EQ(arrowsFlying(), 0u) << "an arrow hits once";

  // Aiming all the time, the shot turns to the target aside; a wall on the way stops the next.
  play(shooter->cooldown);
  shooter->SetAlwaysAim(true);
  shooter->Shoot();
  play(0.6f);
  EXPECT_EQ(aside->health, 1000 - damage);
  wall({5, 0, 1.2f}, {0.5f, 3, 3});
  play(shooter->cooldown);
  shooter->Shoot();
  play(1);
  EXPECT_EQ(aside->health, 1000 - damage);
  EXPECT_EQ(arrowsFlying(), 0u);

  // With nothing on its way, an arrow is gone after the bow's range.
  shooter->SetAlwaysAim(false);
  player->setLocalRotation({0, 180, 0});
  play(shooter->cooldown);
  shooter->Shoot();
  play(0.5f);
  EXPECT_EQ(arrowsFlying(), 1u);
  play(1.2f);
  EXPECT_EQ(arrowsFlying(), 0u);
}

// An enemy close in front is hit whether or not he stands in the aiming cone, past the
// shooter's own horse, and from the saddle's height.
TEST_F(Combat, TheBowHitsAnEnemyCloseInFront) {
  struct Case {
    const char* name;
    eng::Vec3 enemy;
    float shooterHeight;
    bool horseBetween;
  } cases[] = {
      {"beside, out of the cone", {1.3f, 0, 1.0f}, 0, false},
      {"behind the shooter's horse", {0, 0, 3.5f}, 0, true},
      {"from the saddle", {0, 0, 4}, 1.2f, false},
      {"pressed against him", {0.3f, 0, 0.6f}, 0, false},
  };
  items->AutoEquipItem(kBow, 1, true);
  auto* shooter = player->getComponent<kits::Shooter>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kits::Health* enemy = dummy(c.enemy);
    eng::GameObject* horse = c.horseBetween ? spawn("horse_brown.json", {0, 0, 1.8f}) : nullptr;
    player->setWorldPosition({0, c.shooterHeight, 0});
    player->setLocalRotation({0, 0, 0});
    engine.runFrames(1);
    shooter->Shoot();
    play(0.5f);
    EXPECT_LT(enemy->health, 1000);
    engine.destroy(enemy->gameObject());
    if (horse) engine.destroy(horse);
    play(shooter->cooldown);
  }
}

TEST_F(Combat, TheRenderersShowRunningBlowsHitsAndDeath) {
  // The templates carry their characters' renderers.
  auto* look = player->getComponent<eng::Renderer>();
  eng::GameObject* foe = spawn("enemy_swordsman.json", {0, 0, 1.2f}, {0, 180, 0});
  auto* foeLook = foe->getComponent<eng::Renderer>();
  ASSERT_TRUE(look && foeLook);
  foe->getComponent<kits::CharacterAI>()->setEnabled(false);  // a standing target
  engine.runFrames(1);
  EXPECT_EQ(look->animationState, "idle");
  melee->Attack();
  engine.runFrames(1);
  EXPECT_EQ(look->animationState, "attack");
  EXPECT_EQ(foeLook->animationState, "hit");
  play(0.5f);
  EXPECT_EQ(foeLook->animationState, "idle");
  holdStick(1, 0);
  engine.runFrames(2);
  EXPECT_EQ(look->animationState, "run");
  foe->getComponent<kits::Health>()->Kill();
  engine.runFrames(1);
  EXPECT_EQ(foeLook->animationState, "die");
  // The empty bar goes with the body, which lies a while, then fades and goes from view.
  EXPECT_LT(foeLook->health, 0);
  float lies = foe->getComponent<kits::CharacterController>()->bodyFadeAfter;
  play(lies - 0.1f);
  EXPECT_EQ(foeLook->opacity, 1);
  play(0.6f);
  EXPECT_GT(foeLook->opacity, 0.3f);
  EXPECT_LT(foeLook->opacity, 0.7f);
  play(0.6f);
  EXPECT_FALSE(foeLook->enabled());
  player->getComponent<kits::Health>()->Kill();
  play(lies + 2);
  EXPECT_TRUE(look->enabled()) << "the player's body stays";
  EXPECT_EQ(look->opacity, 1);
}

TEST_F(Combat, TheRenderersCarryHealthAndTheItemsInHand) {
  auto* look = player->getComponent<eng::Renderer>();
  eng::GameObject* foe = spawn("enemy_swordsman.json", {0, 0, 1.2f}, {0, 180, 0});
  foe->getComponent<kits::CharacterAI>()->setEnabled(false);
  auto* foeHealth = foe->getComponent<kits::Health>();
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(foe->getComponent<eng::Renderer>()->health, 1.0f);
  EXPECT_TRUE(look->held.empty());
  items->AutoEquipItem(0, 0, true);
  foeHealth->TakeDamage(foeHealth->maxHealth / 4);
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(foe->getComponent<eng::Renderer>()->health, 0.75f);
  EXPECT_EQ(look->held, std::vector<std::string>{items->items[0].name});
  items->UnequipCurrentItem(0, true);
  engine.runFrames(1);
  EXPECT_TRUE(look->held.empty());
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
