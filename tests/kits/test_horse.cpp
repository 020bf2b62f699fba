// Mounting the nearest free horse, riding it, dismounting, and the step trigger on its feet.
#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/ui.h"
#include "kit_world.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/health.h"
#include "kits/character/volumes.h"
#include "kits/horse/horse.h"

namespace kitstest {
namespace {

// A goal volume that notes whether what entered carries the step trigger.
class StepProbe : public eng::Behaviour {
 public:
  std::vector<std::string> entered;
  void onTriggerEnter(eng::Collider& other) override {
    // The step trigger sits on a child object of the horse, so the parent's name is noted. A body
    // without the trigger is noted under its own name, which lets a test tell a ridden horse from
    // a walker.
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
  // The black horse stands 4 m away, so this attempt fails and must leave no report behind, or the
  // controls on screen would change for a rider on foot.
  rider->Mount();
  EXPECT_FALSE(rider->mounted()) << "beyond the mount distance";
  EXPECT_TRUE(reports.calls.empty());
  spawn("horse_brown.json", {1.5f, 0, 0});
  // Both brown horses are in reach, at 1.5 m and 1 m. The one spawned last is the nearer, so
  // taking the first one found would fail here.
  eng::GameObject* nearer = spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  ASSERT_TRUE(rider->mounted());
  EXPECT_EQ(rider->horse()->gameObject(), nearer);
  EXPECT_EQ(nearer->getComponent<kits::Horse>()->rider(), player);
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowHorseControls"}));
  // The walking controller is off while riding, so that the stick moves the horse and not the
  // rider as well.
  EXPECT_FALSE(player->getComponent<kits::CharacterController>()->enabled());
}

TEST_F(Riding, TheMountButtonIsUsableOnlyWhileAFreeHorseIsInReach) {
  eng::GameObject* horse = spawn("horse_brown.json", {3, 0, 0});
  eng::GameObject* mount = make("MountButton");
  auto* button = mount->addComponent<eng::Button>();
  mount->addComponent<kits::MountButtonReach>();
  engine.runFrames(1);
  EXPECT_FALSE(button->interactable) << "3 m away, reach 2.5 m";
  horse->setWorldPosition({2, 0, 0});
  // The button is brought up to date during a frame, so each change below is followed by one
  // before the check.
  engine.runFrames(1);
  EXPECT_TRUE(button->interactable);
  rider->Mount();
  engine.runFrames(1);
  EXPECT_FALSE(button->interactable) << "already riding";
  rider->Dismount();
  engine.runFrames(1);
  EXPECT_TRUE(button->interactable) << "stepped down beside it";
  // The damage is far beyond the warrior's health. The horse is still in reach, so the button goes
  // dead because the player does, not for want of a horse.
  player->getComponent<kits::Health>()->TakeDamage(1e6f);
  engine.runFrames(1);
  EXPECT_FALSE(button->interactable) << "fallen";
}

TEST_F(Riding, AMountedSwingShowsItsPoseThenTheRiderSitsAgain) {
  spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  engine.runFrames(1);
  auto* pose = player->getComponent<eng::Renderer>();
  ASSERT_NE(pose, nullptr);
  EXPECT_EQ(pose->animationState, "ride");
  player->getComponent<kits::MeleeCombat>()->Attack();
  // Both the riding pose and the swing write the same animationState. While the blow runs the
  // swing must win, and half a second later the riding pose must be back without a new mount.
  engine.runFrames(1);
  EXPECT_EQ(pose->animationState, "attack") << "the horse kit overwrote the swing";
  play(0.5f);
  EXPECT_EQ(pose->animationState, "ride");
  EXPECT_TRUE(rider->mounted());
}

TEST_F(Riding, TheStickRidesTheHorseAndDismountingPutsTheRiderBesideIt) {
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 1});
  float speed = horse->getComponent<kits::Horse>()->speed;
  engine.runFrames(1);
  rider->Mount();
  holdStick(0, 1);
  play(1);
  // The horse starts at z = 1 and the stick is pushed fully forward for one second, so it covers
  // exactly its speed in metres.
  EXPECT_NEAR(horse->worldPosition().z, 1 + speed, 0.05f);
  // The seat is straight above the horse's origin, so the distance between the two equals the seat
  // height.
  EXPECT_NEAR(distance(player->worldPosition(), horse->worldPosition()), horse->getComponent<kits::Horse>()->seatHeight, 1e-3f);
  holdStick(0, 0);
  rider->Dismount();
  EXPECT_FALSE(rider->mounted());
  EXPECT_EQ(horse->getComponent<kits::Horse>()->rider(), nullptr);
  EXPECT_NEAR(player->worldPosition().y, 0, 1e-4f);
  // On open, level ground the rider comes down at height 0, dismountSide away from the horse. The
  // walking controller is then on again and the horse has no rider.
  EXPECT_NEAR(distance(player->worldPosition(), horse->worldPosition()), rider->dismountSide, 1e-3f);
  EXPECT_TRUE(player->getComponent<kits::CharacterController>()->enabled());
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowHorseControls", "ShowTPSControls"}));
  // A second Dismount must do nothing: another report would switch the controls again for a player
  // who is already walking.
  rider->Dismount();
  EXPECT_EQ(reports.calls.size(), 2u) << "already on foot";
}

TEST_F(Riding, LosingTheHorseOrBeingHiddenLeavesTheRiderOnFoot) {
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  engine.destroy(horse);
  // Nobody calls Dismount here. The rider has to notice within these frames that his horse is
  // gone, and take back his controller and the walking controls.
  engine.runFrames(2);
  EXPECT_FALSE(rider->mounted());
  EXPECT_TRUE(player->getComponent<kits::CharacterController>()->enabled());
  EXPECT_EQ(reports.calls.back(), "ShowTPSControls");

  eng::GameObject* second = spawn("horse_black.json", player->worldPosition());
  engine.runFrames(1);
  rider->Mount();
  ASSERT_TRUE(rider->mounted());
  // No frame runs between hiding and showing the player, so the dismount has to happen in the
  // deactivation itself. Otherwise the horse would stay taken by a rider who is no longer on it.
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
  // The box reaches from z = 8.5 to 11.5. The player is put into its middle first, then taken back
  // out to 0 so that the ride starts outside it.
  box->size = {3, 3, 3};
  auto* probe = goal->addComponent<StepProbe>();
  spawn("horse_black.json", {0, 0, 1});
  engine.runFrames(1);
  player->setLocalPosition({0, 0, 10});  // the player walks in alone
  engine.runFrames(1);
  EXPECT_EQ(probe->entered, (std::vector<std::string>{"no step: Warrior"}));
  // Clearing the list keeps the walk-in apart from the ride that follows.
  probe->entered.clear();
  player->setLocalPosition({0, 0, 0});
  engine.runFrames(1);
  rider->Mount();
  holdStick(0, 1);
  play(1.2f);  // rides in
  // Other colliders of horse and rider may enter too, in an order that does not matter here, so
  // the list is searched for the horse's name rather than compared whole.
  EXPECT_NE(std::find(probe->entered.begin(), probe->entered.end(), "Horse"), probe->entered.end());
}


class RidingNearWater : public Riding {
 protected:
  // The centre is raised by half the height, so the box stands on the ground at the given point
  // instead of being half sunk in it.
  eng::GameObject* box(const std::string& name, eng::Vec3 at, eng::Vec3 size, bool trigger) {
    eng::GameObject* o = make(name, at);
    auto* b = o->addComponent<eng::BoxCollider>();
    b->isTrigger = trigger;
    b->size = size;
    b->center = {0, size.y / 2, 0};
    return o;
  }
  // The box has to be a trigger: a solid one would stop the horse at the bank.
  eng::GameObject* water(eng::Vec3 at, eng::Vec3 size) {
    eng::GameObject* o = box("River", at, size, true);
    o->addComponent<kits::SwimVolume>();
    return o;
  }
};

TEST_F(RidingNearWater, ARiderWadesThroughWaterKeepingTheHorseControls) {
  // The river lies from z = 4 to 8. The horse starts at 1 and must be beyond 9 after the ride, so
  // it has crossed the whole width.
  water({0, 0, 6}, {20, 2, 4});
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  holdStick(0, 1);
  play(1.5f);  // through the river and out on the far bank
  holdStick(0, 0);
  EXPECT_GT(horse->worldPosition().z, 9);
  // Mounting is the one report expected. Any report on entering or leaving the water would swap
  // the horse controls for others in the middle of the ride.
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowHorseControls"}));
  EXPECT_FALSE(player->getComponent<kits::CharacterController>()->swimming);
}

// Standing in the river (right) beside a wall (left): the rider steps down on the nearest dry,
// free ground instead; in the middle of a wide river he stays up.
TEST_F(RidingNearWater, DismountingAvoidsWaterAndSolidsOrStaysUp) {
  // The river covers x from 1 to 5 and the wall x from -2.1 to -1.1. Between them is a strip for a
  // body of radius 0.5 whose centre stays within about -0.6 to 0.5, so both sides of the horse are
  // ruled out and the way down is along z.
  water({3, 0, 0}, {4, 2, 20});
  box("Wall", {-1.6f, 0, 0}, {1, 3, 20}, false);
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 0});
  engine.runFrames(1);
  rider->Mount();
  rider->Dismount();
  ASSERT_FALSE(rider->mounted());
  engine.runFrames(1);
  eng::Vec3 at = player->worldPosition();
  EXPECT_LT(std::abs(at.x), 0.6f) << "neither in the river nor in the wall";
  EXPECT_GT(std::abs(at.z), 1.0f) << "toward the horse's head or tail";
  EXPECT_NEAR(at.y, 0, 1e-4f);
  auto* cc = player->getComponent<kits::CharacterController>();
  EXPECT_FALSE(cc->swimming);
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"ShowHorseControls", "ShowTPSControls"}));

  // Swimming in a wide river, he mounts (the weapon comes back) and cannot step down there.
  water({0, 0, 0}, {40, 2, 40});
  engine.runFrames(1);
  ASSERT_TRUE(cc->swimming);
  // Emptying the list leaves the reports of the second mount alone to be compared below.
  reports.calls.clear();
  rider->Mount();
  rider->Dismount();
  EXPECT_TRUE(rider->mounted()) << "no dry ground near";
  EXPECT_FALSE(cc->swimming);
  // The weapon report comes before the horse controls, and the refused dismount adds no
  // ShowTPSControls.
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"WeaponAfterAction", "ShowHorseControls"}));
  // A refused dismount must leave the rider in the saddle, not part of the way down.
  EXPECT_NEAR(distance(player->worldPosition(), horse->worldPosition()), horse->getComponent<kits::Horse>()->seatHeight, 1e-3f);
}

// Ridden straight at the end of a bridge's rail that it only clips, the horse edges round it
// onto the bridge instead of sticking there.
TEST_F(RidingNearWater, AHorseRiddenOntoABridgeOffItsMiddleIsGuidedIn) {
  box("RailLeft", {-2.5f, 0, 10}, {1, 1.2f, 8}, false);
  box("RailRight", {2.5f, 0, 10}, {1, 1.2f, 8}, false);
  // The rails' inner faces are at x = -2 and 2, and the final check allows a centre up to 1.5,
  // half a metre clear of the rail. Starting at 1.75, the horse overlaps the rail's end by a
  // quarter of a metre and has to shift that far to get in.
  eng::GameObject* horse = spawn("horse_brown.json", {1.75f, 0, 0});
  engine.runFrames(1);
  rider->Mount();
  holdStick(0, 1);
  play(2);
  holdStick(0, 0);
  EXPECT_GT(horse->worldPosition().z, 12);
  EXPECT_LT(horse->worldPosition().x, 1.5f + 0.01f);
}

// Steering into a rail at a slant, the horse slides along it instead of sticking.
TEST_F(RidingNearWater, AHorseSlidesAlongARail) {
  box("Rail", {1.6f, 0, 10}, {1, 1.2f, 20}, false);
  eng::GameObject* horse = spawn("horse_brown.json", {0, 0, 1});
  engine.runFrames(1);
  rider->Mount();
  // The stick has length 1 (0.6 across, 0.8 forward), so the horse is ridden at full speed and its
  // forward share is 0.8 of it.
  holdStick(0.6f, 0.8f);
  play(1);
  holdStick(0, 0);
  float speed = horse->getComponent<kits::Horse>()->speed;
  // Sliding must keep at least nine tenths of the forward share. At a speed of 5 that means z
  // above 1 + 0.8 * 5 * 0.9 = 4.6.
  EXPECT_GT(horse->worldPosition().z, 1 + 0.8f * speed * 0.9f);
  // The rail's near face is at x = 1.1, and the horse's centre must not get past it.
  EXPECT_LT(horse->worldPosition().x, 1.6f - 0.5f);
}

}  // namespace
}  // namespace kitstest
