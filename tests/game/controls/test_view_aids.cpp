// Camera and view aids: slow motion around a pause, facing a target, the pointer, the tyre.
#include "game/controls/view_aids.h"
#include "game/level/game_state_manager.h"
#include "hud_fixture.h"

namespace hud_test {
namespace {

class ViewAids : public HudTest {};

TEST_F(ViewAids, TheActionCameraSlowsTheGameAndLeavesTheGunBehindOnce) {
  auto* rig = engine_->createObject("Rig");
  rig->setLocalPosition({4, 1, 0});
  auto* gun = engine_->createObject("DummyGun", rig);
  gun->setLocalPosition({0, 0, 1});
  auto* cam = engine_->createObject("ActionCamera");
  cam->setActive(false);
  cam->addComponent<game::CustomActionCamera>()->dummyGun = gun;

  cam->setActive(true);
  EXPECT_FLOAT_EQ(engine_->timeScale(), 0.05f);
  EXPECT_EQ(gun->parent(), nullptr);
  EXPECT_FLOAT_EQ(gun->worldPosition().x, 4);
  EXPECT_FLOAT_EQ(gun->worldPosition().z, 1);
  gsm_->PauseGame();
  EXPECT_FLOAT_EQ(engine_->timeScale(), 0);
  cam->setActive(false);
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1) << "also when paused in between";
  EXPECT_EQ(gun->parent(), nullptr) << "not re-attached";

  rig->setLocalPosition({9, 9, 9});
  cam->setActive(true);
  EXPECT_FLOAT_EQ(engine_->timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(gun->worldPosition().x, 4) << "a second activation only changes the time scale";
  double before = engine_->time().time;
  seconds(1);
  EXPECT_NEAR(engine_->time().time - before, 0.05, 0.01) << "game time runs at 0.05";
}

TEST_F(ViewAids, LookAtFollowsItsTargetOnlyWhileLooking) {
  auto* turret = engine_->createObject("Turret");
  auto* look = turret->addComponent<game::LookAt>();
  frames(1);
  EXPECT_EQ(turret->localRotation(), eng::Vec3{}) << "no target, nothing turns";
  auto* target = engine_->createObject("Target");
  target->setLocalPosition({10, 0, 0});
  look->SetLookObject(target);
  frames(1);
  EXPECT_NEAR(turret->forward().x, 1, 1e-3f);
  look->StoptLook();
  target->setLocalPosition({0, 0, -10});
  frames(1);
  EXPECT_NEAR(turret->forward().x, 1, 1e-3f) << "stopped: the rotation is untouched";
  look->StartLook();
  frames(1);
  EXPECT_NEAR(turret->forward().z, -1, 1e-3f);
  engine_->destroy(target);
  frames(2);
  EXPECT_NEAR(turret->forward().z, -1, 1e-3f) << "a destroyed target is ignored";
}

TEST_F(ViewAids, CursorLockHideHidesThePointerAndKeepsItLocked) {
  engine_->createObject("Cursor")->addComponent<game::CursorLockHide>();
  frames(1);
  EXPECT_FALSE(engine_->pointerState().visible);
  engine_->pointerState().lock = eng::PointerLock::None;
  frames(1);
  EXPECT_EQ(engine_->pointerState().lock, eng::PointerLock::Locked) << "locked again every frame";
}

TEST_F(ViewAids, TheTyreTurnsTenDegreesAFrameWhateverTheFrameTimeAndWhilePaused) {
  auto* tyre = engine_->createObject("Tyre");
  tyre->addComponent<game::TyreRotation>()->speed = 10;
  frames(1);  // the first frame runs the start hooks and the first turn
  EXPECT_NEAR(tyre->localRotation().x, 10, 1e-3f);
  engine_->step(1.0f / 60.0f);
  EXPECT_NEAR(tyre->localRotation().x, 20, 1e-3f);
  gsm_->PauseGame();
  frames(3);
  EXPECT_NEAR(tyre->localRotation().x, 50, 1e-3f);
}

}  // namespace
}  // namespace hud_test
