// Mounting the nearest free horse, riding it, dismounting, and the step trigger on its feet.
#include <algorithm>

#include "kit_world.h"
#include "kits/character/character_controller.h"
#include "kits/horse/horse.h"

namespace kitstest {
namespace {

// A goal volume that notes whether what entered carries the step trigger.
class StepProbe : public eng::Behaviour {
 public:
  std::vector<std::string> entered;
  void onTriggerEnter(eng::Collider& other) override {
    if (other.gameObject()->getComponent<kits::HorseStepTrigger>()) entered.push_back(other.gameObject()->parent()->name);
    else entered.push_back("no step: " + other.gameObject()->name);
  }
};

class Riding : public KitWorld {
 protected:
  void SetUp() override {
    KitWorld::SetUp();
    player = spawn("warrior_mounted.json");
    rider = player->getComponent<kits::HorseRider>();
  }
  eng::GameObject* player = nullptr;
  kits::HorseRider* rider = nullptr;
};

TEST_F(Riding, MountsTheNearestFreeHorseInReachOnly) {
  spawn("horse_black.json", {4, 0, 0});
  engine.runFrames(1);
  rider->Mount();
  EXPECT_FALSE(rider->mounted()) << "beyond the mount distance";
  EXPECT_TRUE(reports.calls.empty());
  spawn("horse_brown.json", {1.5f, 0, 0});
  eng::GameObject* nearer = spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  ASSERT_TRUE(rider->mounted());
  EXPECT_EQ(rider->horse()->gameObject(), nearer);
  EXPECT_EQ(nearer->getComponent<kits::Horse>()->rider(), player);
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowHorseControls"}));
  EXPECT_FALSE(player->getComponent<kits::CharacterController>()->enabled());
}

TEST_F(Riding, TheStickRidesTheHorseAndDismountingPutsTheRiderBesideIt) {
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 1});
  float speed = horse->getComponent<kits::Horse>()->speed;
  engine.runFrames(1);
  rider->Mount();
  holdStick(0, 1);
  play(1);
  EXPECT_NEAR(horse->worldPosition().z, 1 + speed, 0.05f);
  EXPECT_NEAR(distance(player->worldPosition(), horse->worldPosition()), horse->getComponent<kits::Horse>()->seatHeight, 1e-3f);
  holdStick(0, 0);
  rider->Dismount();
  EXPECT_FALSE(rider->mounted());
  EXPECT_EQ(horse->getComponent<kits::Horse>()->rider(), nullptr);
  EXPECT_NEAR(player->worldPosition().y, 0, 1e-4f);
  EXPECT_NEAR(distance(player->worldPosition(), horse->worldPosition()), rider->dismountSide, 1e-3f);
  EXPECT_TRUE(player->getComponent<kits::CharacterController>()->enabled());
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowHorseControls", "ShowTPSControls"}));
  rider->Dismount();
  EXPECT_EQ(reports.calls.size(), 2u) << "already on foot";
}

TEST_F(Riding, LosingTheHorseOrBeingHiddenLeavesTheRiderOnFoot) {
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  engine.destroy(horse);
  engine.runFrames(2);
  EXPECT_FALSE(rider->mounted());
  EXPECT_TRUE(player->getComponent<kits::CharacterController>()->enabled());
  EXPECT_EQ(reports.calls.back(), "ShowTPSControls");

  eng::GameObject* second = spawn("horse_black.json", player->worldPosition());
  engine.runFrames(1);
  rider->Mount();
  ASSERT_TRUE(rider->mounted());
  player->setActive(false);
  player->setActive(true);
  EXPECT_FALSE(rider->mounted());
  EXPECT_EQ(second->getComponent<kits::Horse>()->rider(), nullptr) << "the horse is free again";
  EXPECT_TRUE(player->getComponent<kits::CharacterController>()->enabled());
}

TEST_F(Riding, TheStepTriggerIsFoundOnAHorseAndNotOnThePlayer) {
  engine.types().add<StepProbe>("StepProbe");
  eng::GameObject* goal = make("Waypoint", {0, 0, 10});
  auto* box = goal->addComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {3, 3, 3};
  auto* probe = goal->addComponent<StepProbe>();
  spawn("horse_black.json", {0, 0, 1});
  engine.runFrames(1);
  player->transform.localPosition = {0, 0, 10};  // the player walks in alone
  engine.runFrames(1);
  EXPECT_EQ(probe->entered, (std::vector<std::string>{"no step: Warrior"}));
  probe->entered.clear();
  player->transform.localPosition = {0, 0, 0};
  engine.runFrames(1);
  rider->Mount();
  holdStick(0, 1);
  play(1.2f);  // rides in
  EXPECT_NE(std::find(probe->entered.begin(), probe->entered.end(), "Horse"), probe->entered.end());
}

}  // namespace
}  // namespace kitstest
