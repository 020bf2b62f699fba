// Scene-wide collider queries: what overlaps a shape, and what a segment meets first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace {

class PhysicsQueries : public ::testing::Test {
 protected:
  void SetUp() override { engine.createScene("Test"); }
  eng::GameObject* box(const std::string& name, eng::Vec3 at, eng::Vec3 size, bool trigger = false) {
    eng::GameObject* o = engine.createObject(name);
    o->setLocalPosition(at);
    auto* c = o->addComponent<eng::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  eng::GameObject* ball(const std::string& name, eng::Vec3 at, float r) {
    eng::GameObject* o = engine.createObject(name);
    o->setLocalPosition(at);
    o->addComponent<eng::SphereCollider>()->radius = r;
    return o;
  }
  std::vector<std::string> names(const std::vector<eng::Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject()->name);
    return out;
  }
  eng::Engine engine;
};

TEST_F(PhysicsQueries, OverlapFindsSolidsTouchingTheShapeAndTriggersOnlyWhenAsked) {
  box("Wall", {2, 0, 0}, {1, 2, 1});         // faces at x = 1.5 and 2.5
  box("Zone", {0, 0, 0}, {4, 4, 4}, true);    // a trigger around the origin
  ball("Rock", {0, 0, -3}, 0.5f);
  eng::GameObject* hidden = box("Hidden", {0, 0, 0}, {1, 1, 1});
  hidden->setActive(false);
  eng::GameObject* off = box("Off", {0, 0, 0}, {1, 1, 1});
  off->getComponent<eng::BoxCollider>()->setEnabled(false);

  struct Case { eng::Shape s; std::vector<std::string> solid; };
  const Case cases[] = {
      {eng::Shape::ofSphere({1, 0, 0}, 0.5f), {"Wall"}},            // touching the face counts
      {eng::Shape::ofSphere({0.9f, 0, 0}, 0.5f), {}},               // just short of it
      {eng::Shape::ofSphere({0, 0, -2}, 0.5f), {"Rock"}},           // sphere meets sphere
      {eng::Shape::ofBox({1.4f, 1.1f, 0.6f}, {0.2f, 0.2f, 0.2f}), {"Wall"}},  // over a corner of the wall
      {eng::Shape::ofBox({0, 5, 0}, {0.5f, 0.5f, 0.5f}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(eng::overlapShape(engine, c.s)), c.solid);
  EXPECT_EQ(names(eng::overlapShape(engine, eng::Shape::ofSphere({0, 0, 0}, 0.1f), eng::Triggers::Include)),
            (std::vector<std::string>{"Zone"}));
}

TEST_F(PhysicsQueries, ASegmentMeetsTheNearestColliderOnItsWay) {
  box("Far", {6, 0, 0}, {1, 1, 1});
  box("Near", {3, 0, 0}, {1, 1, 1});
  ball("Ball", {0, 0, 4}, 1);
  box("Zone", {1, 0, 0}, {0.5f, 3, 3}, true);
  eng::GameObject* self = ball("Self", {0, 0, 0}, 0.5f);

  auto hit = eng::castSegment(engine, {0, 0, 0}, {10, 0, 0}, eng::Triggers::Ignore,
                              [&](const eng::Collider& c) { return c.gameObject() == self; });
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "Near");
  EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-5f);

  hit = eng::castSegment(engine, {0, 0, 0}, {10, 0, 0}, eng::Triggers::Include,
                         [&](const eng::Collider& c) { return c.gameObject() == self; });
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "Zone");

  hit = eng::castSegment(engine, {0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "Self") << "a segment that starts inside meets it at once";
  EXPECT_EQ(hit->distance, 0);

  hit = eng::castSegment(engine, {0, 0, 1}, {0, 0, 2.9f});
  EXPECT_FALSE(hit) << "a segment that ends short of the ball misses it";
  hit = eng::castSegment(engine, {0, 0, 1}, {0, 0, 3.1f});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.0f, 1e-5f);
  EXPECT_FALSE(eng::castSegment(engine, {0, 2, 3}, {10, 2, 3})) << "passing above and beside everything";
}

// A long segment is looked at cell by cell from its start; a skip test that asks for overlaps on
// the way (as a game's may) leaves the rest of the walk whole, and a wall met early ends it with
// the same answer as one met late.
TEST_F(PhysicsQueries, ALongSegmentWhoseSkipTestAsksForOverlapsStillMeetsWhatLiesBeyond) {
  std::vector<eng::GameObject*> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(ball("Body" + std::to_string(i), {1.0f + static_cast<float>(i), 0, 0.5f}, 0.6f));
  box("Wall", {45, 0, 0}, {1, 2, 4});
  box("Beyond", {60, 0, 0}, {1, 2, 4});
  int asked = 0;
  auto isBody = [&](const eng::Collider& c) {
    ++asked;
    EXPECT_FALSE(eng::overlapShape(engine, eng::Shape::ofSphere(c.gameObject()->worldPosition(), 6)).empty());
    return c.gameObject()->name.starts_with("Body");
  };
  auto hit = eng::castSegment(engine, {0, 0, 0}, {70, 0, 0}, eng::Triggers::Ignore, isBody);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "Wall");
  EXPECT_NEAR(hit->distance, 44.5f, 1e-4f);
  EXPECT_GE(asked, 40) << "every body on the way was asked about";
  hit = eng::castSegment(engine, {70, 0, 0}, {0, 0, 0}, eng::Triggers::Ignore, isBody);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "Beyond");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  // Slanted through the cells, the bodies moved off the line: the wall still, beyond them all.
  for (eng::GameObject* b : crowd) b->setLocalPosition(b->localPosition() + eng::Vec3{0, 0, 3});
  hit = eng::castSegment(engine, {0, 0, -2}, {70, 0, 2}, eng::Triggers::Ignore, isBody);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "Wall");
}

}  // namespace
