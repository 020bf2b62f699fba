// Transforms the game turns and reparents, and the pointer state the game sets for the window.
#include "engine/support/probe.h"
#include "engine/ui_pointer.h"

namespace {

class Transforms : public probe::EngineTest {
 protected:
  // Gives the objects an active scene to live in; the reparenting test reads its list of roots.
  void SetUp() override { engine.createScene("Test"); }
};

// The tolerance absorbs the rounding that builds up over repeated turns and conversions between
// angles and directions.
void expectNear(const eng::Vec3& a, const eng::Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(Transforms, RotateTurnsAboutTheObjectsOwnAxes) {
  auto* o = engine.createObject("Tyre");
  o->setLocalRotation({0, 90, 0});  // its own x axis now points along the world's -z
  // After the yaw, forward lies along the world's x axis. Turning about the world's x would leave
  // it unmoved, so this tells own axes from world axes.
  for (int i = 0; i < 9; ++i) o->rotate({10, 0, 0});
  // A quarter turn about its own x after the yaw: forward points straight down.
  expectNear(o->forward(), {0, -1, 0});
  // Another 180 degrees carries forward from straight down, through backwards, to straight up. The
  // start is the awkward spot for Euler angles, where yaw and roll turn about the same line.
  for (int i = 0; i < 18; ++i) o->rotate({10, 0, 0});
  expectNear(o->forward(), {0, 1, 0});
}

TEST_F(Transforms, LookAtFacesTheTargetWithTheWorldUpAsUp) {
  auto* parent = engine.createObject("Turret");
  // The turned parent makes lookAt convert a world direction into a local rotation. The head stays
  // at the origin, so the expected direction is simply the target normalised.
  parent->setLocalRotation({0, 45, 0});
  auto* o = engine.createObject("Head", parent);
  o->setLocalPosition({0, 0, 0});
  for (eng::Vec3 target : {eng::Vec3{5, 0, 0}, eng::Vec3{0, 3, -4}, eng::Vec3{-1, -1, 1}}) {
    o->lookAt(target);
    expectNear(o->forward(), target.normalized());
    EXPECT_NEAR(o->worldRotation().z, 0, 1e-3f) << "no roll";
  }
  eng::Vec3 before = o->localRotation();
  // The direction has zero length here and cannot be normalised, so the rotation must stay exactly
  // as it was.
  o->lookAt(o->worldPosition());
  EXPECT_EQ(o->localRotation(), before) << "on the target there is nothing to face";
}

TEST_F(Transforms, ReparentingKeepingTheWorldTransformLeavesTheObjectWhereItWas) {
  auto* hand = engine.createObject("Hand");
  hand->setLocalPosition({1, 2, 3});
  hand->setLocalRotation({0, 90, 0});
  // The scale is uniform on purpose: an uneven one above a rotated child would shear it, which no
  // position, rotation and scale can reproduce.
  hand->setLocalScale({2, 2, 2});
  auto* gun = engine.createObject("Gun", hand);
  gun->setLocalPosition({0, 0, 1});
  gun->setLocalRotation({10, 0, 0});
  // The gun's local (0, 0, 1) is doubled to (0, 0, 2), yawed to (2, 0, 0) and moved by the hand to
  // (3, 2, 3).
  eng::Vec3 position = gun->worldPosition(), forward = gun->forward(), scale = gun->worldScale();
  gun->setParentKeepingWorld(nullptr);
  EXPECT_EQ(gun->parent(), nullptr);
  // A detached object joins the end of the active scene's roots.
  EXPECT_EQ(engine.activeScene()->roots().back().get(), gun);
  expectNear(gun->worldPosition(), position);
  expectNear(gun->forward(), forward);
  expectNear(gun->worldScale(), scale);
  gun->setParentKeepingWorld(nullptr);  // already a root: nothing moves
  expectNear(gun->worldPosition(), position);
  // Going back undoes the same steps, from (2, 0, 0) to (0, 0, 2) to (0, 0, 1).
  gun->setParentKeepingWorld(hand);
  expectNear(gun->localPosition(), {0, 0, 1});
  expectNear(gun->forward(), forward);
}

TEST_F(Transforms, ThePointerStateOutlivesInputSamplingAndALockedPointerSitsAtTheCentre) {
  EXPECT_TRUE(engine.pointerState().visible);
  EXPECT_EQ(engine.pointerState().lock, eng::PointerLock::None);
  engine.pendingInput().pointerX = 100;
  engine.pendingInput().pointerY = 50;
  frame();
  EXPECT_EQ(engine.input().pointerX, 100);
  engine.pointerState() = {false, eng::PointerLock::Locked};
  // Two frames, so that a sampling step which reset the state would show.
  frames(2);
  EXPECT_FALSE(engine.pointerState().visible);
  EXPECT_EQ(engine.input().pointerX, eng::kCanvasWidth / 2);
  EXPECT_EQ(engine.input().pointerY, eng::kCanvasHeight / 2);
  engine.pointerState().lock = eng::PointerLock::None;
  frame();
  // The queued position was not set again, so it must persist across frames, unlike a key press,
  // and the lock must not overwrite it.
  EXPECT_EQ(engine.input().pointerX, 100) << "unlocked, the pointer is where the player has it";
}

}  // namespace
