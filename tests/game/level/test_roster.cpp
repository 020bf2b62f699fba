// The roster: what the last enemy's death means per level, and the deaths that fail a level.
#include "engine/physics.h"
#include "game/level/goals.h"
#include "kits/tween/tween.h"
#include "level_fixture.h"

namespace level_test {
namespace {

// Enemies are registered with the roster and their deaths reported to it directly, without any
// fighting. When the list is empty the roster picks the outcome from the stored Story One index: a
// delayed completion, the final task, an opening gate or nothing. The set-up starts a level and
// presses OK first, and a test may change the index afterwards, since it is read at the time of
// the death. Pending calls are checked before time runs, screens after it.
class RosterTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    start();
    press("Ok");
    task_ = engine_->createObject("Task");
    // Hidden at first, so that an active task later proves the roster's rule showed it.
    task_->setActive(false);
    roster().lastTask = task_->addComponent<game::LevelTask>();
  }
  eng::GameObject* enemy(const std::string& name) {
    auto* e = engine_->createObject(name);
    roster().AddEnemy(e);
    return e;
  }
  void flags(int n) {
    // The objects differ in name but share the tag, which is what makes each of them count as a
    // flag.
    for (int i = 0; i < n; ++i) engine_->createObject("Flag" + std::to_string(i))->setTag("Flag");
  }
  bool completionPending() { return engine_->isInvoking(&gsm(), "LevelCompleted"); }
  eng::GameObject* task_ = nullptr;
};

TEST_F(RosterTest, OnlyTheLastOfThreeEnemiesAsksForACompletionInFourSeconds) {
  PrefsManager::SetCurrentLevelOfStoryOne(1);
  auto* a = enemy("a");
  auto* b = enemy("b");
  auto* c = enemy("c");
  // The deaths come in another order than the registrations; what counts is that the list becomes
  // empty, not which enemy dies last.
  roster().EnemyKilled(b);
  roster().EnemyKilled(a);
  EXPECT_EQ(roster().currentEnemies.size(), 1u);
  EXPECT_FALSE(completionPending());
  roster().EnemyKilled(c);
  EXPECT_TRUE(engine_->log().contains("Level Index: 1"));
  seconds(3.9f);
  EXPECT_FALSE(shown("CompletedScreen"));
  seconds(0.2f);
  EXPECT_TRUE(shown("CompletedScreen"));
}

TEST_F(RosterTest, AnUnknownDeathWithAnEmptyListRunsTheLevelRuleAgain) {
  PrefsManager::SetCurrentLevelOfStoryOne(2);
  // This object is never registered, so the list is empty before both reports. Each report still
  // raises the event and runs the rule.
  auto* stranger = engine_->createObject("stranger");
  int raised = 0;
  game::EnemyManager::onEnemyDead.add(this, [&] { ++raised; });
  roster().EnemyKilled(stranger);
  roster().EnemyKilled(stranger);
  // The handler holds a reference to the local counter, so it is removed before the test ends.
  game::EnemyManager::onEnemyDead.remove(this);
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(completionPending());
}

TEST_F(RosterTest, LevelRulesForTheLastEnemy) {
  struct Case { int level; int flags; bool completes; bool taskShown; bool gateOpens; };
  // Levels 6 and 16 show the task, and 9 and 18 open the gate. Level 17 completes only when no
  // flag is left. Level 19 needs exactly 11 flags: 10 and 12 both leave it open. Level 0 stands
  // for the ordinary rule.
  for (Case c : {Case{6, 0, false, true, false}, Case{16, 0, false, true, false}, Case{9, 0, false, false, true},
                 Case{18, 0, false, false, true}, Case{17, 1, false, false, false}, Case{17, 0, true, false, false},
                 Case{19, 11, true, false, false}, Case{19, 10, false, false, false}, Case{19, 12, false, false, false},
                 Case{0, 0, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " flags " << c.flags);
    TearDown();
    SetUp();
    PrefsManager::SetCurrentLevelOfStoryOne(c.level);
    flags(c.flags);
    auto* gate = engine_->createObject("Gate")->addComponent<kits::Tween>();
    gate->id = "OpenDoor";
    roster().EnemyKilled(enemy("last"));
    EXPECT_EQ(completionPending(), c.completes);
    EXPECT_EQ(task_->activeSelf(), c.taskShown);
    EXPECT_EQ(gate->playing(), c.gateOpens);
    if (c.completes) {
      // Flag levels complete faster than ordinary ones.
      float delay = c.level == 17 || c.level == 19 ? 2.0f : 4.0f;
      seconds(delay - 0.1f);
      EXPECT_FALSE(shown("CompletedScreen"));
      seconds(0.2f);
      EXPECT_TRUE(shown("CompletedScreen"));
    }
  }
}

TEST_F(RosterTest, PlayerAndCompanionDeathsHideTheHudAndFailInThreeSeconds) {
  for (bool companion : {false, true}) {
    SCOPED_TRACE(companion);
    TearDown();
    SetUp();
    auto* friendObj = engine_->createObject("friend");
    roster().AddCompanion(friendObj);
    if (companion) roster().CompanionKilled(friendObj);
    else roster().PlayerKilled();
    EXPECT_FALSE(shown("GameplayScreen"));
    // Unlike a killed enemy, a killed companion stays in its list, so the size is 1 in both
    // rounds.
    EXPECT_EQ(roster().currentCompanion.size(), 1u);
    seconds(2.9f);
    EXPECT_FALSE(shown("FailScreen"));
    seconds(0.2f);
    EXPECT_TRUE(shown("FailScreen"));
  }
}

TEST_F(RosterTest, FinalTaskCompletesAfterItsChestSoundOnce) {
  PrefsManager::SetCurrentLevelOfStoryOne(6);
  auto* box = task_->addComponent<eng::BoxCollider>();
  box->isTrigger = true;
  auto* src = task_->addComponent<eng::AudioSource>();
  auto& task = *roster().lastTask;
  task.source = src;
  task.chestClip = *engine_->assets().clip("chest");
  roster().EnemyKilled(enemy("last"));
  ASSERT_TRUE(task_->activeSelf());

  auto* player = engine_->createObject("hero");
  player->setTag("Player");
  // Task and hero both keep the position they were created with, so the sphere overlaps the
  // trigger box without any movement.
  player->addComponent<eng::SphereCollider>()->radius = 0.5f;
  frames(2);
  EXPECT_EQ(heard("chest"), 1);
  // With its collider off the task cannot be entered again, so neither the sound nor the
  // completion request repeats.
  EXPECT_FALSE(box->enabled());
  seconds(2.9f);
  EXPECT_FALSE(shown("CompletedScreen"));
  seconds(0.2f);
  EXPECT_TRUE(shown("CompletedScreen"));
}

}  // namespace
}  // namespace level_test
