// AI detection by view cone and distances, then chase, attack and losing the target.
#include <functional>
#include <string>

#include "kit_world.h"
#include "kits/character/character_ai.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/health.h"
#include "kits/horse/horse.h"

namespace kitstest {
namespace {

class Ai : public KitWorld {
 protected:
  // A guard at the origin facing +z, with the detection values a stealth trigger writes.
  kits::CharacterAI* guard(eng::Vec3 at = {}, float yaw = 0) {
    eng::GameObject* g = spawn("enemy_swordsman.json", at, {0, yaw, 0});
    auto* ai = g->getComponent<kits::CharacterAI>();
    ai->fieldOfView = 95;
    ai->maxDetectDistance = 5;
    ai->minDetectDistance = 3.5f;
    ai->distanceToLostTarget = 5;
    return ai;
  }
};

TEST_F(Ai, DetectsInsideItsViewAndDistanceAndNotOutside) {
  kits::CharacterAI* ai = guard();
  eng::GameObject* p = make("Intruder");
  p->setTag("Player");
  struct { eng::Vec3 at; bool seen; const char* why; } cases[] = {
      {{0, 0, 4.9f}, true, "ahead, inside the maximum distance"},
      {{0, 0, 5.2f}, false, "ahead, beyond the maximum distance"},
      {{3.3f, 0, 3.3f}, true, "45 degrees off, inside the 95-degree cone"},
      {{4.0f, 0, 3.0f}, false, "53 degrees off, outside the cone and the minimum distance"},
      {{0, 0, -3.4f}, true, "behind, inside the minimum distance"},
      {{0, 0, -3.7f}, false, "behind, outside the minimum distance"},
      {{0, 9, 4.0f}, true, "height does not count"},
  };
  for (auto& c : cases) {
    p->setLocalPosition(c.at);
    EXPECT_EQ(ai->canDetect(*p), c.seen) << c.why;
  }
  p->setTag("Untagged");
  p->setLocalPosition({0, 0, 1});
  EXPECT_FALSE(ai->canDetect(*p)) << "only its target tags";
}

TEST_F(Ai, ChasesADetectedTargetAttacksItAndLosesItWhenItGetsAway) {
  kits::CharacterAI* ai = guard();
  eng::GameObject* p = spawn("warrior_on_foot.json", {0, 0, 4.5f});
  auto* hp = p->getComponent<kits::Health>();
  engine.runFrames(1);
  EXPECT_EQ(ai->currentTarget(), p);
  play(2);
  float gap = distance(ai->gameObject()->worldPosition(), p->worldPosition());
  EXPECT_LE(gap, ai->attackDistance + 0.15f);
  EXPECT_LT(hp->health, hp->maxHealth) << "it attacked once in reach";
  // Beyond the lose distance the target is dropped and the guard stands.
  p->setLocalPosition({0, 0, 20});
  engine.runFrames(1);
  EXPECT_EQ(ai->currentTarget(), nullptr);
  eng::Vec3 at = ai->gameObject()->worldPosition();
  play(1);
  EXPECT_EQ(ai->gameObject()->worldPosition(), at);
}

TEST_F(Ai, TheStealthValuesWakeASentryThatThenChasesAndStrikes) {
  // A sentry that sees little: a narrow cone, short sight.
  kits::CharacterAI* ai = guard();
  ai->fieldOfView = 30;
  ai->maxDetectDistance = 3;
  ai->minDetectDistance = 1;
  ai->distanceToLostTarget = 4;
  eng::GameObject* sentry = ai->gameObject();
  eng::GameObject* p = spawn("warrior_on_foot.json", {2.6f, 0, 3.2f});  // 39 degrees off, 4.1 m away
  auto* hp = p->getComponent<kits::Health>();
  play(2);
  EXPECT_EQ(ai->currentTarget(), nullptr);
  EXPECT_EQ(sentry->worldPosition(), (eng::Vec3{})) << "it stands its post";
  // What the stealth trigger writes.
  ai->fieldOfView = 95;
  ai->maxDetectDistance = 5;
  ai->minDetectDistance = 3.5f;
  ai->distanceToLostTarget = 5;
  engine.runFrames(1);
  EXPECT_EQ(ai->currentTarget(), p);
  play(3);
  EXPECT_LE(distance(sentry->worldPosition(), p->worldPosition()), ai->attackDistance + 0.15f);
  EXPECT_LT(hp->health, hp->maxHealth);
}

TEST_F(Ai, AWallHidesThePlayerAndAStrikeFromOutOfSightTurnsTheGuard) {
  kits::CharacterAI* ai = guard();
  auto* box = make("Wall", {0, 0, 2})->addComponent<eng::BoxCollider>();
  box->center = {0, 1.5f, 0};
  box->size = {1.5f, 3, 0.5f};
  eng::GameObject* p = spawn("warrior_on_foot.json", {0, 0, 4});
  play(1);
  EXPECT_EQ(ai->currentTarget(), nullptr) << "behind the wall";
  p->setLocalPosition({2.5f, 0, 3.5f});  // out from behind it, inside the cone
  engine.runFrames(1);
  EXPECT_EQ(ai->currentTarget(), p);

  // Another guard with its back to the player, beyond its all-round sense: a blow turns it.
  kits::CharacterAI* back = guard({20, 0, 0}, 180);
  back->minDetectDistance = 0.5f;
  p->setLocalPosition({20, 0, 1.2f});
  p->setLocalRotation({0, 180, 0});
  engine.runFrames(1);
  EXPECT_EQ(back->currentTarget(), nullptr);
  p->getComponent<kits::MeleeCombat>()->Attack();
  engine.runFrames(1);
  EXPECT_EQ(back->currentTarget(), p);
}

// A guard that cannot see past a wall tries that wall first the next time it looks; whatever
// takes the wall out of the way is seen at once, and a second wall behind the first still hides.
TEST_F(Ai, TheWallThatHidATargetIsAskedFirstAndItsGoingIsSeenTheNextFrame) {
  struct Case {
    const char* why;
    std::function<void(eng::GameObject& wall)> open;
  };
  const Case cases[] = {
      {"switched off", [](eng::GameObject& w) { w.getComponent<eng::BoxCollider>()->setEnabled(false); }},
      {"its object switched off", [](eng::GameObject& w) { w.setActive(false); }},
      {"moved aside", [](eng::GameObject& w) { w.setLocalPosition({5, 0, 2}); }},
      {"made a trigger", [](eng::GameObject& w) { w.getComponent<eng::BoxCollider>()->isTrigger = true; }},
      {"destroyed", [this](eng::GameObject& w) { engine.destroy(&w); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    for (bool second : {false, true}) {
      SCOPED_TRACE(std::string(c.why) + (second ? ", a second wall behind it" : ""));
      x += 40;
      kits::CharacterAI* ai = guard({x, 0, 0});
      eng::GameObject* wall = make("Wall", {x, 0, 2});
      auto* box = wall->addComponent<eng::BoxCollider>();
      box->center = {0, 1.5f, 0};
      box->size = {1.5f, 3, 0.5f};
      if (second) {
        auto* back = make("Back", {x, 0, 3})->addComponent<eng::BoxCollider>();
        back->center = {0, 1.5f, 0};
        back->size = {1.5f, 3, 0.5f};
      }
      eng::GameObject* p = make("Intruder", {x, 0, 4});
      p->setTag("Player");
      play(1);
      ASSERT_EQ(ai->currentTarget(), nullptr) << "behind the wall";
      c.open(*wall);
      engine.runFrames(1);
      EXPECT_EQ(ai->currentTarget(), second ? nullptr : p);
      p->setTag("Untagged");
    }
  }
}

TEST_F(Ai, AnEnemyKeptOffByAHorseStillStrikesItsRider) {
  eng::GameObject* rider = spawn("warrior_mounted.json", {1, 0, 0});
  spawn("horse_brown.json");
  engine.runFrames(1);
  rider->getComponent<kits::HorseRider>()->Mount();
  ASSERT_TRUE(rider->getComponent<kits::HorseRider>()->mounted());
  kits::CharacterAI* ai = guard({0, 0, 4}, 180);
  auto* hp = rider->getComponent<kits::Health>();
  play(3);
  EXPECT_EQ(ai->currentTarget(), rider);
  EXPECT_GT(distance(ai->gameObject()->worldPosition(), rider->worldPosition()), ai->attackDistance)
      << "the horse's body keeps it off";
  EXPECT_LT(hp->health, hp->maxHealth);
}

// One that sees the warrior raises the alarm: an idle ally near it, facing away, engages too if
// it can see him; one behind a wall, or too far off, stays.
TEST_F(Ai, AnEnemyThatTakesATargetAlertsAlliesThatCanSeeIt) {
  kits::CharacterAI* watcher = guard({0, 0, 0});
  kits::CharacterAI* turned = guard({2, 0, 0}, 180);
  kits::CharacterAI* walled = guard({-2, 0, 0}, 180);
  kits::CharacterAI* far = guard({0, 0, -12}, 180);
  auto* wall = make("Wall", {-2, 0, 2})->addComponent<eng::BoxCollider>();
  wall->center = {0, 1.5f, 0};
  wall->size = {3, 3, 0.5f};
  eng::GameObject* p = spawn("warrior_on_foot.json", {0, 0, 4.5f});
  engine.runFrames(1);
  EXPECT_EQ(watcher->currentTarget(), p);
  EXPECT_EQ(turned->currentTarget(), p);
  EXPECT_EQ(walled->currentTarget(), nullptr);
  EXPECT_EQ(far->currentTarget(), nullptr);
}

// A swimming warrior has no weapon in hand: a fighter who sees him waits where it stands, facing
// him, and comes at him once he is out of the water.
TEST_F(Ai, AFighterWaitsForASwimmerAndEngagesHimOnceHeIsOut) {
  kits::CharacterAI* ai = guard();
  eng::GameObject* p = spawn("warrior_on_foot.json", {0, 0, 4.5f});
  auto* hp = p->getComponent<kits::Health>();
  p->getComponent<kits::CharacterController>()->swimming = true;
  play(2);
  EXPECT_EQ(ai->currentTarget(), p) << "it has seen him";
  EXPECT_LT(distance(ai->gameObject()->worldPosition(), {0, 0, 0}), 0.05f) << "it did not wade in";
  EXPECT_EQ(hp->health, hp->maxHealth);
  p->getComponent<kits::CharacterController>()->swimming = false;
  play(2);
  EXPECT_LE(distance(ai->gameObject()->worldPosition(), p->worldPosition()), ai->attackDistance + 0.15f);
  EXPECT_LT(hp->health, hp->maxHealth) << "out of the water he is fought";
}

TEST_F(Ai, ADeadTargetIsDroppedAndNotDetectedAgain) {
  kits::CharacterAI* ai = guard();
  eng::GameObject* p = spawn("warrior_on_foot.json", {0, 0, 2});
  engine.runFrames(1);
  ASSERT_EQ(ai->currentTarget(), p);
  p->getComponent<kits::Health>()->Kill();
  engine.runFrames(1);
  EXPECT_EQ(ai->currentTarget(), nullptr);
}

TEST_F(Ai, ACompanionFollowsItsLeaderAndFightsEnemiesFirst) {
  eng::GameObject* leader = spawn("warrior_on_foot.json", {0, 0, 10});
  eng::GameObject* knight = spawn("companion_knight.json");
  auto* follow = knight->getComponent<kits::CompanionAI>();
  engine.runFrames(1);
  play(4);
  float gap = distance(knight->worldPosition(), leader->worldPosition());
  EXPECT_LE(gap, follow->followDistance + 0.2f);
  EXPECT_GE(gap, follow->followDistance - 0.2f) << "it keeps its distance";
  // An enemy beside it: it turns to fight instead of following.
  eng::GameObject* bandit = spawn("enemy_swordsman.json", knight->worldPosition() + eng::Vec3{2, 0, 0});
  engine.runFrames(1);
  EXPECT_EQ(knight->getComponent<kits::CharacterAI>()->currentTarget(), bandit);
  // With an explicit follow target it follows that one.
  eng::GameObject* post = make("Post", {-20, 0, 0});
  follow->SetFollowTarget(post);
  bandit->getComponent<kits::Health>()->Kill();
  play(8);
  EXPECT_LE(distance(knight->worldPosition(), post->worldPosition()), follow->followDistance + 0.2f);
}

TEST_F(Ai, ACompanionKeepsItsTaggedLeaderOnlyWhileItLeads) {
  eng::GameObject* knight = spawn("companion_knight.json");
  eng::GameObject* first = make("First", {0, 0, 10});
  eng::GameObject* second = make("Second", {0, 0, -10});
  second->setTag("Player");
  auto heading = [&] {  // along z, in the frame after the companion chose (the controller follows then)
    engine.runFrames(1);
    float z = knight->worldPosition().z;
    engine.runFrames(1);
    return knight->worldPosition().z - z;
  };
  EXPECT_LT(heading(), 0) << "the only tagged one";
  first->setTag("Player");
  EXPECT_LT(heading(), 0) << "kept while it leads, though another now comes first";
  // Each way of no longer leading hands over to the next tagged object.
  struct { const char* why; std::function<void()> leave; std::function<void()> back; } cases[] = {
      {"untagged", [&] { second->setTag("Untagged"); }, [&] { second->setTag("Player"); }},
      {"inactive", [&] { second->setActive(false); }, [&] { second->setActive(true); }},
  };
  for (auto& c : cases) {
    c.leave();
    EXPECT_GT(heading(), 0) << c.why;
    first->setTag("Untagged");
    c.back();
    EXPECT_LT(heading(), 0) << c.why;
    first->setTag("Player");
  }
  engine.destroy(second);
  engine.runFrames(1);
  EXPECT_GT(heading(), 0) << "destroyed";
}

}  // namespace
}  // namespace kitstest
