// Goals: flags of the flag levels, the final task, waypoint chains, doors, and the task per level.
#include "engine/audio.h"
#include "engine/renderer.h"
#include "game/level/enemy_manager.h"
#include "game/level/goals.h"
#include "game/level/hazards.h"
#include "goal_fixture.h"
#include "kits/horse/horse.h"
#include "kits/tween/tween.h"

namespace level_test {
namespace {

// Walks the player or a horse into goal triggers and checks what each goal does at once and when
// the level completes. A test first plays the level, because goals behave according to the
// profile's level index, then builds its goals; where they need to start before contact, it runs a
// frame first. Goals request completion from the controller, where it waits as a pending call
// until the screen appears. Each touch() uses two frames, the first making contact, and the
// expected times subtract the frames already run.
class FlagTest : public GoalTest {
 protected:
  game::LevelFlag* flag(int n) {
    // Flags stand 10 units apart, so the player touching one does not reach its neighbour.
    auto* f = trigger<game::LevelFlag>("Flag" + std::to_string(n), static_cast<float>(n * 10));
    f->gameObject()->setTag("Flag");
    engine_->createObject("Look0", f->gameObject());
    engine_->createObject("Look1", f->gameObject());
    f->audioSource = f->gameObject()->addComponent<eng::AudioSource>();
    f->audioSource->clip = *engine_->assets().clip("click");
    return f;
  }
  std::vector<bool> looks(eng::GameObject* f) {
    // Relies on Look0 and Look1 being the first two children, in the order flag() created them.
    return {f->children()[0]->activeSelf(), f->children()[1]->activeSelf()};
  }
};

TEST_F(FlagTest, Level17CompletesWithTheLastFlagOrTheLastEnemy) {
  for (bool enemyLeft : {false, true}) {
    SCOPED_TRACE(enemyLeft ? "an enemy still alive" : "no enemy left");
    TearDown();
    SetUp();
    play(17);
    std::vector<eng::GameObject*> flags;
    for (int n = 0; n < 3; ++n) flags.push_back(flag(n)->gameObject());
    auto* enemy = engine_->createObject("enemy");
    // The enemy object exists in both runs, but it holds the level open only when the roster knows
    // of it.
    if (enemyLeft) roster().AddEnemy(enemy);
    frames(1);
    EXPECT_EQ(looks(flags[0]), (std::vector<bool>{true, true}));
    for (auto* f : flags) touch(f);
    EXPECT_EQ(heard("click"), 3);
    for (auto* f : flags) {
      EXPECT_EQ(f->tag(), "Untagged");
      EXPECT_EQ(looks(f), (std::vector<bool>{false, false}));
      EXPECT_EQ(f->getComponent<game::LevelFlag>(), nullptr) << "taken once";
    }
    // The component went with the first touch, so coming back makes no sound.
    touch(flags[0]);
    EXPECT_EQ(heard("click"), 3);
    if (enemyLeft) {
      EXPECT_FALSE(pending("LevelCompleted"));
      // With an enemy left, the last flag requests nothing. The kill makes the request instead,
      // with a delay of 2 s where the last flag uses 1 s.
      roster().EnemyKilled(enemy);
      expectScreenAt("CompletedScreen", 2);
    } else {
      // Two frames passed since the third flag.
      expectScreenAt("CompletedScreen", 1.0f - 4 / 30.0f);
    }
  }
}

TEST_F(FlagTest, Level19CompletesOnlyWithElevenFlagsAndNoEnemy) {
  struct Case { int flags; bool enemy; bool completes; };
  // Each of the last two cases breaks one condition: twelve flags instead of eleven, or an enemy
  // still on the roster.
  for (Case c : {Case{11, false, true}, Case{12, false, false}, Case{11, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.flags << " flags, enemy " << c.enemy);
    TearDown();
    SetUp();
    play(19);
    std::vector<eng::GameObject*> flags;
    for (int n = 0; n < c.flags; ++n) flags.push_back(flag(n)->gameObject());
    if (c.enemy) roster().AddEnemy(engine_->createObject("enemy"));
    frames(1);
    EXPECT_TRUE(engine_->log().contains("Flag Length " + std::to_string(c.flags)));
    EXPECT_EQ(looks(flags[4]), (std::vector<bool>{false, true}));
    // One touch is enough here: with eleven flags, ten are still untaken when completion is
    // requested. What counts is how many flags the level has, not how many were taken.
    touch(flags[4]);
    EXPECT_EQ(looks(flags[4]), (std::vector<bool>{true, false}));
    EXPECT_EQ(flags[4]->tag(), "Flag") << "a taken flag keeps its tag in level 19";
    EXPECT_EQ(flags[4]->getComponent<game::LevelFlag>(), nullptr);
    EXPECT_EQ(pending("LevelCompleted"), c.completes);
  }
}

TEST_F(FlagTest, AFlagElsewhereOnlySoundsOnEveryTouch) {
  play(5);
  auto* f = flag(0)->gameObject();
  frames(1);
  touch(f);
  // In other levels the flag keeps its component, so a second touch sounds again.
  touch(f);
  EXPECT_EQ(heard("click"), 2);
  EXPECT_EQ(f->tag(), "Flag");
  EXPECT_EQ(looks(f), (std::vector<bool>{true, true}));
  EXPECT_NE(f->getComponent<game::LevelFlag>(), nullptr);
  EXPECT_FALSE(pending("LevelCompleted"));
}

TEST_F(GoalTest, TaskOpensItsChestAndCompletesAfterItsSoundAndFiresOnce) {
  play(6);
  auto* task = trigger<game::LevelTask>("Task");
  task->source = task->gameObject()->addComponent<eng::AudioSource>();
  // The clip's length sets the delay before completion, so 2.5 s is also the time expected below.
  task->chestClip = {"chest", 2.5f};
  auto* look = task->gameObject()->addComponent<eng::Renderer>();
  touch(task->gameObject());
  touch(task->gameObject());
  EXPECT_EQ(heard("chest"), 1);
  EXPECT_EQ(look->animationState, "open") << "the chest is seen open while its sound plays";
  // Two touches ran four frames and the first of them started the delay, so three are subtracted.
  // The screen is then due 2.4 s from now.
  expectScreenAt("CompletedScreen", 2.5f - 3 / 30.0f);
}

TEST_F(GoalTest, EachLevelHandsItsOwnTaskToTheRosterAndTheGateOpensInFrontOfIt) {
  PrefsManager::SetCurrentLevelOfStoryOne(9);
  eng::GameObject* own = nullptr;
  // Does not use play(), because the task and the gate must be in place before the level's first
  // frame.
  start([&] {
    auto* l0 = obj("L0");
    own = engine_->createObject("OwnTask", l0);
    // The level passes this task to the roster when it starts; set later, it would miss the
    // handover.
    level(0).lastTask = own->addComponent<game::LevelTask>();
    auto* gate = engine_->createObject("Gate", l0)->addComponent<kits::Tween>();
    gate->id = "OpenDoor";
    gate->to = {0, -4, 0};
    auto* loader = obj("Loader")->getComponent<game::LevelLoader>();
    loader->testingGame = true;
    loader->levelNumber = 1;
  });
  EXPECT_EQ(roster().lastTask.get(), own->getComponent<game::LevelTask>());
  // The test has added no enemy, so reporting a kill with a null enemy is enough to set the gate
  // moving.
  roster().EnemyKilled(nullptr);
  EXPECT_TRUE(obj("Gate")->getComponent<kits::Tween>()->playing());
  EXPECT_TRUE(own->activeInHierarchy()) << "the task behind the gate is there to reach";
}

class WaypointTest : public GoalTest {
 protected:
  void SetUp() override {
    GoalTest::SetUp();
    play(3);
    first_ = waypoint("First", 0);
    last_ = waypoint("Last", 20);
    first_->nextWapoint = last_->gameObject();
    last_->isLast = true;
    // Hidden until the first waypoint is passed, so its becoming active shows that the chain moved
    // on.
    last_->gameObject()->setActive(false);
    horse_ = engine_->createObject("HorseFeet");
    horse_->setLocalPosition({0, 0, -50});
    horse_->addComponent<eng::SphereCollider>();
    // This component is what a waypoint responds to. The player has a collider but no step
    // trigger.
    horse_->addComponent<kits::HorseStepTrigger>();
    frames(1);
  }
  game::Waypoint* waypoint(const std::string& name, float x) {
    auto* w = trigger<game::Waypoint>(name, x);
    w->gameObject()->addComponent<eng::AudioSource>();
    // The clip's length decides how long a passed waypoint stays visible.
    w->clip = {"chime", 1.5f};
    return w;
  }
  game::Waypoint *first_ = nullptr, *last_ = nullptr;
  eng::GameObject* horse_ = nullptr;
};

TEST_F(WaypointTest, AHorsePassesTheChainToTheLastWaypoint) {
  touch(first_->gameObject(), horse_);
  EXPECT_TRUE(last_->gameObject()->activeSelf());
  // The collider goes off at once so the waypoint cannot be passed twice, while the object stays
  // until its clip has ended.
  EXPECT_FALSE(first_->gameObject()->getComponent<eng::BoxCollider>()->enabled());
  EXPECT_EQ(heard("chime"), 1);
  // Stops just short of the clip's end: two frames from the touch plus about 1.38 s come to under
  // 1.5 s. The three frames that follow go past it.
  seconds(1.5f - 2 / 30.0f - 0.05f);
  EXPECT_TRUE(first_->gameObject()->activeSelf());
  frames(3);
  EXPECT_FALSE(first_->gameObject()->activeSelf()) << "hidden after its clip";
  touch(last_->gameObject(), horse_);
  expectScreenAt("CompletedScreen", 2 - 2 / 30.0f);
}

// The warrior on foot or the horse's body brushing a marker must not break the chain: it stays
// shown and armed, and the horse's step still passes it afterwards.
TEST_F(WaypointTest, EnteredWithoutTheStepTriggerItStaysShownAndArmed) {
  touch(first_->gameObject());
  EXPECT_EQ(heard("chime"), 0);
  EXPECT_FALSE(pending("LevelCompleted"));
  // Longer than the 1.5 s clip, so a hide scheduled by mistake would have happened by now.
  seconds(2);
  EXPECT_TRUE(first_->gameObject()->activeSelf());
  EXPECT_TRUE(first_->gameObject()->getComponent<eng::BoxCollider>()->enabled());
  EXPECT_FALSE(last_->gameObject()->activeSelf());
  touch(first_->gameObject(), horse_);
  EXPECT_TRUE(last_->gameObject()->activeSelf()) << "the chain goes on";
  // The last waypoint must ignore the player too: it stays shown and no completion is requested.
  touch(last_->gameObject());
  seconds(2);
  EXPECT_TRUE(last_->gameObject()->activeSelf());
  EXPECT_FALSE(pending("LevelCompleted"));
}

TEST_F(GoalTest, ExitDoorCompletesAtFiveSecondsAndGoesAtThree) {
  struct Case { bool exit; };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.exit ? "exit door" : "door handle");
    TearDown();
    SetUp();
    play(4);
    auto* door = engine_->createObject("Door")->addComponent<eng::Animator>();
    eng::GameObject* spot = nullptr;
    if (c.exit) {
      auto* exit = trigger<game::DoorOpen>("Exit");
      exit->door = door;
      spot = exit->gameObject();
    } else {
      auto* handle = trigger<game::DoorHandle>("Handle");
      handle->door = door;
      spot = handle->gameObject();
    }
    // The reference turns false once the object is destroyed; the plain pointer would be left
    // dangling and could not be tested.
    eng::Ref<eng::GameObject> alive(spot);
    // The player steps in and stays, so only one frame is spent here instead of the two of
    // touch().
    hero_->setWorldPosition(spot->worldPosition());
    frames(1);
    // Comparing the whole list also proves that the door was triggered just once.
    EXPECT_EQ(door->triggers, std::vector<std::string>{"Open"});
    EXPECT_EQ(pending("LevelCompleted"), c.exit);
    seconds(2.9f);
    EXPECT_TRUE(alive);
    seconds(0.2f);
    EXPECT_FALSE(alive) << "its object is gone after 3 s";
    // The object that requested completion is already gone, yet the request survives because it
    // waits on the controller. Of the 5 s, 3.1 s and one frame have passed, leaving about 1.87 s.
    if (c.exit) expectScreenAt("CompletedScreen", 5 - 3.1f - 1 / 30.0f);
  }
}

}  // namespace
}  // namespace level_test
