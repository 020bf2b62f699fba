// Camera and view aids: slow motion around a pause, facing a target, the pointer, the tyre.
#include "game/controls/view_aids.h"

#include <cmath>

#include "engine/prefs_store.h"
#include "engine/ui_pointer.h"
#include "game/level/game_state_manager.h"
#include "game/register.h"
#include "hud_fixture.h"
#include "kits/register.h"
#include "sdk/register.h"
#include "support/fresh_dir.h"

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

// The mouse of a desktop player: a press on the world that drags turns the view with the pointer
// hidden and locked; the release, the UI coming up under it and the level's end give it back, and a
// press on the HUD never takes it.
class CursorLock : public ViewAids {
 protected:
  void SetUp() override {
    ViewAids::SetUp();
    hud(0);
    engine_->pointerState().lockable = true;
    lock_ = engine_->createObject("CursorLock");
    lock_->addComponent<game::CursorLockHide>();
    pause_ = engine_->createObject("PauseScreen");
    pause_->rect = {true, 0, 0, eng::kCanvasWidth, eng::kCanvasHeight};
    pause_->addComponent<eng::Image>();
    pause_->setActive(false);
    frames(1);
  }
  // One frame of the mouse: pressed at (x, y) when `down`, held, moved by `dx`.
  void mouse(bool held, float dx = 0, bool down = false, float x = 700, float y = 250) {
    eng::Input& in = engine_->pendingInput();
    if (down) in.pointerX = x, in.pointerY = y;
    in.pointerDown = down;
    in.pointerHeld = held;
    in.dragX = dx;
    frames(1);
  }
  bool steering() const {
    const eng::PointerState& p = engine_->pointerState();
    EXPECT_EQ(p.visible, p.lock == eng::PointerLock::None) << "hidden exactly while locked";
    return p.lock == eng::PointerLock::Locked;
  }
  eng::GameObject* lock_ = nullptr;
  eng::GameObject* pause_ = nullptr;
};

TEST_F(CursorLock, ADragFromTheWorldLocksUntilTheRelease) {
  mouse(true, 0, true);
  EXPECT_FALSE(steering()) << "a press alone is a click on the world";
  mouse(true, 12);
  EXPECT_TRUE(steering());
  mouse(true);
  EXPECT_TRUE(steering()) << "held still, still turning";
  mouse(true, 5);
  EXPECT_FLOAT_EQ(engine_->input().pointerX, eng::kCanvasWidth / 2) << "locked, it reads at the middle";
  mouse(false);
  EXPECT_FALSE(steering()) << "given back on the release";
}

TEST_F(CursorLock, TheUiComingUpGivesItBackUntilTheNextPress) {
  mouse(true, 0, true);
  mouse(true, 12);
  ASSERT_TRUE(steering());
  pause_->setActive(true);  // the pause screen (Escape) or an outcome screen, mid-drag
  mouse(true, 12);
  EXPECT_FALSE(steering());
  pause_->setActive(false);
  mouse(true, 12);
  EXPECT_FALSE(steering()) << "not taken back within the same press";
  mouse(false);
  mouse(true, 0, true);
  mouse(true, 12);
  EXPECT_TRUE(steering()) << "a new press on the world steers again";
}

TEST_F(CursorLock, APressOnTheHudOrOnAScreenNeverLocks) {
  eng::GameObject* attack = engine_->findPath("WeaponHud/ThirdPersonControl/AttackButton");
  ASSERT_TRUE(attack);
  for (eng::GameObject* o = attack; o; o = o->parent()) o->setActive(true);  // as in play
  const eng::UiBox* box = nullptr;
  auto boxes = eng::layoutUi(*engine_);
  for (const eng::UiBox& b : boxes)
    if (b.object == attack) box = &b;
  ASSERT_TRUE(box);
  mouse(true, 0, true, box->x + box->w / 2, box->y + box->h / 2);
  mouse(true, 40);
  EXPECT_FALSE(steering()) << "a finger sliding off a HUD button";
  mouse(false);
  pause_->setActive(true);
  mouse(true, 0, true);
  mouse(true, 40);
  EXPECT_FALSE(steering()) << "dragging over the pause screen";
}

TEST_F(CursorLock, TheLevelsEndGivesItBackAndWithoutAMouseNothingChanges) {
  mouse(true, 0, true);
  mouse(true, 12);
  ASSERT_TRUE(steering());
  engine_->destroy(lock_);  // the level scene goes
  frames(1);
  EXPECT_FALSE(steering());

  mouse(false);
  engine_->pointerState().lockable = false;  // headless, a browser page, a touch screen
  engine_->createObject("CursorLock")->addComponent<game::CursorLockHide>();
  mouse(true, 0, true);
  mouse(true, 12);
  EXPECT_FALSE(steering());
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

namespace hud_test {
namespace {

// The cliff level as shipped: the eagle eye leaves its dummy bow behind, and it must lie where a
// player sees it make sense (on the ground at the lookout), not hang in the air where the eagle
// eye's camera held it.
TEST(CliffLevel, TheEagleEyeLeavesItsDummyBowOnTheGroundAtTheLookout) {
  auto dir = test_support::freshDir("warrior-cliff");
  eng::Engine engine;
  kits::registerKitTypes(engine.types());
  sdk::registerSdkTypes(engine.types());
  game::registerGameTypes(engine.types());
  engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
  engine.setBuildList({"Splash", "Menus", "StoryOne_Levels"});
  engine.prefs().setInt("Map", 1);
  engine.prefs().setInt("CurrentLevelOfStoryOne", 11);
  engine.loadSceneNow("StoryOne_Levels");
  engine.runFrames(2);
  engine.findPath("Canvas/ObjectiveScreen/OkButton")->getComponent<eng::Button>()->click();
  engine.runFrames(45);
  eng::GameObject* eagleEye = engine.findPath("LevelLoader/Level12/ActionCamera");
  ASSERT_NE(eagleEye, nullptr);
  eagleEye->setActive(true);
  engine.runFrames(2);
  eagleEye->setActive(false);
  engine.runFrames(2);
  eng::GameObject* bow = engine.findPath("DummyBow");
  ASSERT_NE(bow, nullptr) << "left behind at the scene's root";
  eng::GameObject* lookout = engine.findPath("LevelLoader/Level12/Lookout");
  ASSERT_NE(lookout, nullptr);
  EXPECT_NEAR(bow->worldPosition().y, 0, 0.1f) << "on the ground";
  eng::Vec3 apart = bow->worldPosition() - lookout->worldPosition();
  EXPECT_LT(std::hypot(apart.x, apart.z), 1.5f) << "at the lookout";
  EXPECT_NEAR(bow->worldRotation().x, 0, 0.5f) << "lying flat";
}

}  // namespace
}  // namespace hud_test
