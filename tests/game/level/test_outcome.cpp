// Completion and failure: their timing on game time, what they pay, progress and the rate prompt.
#include <climits>

#include "game/level/level_loader.h"
#include "level_fixture.h"

namespace level_test {
namespace {

// The tests request a completion or failure, run game time up to and past the delay, and compare
// the screens with the stored profile. Calls without a delay act at once, so their results are
// checked without running a frame. Loops over cases call TearDown and SetUp themselves for a fresh
// level and profile; the pairs stay balanced because the framework has already done the first
// SetUp and does the last TearDown.
class OutcomeTest : public LevelTest {
 protected:
  void play(int storyOneIndex) { playFirstAs(storyOneIndex); }
};

TEST_F(OutcomeTest, DoorAtFiveSecondsBeatsADeathDueAtSix) {
  play(0);
  gsm().LevelCompleted(5.0f);
  seconds(3);
  roster().PlayerKilled();  // failure in 3 s: due at second 6
  EXPECT_FALSE(shown("GameplayScreen"));
  // This stops at second 4.9, and the next step reaches 5.1, either side of the completion due at
  // 5.
  seconds(1.9f);
  EXPECT_FALSE(shown("CompletedScreen"));
  seconds(0.2f);
  EXPECT_TRUE(shown("CompletedScreen"));
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1e-7f);
  // At a scale of 1e-7, thirty seconds add about 0.000003 s of game time, while the failure still
  // needs about 0.9 s.
  seconds(30);
  EXPECT_FALSE(shown("FailScreen")) << "the 1e-7 time scale holds the later failure back";
  EXPECT_EQ(PrefsManager::GetCash(), 100);
}

TEST_F(OutcomeTest, RequestStopsTheClockAndSilencesTheMusicAtOnce) {
  play(0);
  gsm().useTimeLimit = true;
  gsm().LevelFailed(3.0f);
  EXPECT_FALSE(gsm().timeCheck);
  EXPECT_EQ(obj("MusicSource")->getComponent<eng::AudioSource>()->volume, 0);
  EXPECT_TRUE(GameStateManager::isGameRunning) << "the game goes on until the delayed call runs";
  seconds(3.1f);
  EXPECT_TRUE(shown("FailScreen"));
  EXPECT_FALSE(GameStateManager::isGameRunning);
}

TEST_F(OutcomeTest, FailureHidesTimeOverAndChangesNoProfileValue) {
  PrefsManager::SetLevelsOfStory_One(3);
  play(2);
  obj("TimesUp")->setActive(true);
  gsm().LevelFailed();
  EXPECT_TRUE(shown("FailScreen"));
  EXPECT_FALSE(shown("TimesUp"));
  EXPECT_EQ(PrefsManager::GetCash(), 0);
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 3);
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1e-7f);
}

TEST_F(OutcomeTest, ProgressAndTheEndOfTheStory) {
  // The open count rises only when the newest level is completed, that is when index + 1 equals
  // open: index 4 with 5 open gives 6, while a replay of index 2 leaves 5. Index 19 ends Story
  // One, so Next gives way to the end-of-story display although the count still rises to 21.
  struct Case { int map, index, open, openAfter; bool next; };
  for (Case c : {Case{1, 4, 5, 6, true}, Case{1, 2, 5, 5, true}, Case{1, 18, 19, 20, true},
                 Case{1, 19, 20, 21, false}, Case{2, 4, 5, 6, true}}) {
    SCOPED_TRACE(testing::Message() << "map " << c.map << " index " << c.index);
    TearDown();
    SetUp();
    PrefsManager::SetSMap(c.map);
    if (c.map == 1) PrefsManager::SetLevelsOfStory_One(c.open);
    else {
      PrefsManager::SetLevelsOfStory_Two(c.open);
      PrefsManager::SetCurrentLevelOfStoryTwo(c.index);
    }
    play(c.index);
    gsm().LevelCompleted();
    EXPECT_EQ(c.map == 1 ? PrefsManager::GetLevelsOfStory_One() : PrefsManager::GetLevelsOfStory_Two(), c.openAfter);
    EXPECT_EQ(shown("Next"), c.next);
    EXPECT_EQ(shown("EndOfStory"), !c.next);
    EXPECT_TRUE(shown("CompletedScreen"));
  }
}

TEST_F(OutcomeTest, CompletionPaysBaseAndEarnedCashOnce) {
  PrefsManager::SetCash(1000);
  play(5);  // base reward 150 in the fixture's table
  gsm().CalculateCashForLevel(25);
  gsm().CalculateCashForLevel(15);
  gsm().LevelCompleted();
  EXPECT_EQ(text("Cash"), "Cash earned : 190");
  // 1000 held before, plus the base of 150 and 25 + 15 earned in play, makes 1190.
  EXPECT_EQ(PrefsManager::GetCash(), 1190);
  EXPECT_EQ(heard("win"), 1);
  EXPECT_FALSE(shown("MiniMap"));
}

TEST_F(OutcomeTest, RatePromptOnEveryOtherCompletionOfTheRun) {
  struct Run { int rateGame; std::vector<bool> prompts; };
  // With a stored value of 0 the second and fourth completions prompt; with 3 none does, whatever
  // the counter says.
  for (Run r : {Run{0, {false, true, false, true}}, Run{3, {false, false, false, false}}}) {
    SCOPED_TRACE(r.rateGame);
    TearDown();
    SetUp();
    PrefsManager::SetRateGame(r.rateGame);
    for (size_t i = 0; i < r.prompts.size(); ++i) {
      play(0);  // a fresh scene each time; the counter is the run's
      gsm().LevelCompleted();
      EXPECT_EQ(shown("RateScreen"), r.prompts[i]) << "completion " << i + 1;
    }
  }
}

// An edited profile at the int limit is held there, never wrapped into a negative index or balance.
TEST_F(OutcomeTest, ValuesAtTheIntLimitAreHeldThroughCompletionAndNext) {
  struct Case { int map, current, open, openAfter; };
  // Both currents reach the limit in a different place: INT_MAX + 1 overflows in the index itself,
  // while INT_MAX - 1 is the newest level, whose completion would raise the open count past
  // INT_MAX.
  for (Case c : {Case{1, INT_MAX, INT_MAX, INT_MAX}, Case{1, INT_MAX - 1, INT_MAX, INT_MAX},
                 Case{2, INT_MAX, INT_MAX, INT_MAX}, Case{2, INT_MAX - 1, INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "map " << c.map << " current " << c.current);
    TearDown();
    SetUp();
    PrefsManager::SetSMap(c.map);
    // Only 5 fit into the balance, so the payment has to be cut off at the limit.
    PrefsManager::SetCash(INT_MAX - 5);
    (c.map == 1 ? PrefsManager::SetLevelsOfStory_One : PrefsManager::SetLevelsOfStory_Two)(c.open);
    if (c.map == 2) PrefsManager::SetCurrentLevelOfStoryTwo(c.current);
    // The argument is the Story One index. For map 2 the index under test is the Story Two one set
    // above, so Story One can stay at 0.
    play(c.map == 1 ? c.current : 0);
    gsm().CalculateCashForLevel(INT_MAX);
    // The earned sum is already full; this 1 and the base reward must both leave it at INT_MAX.
    gsm().CalculateCashForLevel(1);
    gsm().LevelCompleted();
    EXPECT_EQ(text("Cash"), "Cash earned : " + std::to_string(INT_MAX));
    EXPECT_EQ(PrefsManager::GetCash(), INT_MAX);
    EXPECT_EQ(c.map == 1 ? PrefsManager::GetLevelsOfStory_One() : PrefsManager::GetLevelsOfStory_Two(), c.openAfter);
    gsm().NextButton();
    EXPECT_EQ(c.map == 1 ? PrefsManager::GetCurrentLevelOfStoryOne() : PrefsManager::GetCurrentLevelOfStoryTwo(),
              c.current + (c.current < INT_MAX ? 1 : 0));
  }
}

}  // namespace
}  // namespace level_test
