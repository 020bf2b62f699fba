// Ground movement from the stick, relative to the follow camera, and jumps.
#include "kit_world.h"
#include "kits/character/character_controller.h"
#include "kits/character/follow_camera.h"
#include "kits/character/health.h"
#include "kits/character/motion.h"
#include "kits/character/volumes.h"
#include "kits/horse/horse.h"
#include "kits/tween/tween.h"

namespace kitstest {
namespace {

class Movement : public KitWorld {
 protected:
  // The centre is raised by half the height so that the wall stands on the ground at the given
  // point. As a trigger, it lets bodies through.
  eng::GameObject* wall(const std::string& name, eng::Vec3 at, eng::Vec3 size, bool trigger = false) {
    eng::GameObject* o = make(name, at);
    auto* box = o->addComponent<eng::BoxCollider>();
    box->center = {0, size.y / 2, 0};
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
};

// Hears the engine's collision hooks on the object it sits on.
class Bumps : public eng::Behaviour {
 public:
  int hits = 0;
  void onCollisionEnter(eng::Collider&) override { ++hits; }
};

TEST_F(Movement, AWallStopsTheWalkAtItsFaceAndAnAngledPushSlidesAlongIt) {
  // A wall across the way, its near face at z = 3; the warrior's body is a sphere of 0.5.
  struct Case { float x, y; float wantX; const char* what; };
  // wantX is a lower bound with 0.3 of slack: the slanted push must slide beyond x = 2.2, the
  // straight one must not drift left.
  const Case cases[] = {{0, 1, 0, "straight into it"}, {1, 1, 2.5f, "at 45 degrees"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject* w = spawn("warrior_on_foot.json");
    eng::GameObject* rock = wall("Wall", {0, 0, 3.5f}, {20, 3, 1});
    auto* bumps = rock->addComponent<Bumps>();
    engine.runFrames(1);
    holdStick(c.x, c.y);
    play(1.5f);
    holdStick(0, 0);
    // The face at z = 3 less the body's radius of 0.5 gives 2.5.
    EXPECT_NEAR(w->worldPosition().z, 2.5f, 0.05f) << "it stops at the face, not short of it";
    EXPECT_GT(w->worldPosition().x, c.wantX - 0.3f);
    // The warrior leans on the wall for many frames, yet the enter hook is heard once, since it
    // marks the start of a contact.
    EXPECT_EQ(bumps->hits, 1) << "the contact still reaches the collision hooks";
    engine.destroy(w);
    engine.destroy(rock);
    // The next case uses the same places, so the old warrior and wall must be gone before it
    // starts.
    engine.runFrames(1);
  }
}

TEST_F(Movement, AWalkMetSquareOnByAHouseEdgesRoundItsNearerCorner) {
  // A house 4 m wide across the way (x from -2 to 2, z from 3 to 7); the stick pushes straight at it.
  struct Case { float startX; float endX; const char* what; };
  // The body clears a corner when its centre is 2 + 0.5 = 2.5 from the middle. From 0.8 that is
  // 1.7 to the right but 3.3 to the left, so it goes right.
  const Case cases[] = {{0.8f, 2.5f, "off its middle: round the nearer corner"},
                        {-0.8f, -2.5f, "the other way"},
                        {0, -2.5f, "at its middle: round one side all the same (its left)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject* w = spawn("warrior_on_foot.json", {c.startX, 0, 0});
    eng::GameObject* house = wall("House", {0, 0, 5}, {4, 3, 4});
    engine.runFrames(1);
    holdStick(0, 1);
    play(3);
    holdStick(0, 0);
    // The back face is at z = 7, so a centre beyond 8 leaves the whole body clear of the house.
    EXPECT_GT(w->worldPosition().z, 8) << "past the house";
    EXPECT_NEAR(w->worldPosition().x, c.endX, 0.1f) << "along its face, just clear of the corner";
    engine.destroy(w);
    engine.destroy(house);
    engine.runFrames(1);
  }
}

TEST_F(Movement, AWideWallOrANarrowRoundingStillStopsAWalkMetSquareOn) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  // The wall ends at x = -6 and 6, so getting round it would take 6.5 m sideways from the middle,
  // against at most 2.5 m for the house above.
  eng::GameObject* rock = wall("Wall", {0, 0, 3.5f}, {12, 3, 1});
  engine.runFrames(1);
  holdStick(0, 1);
  play(1.5f);
  EXPECT_NEAR(w->worldPosition().x, 0, 0.01f) << "no corner within reach: it stands";
  EXPECT_NEAR(w->worldPosition().z, 2.5f, 0.05f);
  engine.destroy(rock);
  holdStick(0, 0);
  engine.runFrames(1);
  w->setWorldPosition({0, 0, 0});
  eng::GameObject* house = wall("House", {0, 0, 5}, {4, 3, 4});
  auto* cc = w->getComponent<kits::CharacterController>();
  // House and start are those of the test above, where the warrior gets round with a sidestep of
  // 1.7 m. Only roundCorners differs, so the stop at the face is due to the smaller value.
  cc->roundCorners = kits::kRoundCorners;
  w->setWorldPosition({0.8f, 0, 0});
  engine.runFrames(1);
  holdStick(0, 1);
  play(2);
  EXPECT_LT(w->worldPosition().z, 3) << "stopped at the face";
  engine.destroy(house);
}

TEST_F(Movement, AClosedGateBlocksUntilItsTweenOpensItAndTriggersNeverBlock) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  // The trigger lies across the path from z = 1.5 to 2.5, so the warrior has to walk through it to
  // reach the gate.
  wall("Zone", {0, 0, 2}, {4, 3, 1}, true);
  eng::GameObject* gate = wall("Gate", {0, 0, 5}, {4, 3, 0.5f});
  // In its wall, so that the warrior cannot edge round the gate.
  wall("WallLeft", {-6, 0, 5}, {8, 3, 0.5f});
  wall("WallRight", {6, 0, 5}, {8, 3, 0.5f});
  auto* tween = gate->addComponent<kits::Tween>();
  tween->id = "OpenDoor";
  // The gate is 3 m high, so at y = -4 its top is 1 m below the ground and the way is clear.
  tween->to = {0, -4, 5};  // sinks into the ground
  tween->duration = 1;
  engine.runFrames(1);
  holdStick(0, 1);
  play(2);
  // The gate's near face is at 4.75, less the radius of 0.5. Two seconds of pushing also show that
  // the tween does not start by itself.
  EXPECT_NEAR(w->worldPosition().z, 4.25f, 0.05f) << "through the trigger, stopped by the gate";
  // The result is the number of tweens started, here the one with this id. The stick is still
  // held, so the warrior walks on as soon as the gate is out of his way.
  EXPECT_EQ(kits::Tweens::PlayById(engine, "OpenDoor"), 1);
  play(1.5f);
  EXPECT_GT(w->worldPosition().z, 6) << "the open gate no longer stands in the way";
}

TEST_F(Movement, PushingIntoAWallWhileClimbingGoesUpAndOverAndDownTheOtherSide) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  auto* cc = w->getComponent<kits::CharacterController>();
  wall("Wall", {0, 0, 3}, {6, 2, 1});  // 2 m high, from z = 2.5 to 3.5
  // The climbing zone reaches from z = 1.5 to 4.5 and is 5 m high, so it surrounds the 2 m wall on
  // both sides and above, and the warrior stays in it all the way over.
  eng::GameObject* climb = wall("Climb", {0, 0, 3}, {6, 5, 3}, true);
  climb->addComponent<kits::ClimbVolume>();
  engine.runFrames(1);
  holdStick(0, 1);
  play(0.9f);
  EXPECT_TRUE(cc->climbing);
  EXPECT_GT(w->worldPosition().y, 0.5f) << "stopped by the wall, it climbs";
  // The wall's face at 2.5 less the radius holds the centre at z = 2 while it rises.
  EXPECT_LT(w->worldPosition().z, 2.1f);
  play(3);
  holdStick(0, 0);
  play(1);
  EXPECT_FALSE(cc->climbing);
  // Beyond 4.5 the warrior has left the climbing zone, so climbing must be off and he must be
  // standing on the ground again.
  EXPECT_GT(w->worldPosition().z, 4.5f) << "over the top and beyond";
  EXPECT_FLOAT_EQ(w->worldPosition().y, 0) << "back down on the ground";
  EXPECT_TRUE(cc->grounded());
}

TEST_F(Movement, SwimmingIsSlowerThanWalking) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  auto* cc = w->getComponent<kits::CharacterController>();
  // The water reaches 20 m each way, so the whole second is spent swimming and the distance is the
  // reduced speed alone.
  wall("Water", {0, 0, 0}, {40, 2, 40}, true)->addComponent<kits::SwimVolume>();
  engine.runFrames(1);
  ASSERT_TRUE(cc->swimming);
  holdStick(0, 1);
  play(1);
  EXPECT_NEAR(w->worldPosition().z, cc->moveSpeed * cc->swimSpeedFactor, 0.05f);
}

TEST_F(Movement, ARiddenHorseIsStoppedByAWallButNotByItsRider) {
  eng::GameObject* w = spawn("warrior_mounted.json");
  eng::GameObject* horse = spawn("horse_brown.json", {1, 0, 0});
  wall("Wall", {0, 0, 8}, {20, 3, 1});
  engine.runFrames(1);
  w->getComponent<kits::HorseRider>()->Mount();
  // If mounting failed, the stick would walk the warrior to the wall and the distances below would
  // say nothing about the horse.
  ASSERT_TRUE(w->getComponent<kits::HorseRider>()->mounted());
  holdStick(0, 1);
  play(2);
  // The horse's body reaches 1.2 m ahead of its centre; the wall's face is at z = 7.5.
  EXPECT_NEAR(horse->worldPosition().z, 6.3f, 0.05f);
  EXPECT_NEAR(w->worldPosition().z, horse->worldPosition().z, 1e-4f) << "the rider stays on";
}

TEST_F(Movement, TheStickWalksThePlayerToAPoint) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  float speed = w->getComponent<kits::CharacterController>()->moveSpeed;
  engine.runFrames(1);
  holdStick(0, 1);
  play(2);
  // With no camera in the scene, stick up means +z, and two seconds at moveSpeed give the
  // distance. The same value one second after letting go shows that there is no coasting.
  EXPECT_NEAR(w->worldPosition().z, 2 * speed, 0.05f);
  EXPECT_NEAR(w->worldPosition().x, 0, 1e-4f);
  holdStick(0, 0);
  play(1);
  EXPECT_NEAR(w->worldPosition().z, 2 * speed, 0.05f) << "it stops when the stick is let go";
}

TEST_F(Movement, ADiagonalStickIsNotFasterThanAStraightOne) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  float speed = w->getComponent<kits::CharacterController>()->moveSpeed;
  engine.runFrames(1);
  // This stick has length 1.41. At a speed of 5 the warrior must cover 5 m in the second, not
  // 7.07.
  holdStick(1, 1);
  play(1);
  EXPECT_NEAR(w->worldPosition().length(), speed, 0.05f);
  EXPECT_NEAR(w->worldRotation().y, 45, 0.1f) << "the character faces where it walks";
}

TEST_F(Movement, TheStickPushesRelativeToTheCameraView) {
  eng::GameObject* w = spawn("warrior_on_foot.json", {}, {0, 90, 0});
  eng::GameObject* rig = spawn("camera_on_foot.json");
  auto* cam = rig->getComponent<kits::FollowCamera>();
  // Taking a target also takes over its heading at once: yaw and camera place are checked before
  // any frame has run.
  cam->SetTarget(w);
  EXPECT_NEAR(cam->yaw, 90, 1e-3f);
  // Behind the player (who faces +x) and looking at it.
  EXPECT_LT(rig->worldPosition().x, w->worldPosition().x);
  engine.runFrames(1);
  holdStick(0, 1);
  play(1);
  // With the view turned by 90 degrees, stick up leads along +x, and z must stay at 0.
  EXPECT_GT(w->worldPosition().x, 4);
  EXPECT_NEAR(w->worldPosition().z, 0, 1e-3f);
  EXPECT_NEAR(distance(rig->worldPosition(), w->worldPosition()), cam->offset.length(), 1e-3f)
      << "the camera came along";
}

TEST_F(Movement, AJumpComesBackToTheGround) {
  // The jump starts at a height of 2 and must end there: the ground is where the warrior stood,
  // not y = 0.
  eng::GameObject* w = spawn("warrior_on_foot.json", {0, 2, 0});
  auto* cc = w->getComponent<kits::CharacterController>();
  engine.runFrames(1);
  engine.pendingInput().keysDown.insert("space");
  engine.runFrames(3);
  EXPECT_FALSE(cc->grounded());
  EXPECT_GT(w->worldPosition().y, 2.1f);
  play(2);
  EXPECT_TRUE(cc->grounded());
  EXPECT_FLOAT_EQ(w->worldPosition().y, 2);
}

TEST_F(Movement, OnlyThePlayerReadsTheStickAndTheDeadDoNotMove) {
  eng::GameObject* enemy = spawn("enemy_swordsman.json", {0, 0, 50});
  eng::GameObject* w = spawn("warrior_on_foot.json");
  engine.runFrames(1);
  w->getComponent<kits::Health>()->Kill();
  holdStick(1, 0);
  play(1);
  // Both places are compared exactly: neither the enemy nor the dead warrior may move at all, not
  // even by a small drift.
  EXPECT_EQ(enemy->worldPosition(), (eng::Vec3{0, 0, 50}));
  EXPECT_EQ(w->worldPosition(), (eng::Vec3{}));
}

}  // namespace
}  // namespace kitstest
