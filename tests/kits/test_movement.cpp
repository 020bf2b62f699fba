// Ground movement from the stick, relative to the follow camera, and jumps.
#include "kit_world.h"
#include "kits/character/character_controller.h"
#include "kits/character/follow_camera.h"
#include "kits/character/health.h"

namespace kitstest {
namespace {

class Movement : public KitWorld {};

TEST_F(Movement, TheStickWalksThePlayerToAPoint) {
  eng::GameObject* w = spawn("warrior_on_foot.json");
  float speed = w->getComponent<kits::CharacterController>()->moveSpeed;
  engine.runFrames(1);
  holdStick(0, 1);
  play(2);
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
  holdStick(1, 1);
  play(1);
  EXPECT_NEAR(w->worldPosition().length(), speed, 0.05f);
  EXPECT_NEAR(w->worldRotation().y, 45, 0.1f) << "the character faces where it walks";
}

TEST_F(Movement, TheStickPushesRelativeToTheCameraView) {
  eng::GameObject* w = spawn("warrior_on_foot.json", {}, {0, 90, 0});
  eng::GameObject* rig = spawn("camera_on_foot.json");
  auto* cam = rig->getComponent<kits::FollowCamera>();
  cam->SetTarget(w);
  EXPECT_NEAR(cam->yaw, 90, 1e-3f);
  // Behind the player (who faces +x) and looking at it.
  EXPECT_LT(rig->worldPosition().x, w->worldPosition().x);
  engine.runFrames(1);
  holdStick(0, 1);
  play(1);
  EXPECT_GT(w->worldPosition().x, 4);
  EXPECT_NEAR(w->worldPosition().z, 0, 1e-3f);
  EXPECT_NEAR(distance(rig->worldPosition(), w->worldPosition()), cam->offset.length(), 1e-3f)
      << "the camera came along";
}

TEST_F(Movement, AJumpComesBackToTheGround) {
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
  EXPECT_EQ(enemy->worldPosition(), (eng::Vec3{0, 0, 50}));
  EXPECT_EQ(w->worldPosition(), (eng::Vec3{}));
}

}  // namespace
}  // namespace kitstest
