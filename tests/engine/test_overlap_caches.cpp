// What cached world transforms, cached collider shapes and the overlap pass's sweep could get
// wrong: colliders moved between steps or between two queries, directly or through their parents,
// switched off and on, destroyed while touching, and a crowd checked against every pair and against
// a walk of the scenes for every query.
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "engine/support/probe.h"

namespace {

using probe::Probe;
using probe::trace;
using Strings = std::vector<std::string>;

Probe* body(eng::Engine& engine, const std::string& name, eng::Vec3 at, bool trigger, eng::GameObject* parent = nullptr) {
  Probe* p = engine.createObject(name, parent)->addComponent<Probe>();
  auto* c = p->gameObject()->addComponent<eng::SphereCollider>();
  c->isTrigger = trigger;
  p->gameObject()->setLocalPosition(at);
  return p;
}

// Runs a frame and returns the overlap hooks it produced.
Strings frameOverlaps(eng::Engine& engine) {
  trace().clear();
  engine.step(1.0f / 30.0f);
  Strings out;
  for (auto& t : trace())
    if (t.find(":trigger:") != std::string::npos || t.find(":exit:") != std::string::npos ||
        t.find(":collision:") != std::string::npos)
      out.push_back(t);
  return out;
}

const Strings enterZone{"Zone:trigger:Rider", "Rider:trigger:Zone"};
const Strings exitZone{"Zone:exit:Rider", "Rider:exit:Zone"};

class OverlapCaches : public probe::EngineTest {
 protected:
  void SetUp() override { engine.createScene("Test"); }
  Probe* body(const std::string& name, eng::Vec3 at, bool trigger) { return ::body(engine, name, at, trigger); }
  Strings frameOverlaps() { return ::frameOverlaps(engine); }
};

// The rider sits two levels down (Base / Arm / Rider); each case changes one level's transform
// from a per-frame hook, between fixed steps, as a tween does.
TEST(OverlapCachesMoves, AMoveAnywhereUpTheChainBetweenStepsIsSeen) {
  using Move = std::function<void(eng::GameObject& base, eng::GameObject& arm, eng::GameObject& rider, bool in)>;
  struct Case {
    const char* what;
    eng::Vec3 basePos, riderPos;
    Move move;
  };
  const Case cases[] = {
      {"the collider's own position", {5, 0, 0}, {},
       [](auto&, auto&, auto& r, bool in) { r.setLocalPosition(in ? eng::Vec3{-4.2f, 0, 0} : eng::Vec3{}); }},
      {"its parent's position", {5, 0, 0}, {},
       [](auto&, auto& a, auto&, bool in) { a.setLocalPosition(in ? eng::Vec3{-4.2f, 0, 0} : eng::Vec3{}); }},
      {"its grandparent's position", {5, 0, 0}, {},
       [](auto& b, auto&, auto&, bool in) { b.setLocalPosition(in ? eng::Vec3{0.8f, 0, 0} : eng::Vec3{5, 0, 0}); }},
      {"its parent's rotation", {0, 0, 5}, {5, 0, 0},  // a quarter turn swings (5, 0, 0) to (0, 0, -5)
       [](auto&, auto& a, auto&, bool in) { a.setLocalRotation(in ? eng::Vec3{0, 90, 0} : eng::Vec3{}); }},
      {"its grandparent's scale", {3, 0, 0}, {-1, 0, 0},  // three times as far and as big
       [](auto& b, auto&, auto&, bool in) { b.setLocalScale(in ? eng::Vec3{3, 3, 3} : eng::Vec3{1, 1, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine e(eng::EngineConfig{probe::fixtureDir(), 7});
    e.createScene("Test");
    body(e, "Zone", {}, true);
    eng::GameObject* base = e.createObject("Base");
    base->setLocalPosition(c.basePos);
    eng::GameObject* arm = e.createObject("Arm", base);
    Probe* rider = body(e, "Rider", c.riderPos, false, arm);
    Probe* mover = e.createObject("Mover")->addComponent<Probe>();
    EXPECT_TRUE(frameOverlaps(e).empty());

    bool in = true;
    mover->act["update"] = [&](Probe&) { c.move(*base, *arm, *rider->gameObject(), in); };
    EXPECT_TRUE(frameOverlaps(e).empty()) << "moved after this frame's steps";
    EXPECT_EQ(frameOverlaps(e), enterZone);
    EXPECT_EQ(eng::overlapShape(e, eng::Shape::ofSphere({}, 0.4f)).size(), 1u) << "queries see the move too";
    in = false;
    EXPECT_TRUE(frameOverlaps(e).empty());
    EXPECT_EQ(frameOverlaps(e), exitZone);
    EXPECT_TRUE(eng::overlapShape(e, eng::Shape::ofSphere({}, 0.4f)).empty());
  }
  trace().clear();
}

TEST_F(OverlapCaches, AColliderSwitchedOffWhileTouchingExitsAndEntersAgainWhenBackOn) {
  body("Zone", {}, true);
  Probe* rider = body("Rider", {0.5f, 0, 0}, false);
  auto* collider = rider->gameObject()->getComponent<eng::SphereCollider>();
  EXPECT_EQ(frameOverlaps(), enterZone);
  collider->setEnabled(false);
  EXPECT_EQ(frameOverlaps(), exitZone);
  EXPECT_TRUE(frameOverlaps().empty());
  collider->setEnabled(true);
  EXPECT_EQ(frameOverlaps(), enterZone);
  rider->gameObject()->setActive(false);
  EXPECT_EQ(frameOverlaps(), exitZone) << "an object switched off leaves too, and still hears it";
  rider->gameObject()->setActive(true);
  EXPECT_EQ(frameOverlaps(), enterZone);
}

// The fixed step keeps the colliders its last walk gathered while nothing that decides them
// changes; a change between steps, or one a fixed-step hook makes, is seen as a walk would see it:
// a collider after the hook in creation order at once, one before it from the next step.
TEST_F(OverlapCaches, ColliderSwitchesBetweenStepsAndFromAFixedStepHookAreSeenAsAWalkSeesThem) {
  // Hears contacts but has no fixed-step hook of its own.
  struct Ear : eng::Behaviour {
    void onTriggerEnter(eng::Collider& c) override { trace().push_back(gameObject()->name + ":trigger:" + c.gameObject()->name); }
    void onTriggerExit(eng::Collider& c) override { trace().push_back(gameObject()->name + ":exit:" + c.gameObject()->name); }
  };
  auto make = [&](const std::string& name, float x, bool trigger) {
    eng::GameObject* o = engine.createObject(name);
    o->setLocalPosition({x, 0, 0});
    o->addComponent<Ear>();
    auto* c = o->addComponent<eng::SphereCollider>();
    c->isTrigger = trigger;
    return c;
  };
  auto step = [&] {  // one fixed step
    trace().clear();
    engine.step(eng::Time::kFixedStep);
    return std::set<std::string>(trace().begin(), trace().end());
  };
  using Set = std::set<std::string>;
  const Set enterBefore{"Zone:trigger:Before", "Before:trigger:Zone"}, exitBefore{"Zone:exit:Before", "Before:exit:Zone"};
  const Set enterAfter{"Zone:trigger:After", "After:trigger:Zone"}, exitAfter{"Zone:exit:After", "After:exit:Zone"};
  eng::Collider* before = make("Before", 0.5f, false);
  make("Zone", 0, true);
  bool armed = false;
  Probe* hook = engine.createObject("Switch")->addComponent<Probe>();
  eng::Collider* after = make("After", -0.5f, false);
  hook->act["fixed"] = [&](Probe&) {
    if (!armed) return;
    armed = false;
    before->setEnabled(!before->enabled());
    after->setEnabled(!after->enabled());
  };
  auto without = [](Set s) {
    std::erase_if(s, [](const std::string& t) { return t.starts_with("Switch:"); });
    return s;
  };
  Set both = enterBefore;
  both.insert(enterAfter.begin(), enterAfter.end());
  EXPECT_EQ(without(step()), both);
  EXPECT_EQ(without(step()), Set{});
  armed = true;
  EXPECT_EQ(without(step()), exitAfter) << "after the hook: gathered as the hook left it";
  EXPECT_EQ(without(step()), exitBefore) << "before the hook: gathered before it ran";
  EXPECT_EQ(without(step()), Set{});
  armed = true;
  EXPECT_EQ(without(step()), enterAfter);
  EXPECT_EQ(without(step()), enterBefore);

  // Between steps, with no hook to run: switched, its object switched off, destroyed.
  engine.destroy(hook);
  EXPECT_EQ(without(step()), Set{});
  after->setEnabled(false);
  EXPECT_EQ(step(), exitAfter);
  after->setEnabled(true);
  EXPECT_EQ(step(), enterAfter);
  before->gameObject()->setActive(false);
  EXPECT_EQ(step(), exitBefore);
  EXPECT_EQ(step(), Set{});
  before->gameObject()->setActive(true);
  EXPECT_EQ(step(), enterBefore);
  engine.destroy(after);
  EXPECT_EQ(step(), Set{}) << "a collider destroyed leaves without an exit";
  make("Late", 0.25f, false);
  EXPECT_EQ(step(), (Set{"Zone:trigger:Late", "Late:trigger:Zone"}));
}

// A pair that neither side hears is not kept (a crowd in one spot would keep millions); a listener
// that comes to one of them hears the touch as it begins, although nothing moved.
TEST_F(OverlapCaches, PairsThatNobodyHearsAreNotKeptAndAListenerAddedLaterHearsThem) {
  std::vector<eng::GameObject*> crowd;
  for (const char* name : {"A", "B", "C"}) {
    crowd.push_back(engine.createObject(name));
    crowd.back()->addComponent<eng::SphereCollider>()->isTrigger = true;
  }
  EXPECT_TRUE(frameOverlaps().empty());
  crowd[0]->addComponent<Probe>();
  Strings heard = frameOverlaps();
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"A:trigger:B", "A:trigger:C"}));
  EXPECT_TRUE(frameOverlaps().empty()) << "once";
  crowd[0]->setWorldPosition({5, 0, 0});
  heard = frameOverlaps();
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"A:exit:B", "A:exit:C"}));
  // Its listener gone, the pair is no longer kept: a new one hears the touch begin again.
  crowd[0]->setWorldPosition({});
  EXPECT_EQ(frameOverlaps().size(), 2u);
  engine.destroy(crowd[0]->getComponent<Probe>());
  EXPECT_TRUE(frameOverlaps().empty());
  EXPECT_TRUE(frameOverlaps().empty());
  crowd[0]->addComponent<Probe>();
  heard = frameOverlaps();
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"A:trigger:B", "A:trigger:C"}));
}

TEST_F(OverlapCaches, AColliderDestroyedWhileTouchingLeavesWithoutAnExit) {
  body("Zone", {}, true);
  Probe* rider = body("Rider", {0.5f, 0, 0}, false);
  Probe* other = body("Other", {-0.5f, 0, 0}, false);
  EXPECT_EQ(frameOverlaps().size(), 6u);  // each of the three pairs enters

  engine.destroy(rider->gameObject());
  engine.destroy(other->gameObject()->getComponent<eng::SphereCollider>());
  frame();  // both go at the end of this frame
  EXPECT_TRUE(frameOverlaps().empty()) << "a pair whose collider is gone is dropped without an exit";

  // The dead pairs are forgotten: a newcomer in the same place is a new enter, and leaving is an exit.
  Probe* late = body("Rider", {0.5f, 0, 0}, false);
  EXPECT_EQ(frameOverlaps(), enterZone);
  late->gameObject()->setLocalPosition({5, 0, 0});
  EXPECT_EQ(frameOverlaps(), exitZone);
}

// A collider destroyed and another added in its place: the allocator is free to hand the new one
// the old one's address, and a pair that only compared pointers would take it for the old pair.
TEST_F(OverlapCaches, AColliderReplacedOnTheSameObjectTouchesAsANewOne) {
  body("Zone", {}, true);
  Probe* rider = body("Rider", {0.5f, 0, 0}, false);
  EXPECT_EQ(frameOverlaps(), enterZone);
  engine.destroy(rider->gameObject()->getComponent<eng::SphereCollider>());
  EXPECT_TRUE(frameOverlaps().empty());  // it goes at the end of this frame
  rider->gameObject()->addComponent<eng::SphereCollider>();
  EXPECT_EQ(frameOverlaps(), enterZone);
}

// The sweep turns to the axis along which the colliders spread most; a pair that stays put keeps
// touching however the others make it turn.
TEST_F(OverlapCaches, APairAtRestStaysTouchingWhenTheSweepTurnsToAnotherAxis) {
  body("Zone", {}, true);
  body("Rider", {0.5f, 0, 0}, false);
  Probe* runner = body("Runner", {50, 0, 0}, false);
  EXPECT_EQ(frameOverlaps(), enterZone);
  for (eng::Vec3 at : {eng::Vec3{0, 0, 50}, eng::Vec3{0, 50, 0}, eng::Vec3{50, 0, 0}}) {
    runner->gameObject()->setLocalPosition(at);
    EXPECT_TRUE(frameOverlaps().empty()) << at.x << " " << at.y << " " << at.z;
  }
}

// Each case changes one thing between two queries, with no step between them; the second query
// must see the change. The query is a sphere of 1 m at the origin; Near sits there, Far 5 m away
// under Arm, Hidden at the origin switched off under Shelf, and Back is an empty object.
TEST(OverlapCachesQueries, AChangeBetweenTwoQueriesIsSeenByTheSecond) {
  struct World {
    eng::GameObject *near, *far, *arm, *hidden, *shelf, *back;
  };
  using Change = std::function<void(eng::Engine&, World&)>;
  struct Case {
    const char* what;
    Change change;
    Strings after;
  };
  auto sphereOf = [](eng::GameObject* o) { return o->getComponent<eng::SphereCollider>(); };
  const Case cases[] = {
      {"a collider moved", [](auto&, World& w) { w.far->setLocalPosition({-2, 0, -2.5f}); }, {"Near", "Far"}},
      {"its parent moved", [](auto&, World& w) { w.arm->setLocalPosition({-2, 0, 2.5f}); }, {"Near", "Far"}},
      {"its parent turned", [](auto&, World& w) { w.arm->setLocalRotation({0, 90, 0}); }, {"Near", "Far"}},
      {"it was scaled", [](auto&, World& w) { w.far->setLocalScale({8, 8, 8}); }, {"Near", "Far"}},
      {"it grew", [&](auto&, World& w) { sphereOf(w.far)->radius = 4.5f; }, {"Near", "Far"}},
      {"its centre shifted", [&](auto&, World& w) { sphereOf(w.far)->center = {-4.5f, 0, 0}; }, {"Near", "Far"}},
      {"reparented, keeping its local place", [](auto&, World& w) { w.far->setParent(w.back); }, {"Near", "Far"}},
      {"reparented keeping where it is, now after Far", [](auto&, World& w) {
         w.far->setLocalPosition({-2.5f, 0, -2.5f});
         w.near->setParentKeepingWorld(w.arm);
       }, {"Far", "Near"}},
      {"disabled", [&](auto&, World& w) { sphereOf(w.near)->setEnabled(false); }, {}},
      {"made a trigger", [&](auto&, World& w) { sphereOf(w.near)->isTrigger = true; }, {}},
      {"destroyed (it goes at the end of the frame; queries miss it at once)",
       [](eng::Engine& e, World& w) { e.destroy(w.near); }, {}},
      {"its object switched on", [](auto&, World& w) { w.hidden->setActive(true); }, {"Hidden", "Near"}},
      {"its object on while its parent goes off",
       [](auto&, World& w) { w.shelf->setActive(false); w.hidden->setActive(true); }, {"Near"}},
      {"a collider attached", [](auto&, World& w) { w.near->addComponent<eng::BoxCollider>(); }, {"Near", "Near"}},
      {"a new object placed first in the scene order",
       [](eng::Engine& e, World& w) { e.createObject("First", w.shelf)->addComponent<eng::SphereCollider>(); },
       {"First", "Near"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine e(eng::EngineConfig{probe::fixtureDir(), 7});
    e.createScene("Test");
    World w;
    w.shelf = e.createObject("Shelf");
    w.hidden = e.createObject("Hidden", w.shelf);
    w.hidden->addComponent<eng::SphereCollider>();
    w.hidden->setActive(false);
    w.near = e.createObject("Near");
    w.near->addComponent<eng::SphereCollider>();
    w.arm = e.createObject("Arm");  // a quarter turn of it swings Far from (5, 0, 0) to the origin
    w.arm->setLocalPosition({2.5f, 0, 2.5f});
    w.far = e.createObject("Far", w.arm);
    w.far->setLocalPosition({2.5f, 0, -2.5f});
    w.far->addComponent<eng::SphereCollider>();
    w.back = e.createObject("Back");
    w.back->setLocalPosition({-2.5f, 0, 2.5f});
    e.step(1.0f / 30.0f);

    auto query = [&] {
      Strings out;
      for (eng::Collider* col : eng::overlapShape(e, eng::Shape::ofSphere({}, 1))) out.push_back(col->gameObject()->name);
      return out;
    };
    EXPECT_EQ(query(), Strings{"Near"});
    c.change(e, w);
    EXPECT_EQ(query(), c.after);
  }
}

TEST_F(OverlapCaches, AComponentDestroyedLeavesTheQueriesAtTheEndOfTheFrame) {
  eng::GameObject* o = engine.createObject("Rock");
  auto* c = o->addComponent<eng::SphereCollider>();
  engine.destroy(c);
  EXPECT_EQ(eng::overlapShape(engine, eng::Shape::ofSphere({}, 1)).size(), 1u) << "still there in this frame";
  frame();
  EXPECT_TRUE(eng::overlapShape(engine, eng::Shape::ofSphere({}, 1)).empty());
  EXPECT_FALSE(eng::castSegment(engine, {-2, 0, 0}, {2, 0, 0}));
}

// Every cached world transform against one composed afresh, the way the engine has always
// defined it: the parent's rotation and scale applied to the local position.
struct Pose {
  eng::Mat3 rotation;
  eng::Vec3 position, scale{1, 1, 1};
};
Pose composed(const eng::GameObject& o) {
  eng::Mat3 local = eng::Mat3::fromEuler(o.localRotation());
  if (!o.parent()) return {local, o.localPosition(), o.localScale()};
  Pose up = composed(*o.parent());
  return {up.rotation * local, up.position + up.rotation * o.localPosition().scaled(up.scale),
          up.scale.scaled(o.localScale())};
}

// The colliders a walk of the loaded scenes meets, in its order: what the queries answered before
// they kept a cache.
std::vector<eng::Collider*> walkedColliders(const eng::Engine& engine) {
  std::vector<eng::Collider*> out;
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components())
      if (auto* col = c->collider(); col && col->isActiveAndEnabled()) out.push_back(col);
    for (auto& ch : o.children()) walk(*ch);
  };
  for (eng::Scene* s : engine.scenes())
    for (auto& r : s->roots()) walk(*r);
  return out;
}

// A crowd of spheres and boxes, solid and trigger, some sharing an object, some under moving
// parents and moved between them, on a grid where faces touch exactly, with one huge sphere, one
// lost in a NaN and a wall longer than the collider grid holds in cells; every step's hooks must
// be those of testing every pair, and every query's answer that of a walk of the scenes. In one
// room (a few cells of the grid) and over a wide field (hundreds of cells, most colliders still).
struct Crowd {
  const char* name;
  int spread;  // places along each ground axis, half a metre apart
  int count;
};
class OverlapCrowd : public OverlapCaches, public ::testing::WithParamInterface<Crowd> {};

TEST_P(OverlapCrowd, TheGridFindsExactlyThePairsThatTestingEveryPairFinds) {
  std::mt19937 rng(1234);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int spread = GetParam().spread;
  auto grid = [&] { return static_cast<float>(pick(spread)) * 0.5f; };  // faces and spheres meet exactly

  std::vector<eng::GameObject*> objects, parents;
  std::vector<eng::Collider*> colliders;  // in creation order, which is also the order of their ids
  for (int i = 0; i < 6; ++i) {
    parents.push_back(engine.createObject("P" + std::to_string(i)));
    parents.back()->setLocalPosition({grid(), 0, grid()});
    objects.push_back(parents.back());
  }
  for (int i = 0; i < GetParam().count; ++i) {
    eng::GameObject* parent = pick(3) == 0 ? parents[pick(6)] : nullptr;
    Probe* p = probeOn("O" + std::to_string(i), parent);
    eng::GameObject* o = p->gameObject();
    o->setLocalPosition({grid(), grid() / 4, grid()});
    for (int k = pick(4) == 0 ? 2 : 1; k > 0; --k) {
      eng::Collider* c;
      if (pick(2)) {
        auto* s = o->addComponent<eng::SphereCollider>();
        s->radius = 0.25f * static_cast<float>(1 + pick(4));
        c = s;
      } else {
        auto* b = o->addComponent<eng::BoxCollider>();
        b->size = {0.5f * static_cast<float>(1 + pick(3)), 0.5f, 0.5f * static_cast<float>(1 + pick(3))};
        c = b;
      }
      c->isTrigger = pick(3) == 0;
      colliders.push_back(c);
    }
    objects.push_back(o);
  }
  eng::GameObject* huge = probeOn("Huge")->gameObject();
  objects.push_back(huge);
  auto* endless = huge->addComponent<eng::SphereCollider>();
  endless->radius = INFINITY;
  colliders.push_back(endless);
  eng::GameObject* lost = probeOn("Lost")->gameObject();
  lost->setLocalPosition({NAN, 0, 0});
  colliders.push_back(lost->addComponent<eng::BoxCollider>());
  eng::GameObject* wall = probeOn("Wall")->gameObject();
  objects.push_back(wall);
  wall->setLocalPosition({static_cast<float>(spread) / 4, 0, grid()});
  auto* stone = wall->addComponent<eng::BoxCollider>();
  stone->size = {static_cast<float>(spread) + 300, 1, 0.5f};
  colliders.push_back(stone);

  std::set<std::pair<size_t, size_t>> was;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int k = 0; k < 10; ++k) {
      size_t at = static_cast<size_t>(pick(static_cast<int>(objects.size())));
      eng::GameObject* o = objects[at];
      switch (pick(5)) {
        case 0: o->setLocalPosition({grid(), grid() / 4, grid()}); break;
        case 1: o->setLocalRotation({0, 90.0f * static_cast<float>(pick(4)), 0}); break;
        case 2: o->setLocalScale({1 + static_cast<float>(pick(2)), 1, 1}); break;
        case 3:  // parents stay roots, so that no chain loops
          if (at >= parents.size()) o->setParent(pick(2) ? parents[pick(6)] : nullptr);
          break;
        default: o->setActive(!o->activeSelf());
      }
    }
    eng::Collider* toggled = colliders[pick(static_cast<int>(colliders.size()))];
    toggled->setEnabled(!toggled->enabled());

    for (eng::GameObject* o : objects) {
      Pose fresh = composed(*o);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ASSERT_NEAR(o->worldMatrix().m[i][j], fresh.rotation.m[i][j], 1e-5f) << o->name;
      ASSERT_NEAR(distance(o->worldPosition(), fresh.position), 0, 1e-4f) << o->name;
      ASSERT_EQ(o->worldScale(), fresh.scale) << o->name;
    }

    // Every pair, in creation order; enters by key, then exits by key.
    std::set<std::pair<size_t, size_t>> now;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        eng::Collider* a = colliders[i];
        eng::Collider* b = colliders[j];
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || a->gameObject() == b->gameObject()) continue;
        if (a->worldShape().overlaps(b->worldShape())) now.insert({i, j});
      }
    Strings expected;
    auto hooks = [&](size_t i, size_t j, const char* hook) {
      const std::string& a = colliders[i]->gameObject()->name;
      const std::string& b = colliders[j]->gameObject()->name;
      expected.push_back(a + ":" + hook + ":" + b);
      expected.push_back(b + ":" + hook + ":" + a);
    };
    auto trigger = [&](size_t i, size_t j) { return colliders[i]->isTrigger || colliders[j]->isTrigger; };
    for (auto [i, j] : now)
      if (!was.count({i, j})) hooks(i, j, trigger(i, j) ? "trigger" : "collision");
    for (auto [i, j] : was)
      if (!now.count({i, j}) && trigger(i, j)) hooks(i, j, "exit");
    was = now;
    ASSERT_EQ(frameOverlaps(), expected);

    // Queries after the step, and after moves made since, as a hook would make them mid-frame.
    for (int q = 0; q < 8; ++q) {
      if (q == 4) objects[pick(static_cast<int>(objects.size()))]->setLocalPosition({grid(), 0, grid()});
      eng::Vec3 at{grid(), grid() / 4, grid()};
      eng::Shape shape = pick(2) ? eng::Shape::ofSphere(at, 0.25f * static_cast<float>(1 + pick(6)))
                                 : eng::Shape::ofBox(at, {0.5f, 0.25f * static_cast<float>(1 + pick(4)), 1});
      auto triggers = pick(2) ? eng::Triggers::Include : eng::Triggers::Ignore;
      std::vector<eng::Collider*> overlapping;
      std::optional<eng::SegmentHit> first;
      eng::Vec3 to{grid(), grid() / 4, grid()};
      eng::Vec3 d = to - at;
      float length = d.length();
      eng::Vec3 dir = length > 1e-6f ? d * (1.0f / length) : eng::Vec3{0, 0, 1};
      const eng::GameObject* skipped = objects[pick(static_cast<int>(objects.size()))];
      for (eng::Collider* c : walkedColliders(engine)) {
        if (triggers == eng::Triggers::Ignore && c->isTrigger) continue;
        if (c->worldShape().overlaps(shape)) overlapping.push_back(c);
        if (c->gameObject() == skipped) continue;
        auto t = c->worldShape().entry(at, dir, length);
        if (t && (!first || *t < first->distance)) first = eng::SegmentHit{c, *t, at + dir * *t};
      }
      ASSERT_EQ(eng::overlapShape(engine, shape, triggers), overlapping) << "query " << q;
      auto hit = eng::castSegment(engine, at, to, triggers, [&](const eng::Collider& c) { return c.gameObject() == skipped; });
      ASSERT_EQ(hit.has_value(), first.has_value()) << "segment " << q;
      if (hit) {
        EXPECT_EQ(hit->collider, first->collider) << "segment " << q;
        EXPECT_EQ(hit->distance, first->distance) << "segment " << q;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, OverlapCrowd,
                         ::testing::Values(Crowd{"OneRoom", 12, 120}, Crowd{"AWideField", 240, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
