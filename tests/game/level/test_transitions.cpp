// Leaving a level: retry, menu and next, and the loading routine with its percentage display.
#include "game/level/load_the_level.h"
#include "level_fixture.h"

namespace level_test {
namespace {

// A button press stores what the next scene needs and starts the load; the scene changes on a
// later frame, so the tests check the profile and the loading screen first and the active scene
// after running frames. The loading routine is also run alone, with an owner that keeps its load
// handle, to record the text of each step.
TEST_F(LevelTest, RetryReloadsTheSameLevelFromItsObjectiveScreen) {
  PrefsManager::SetCurrentLevelOfStoryOne(1);
  start();
  press("Ok");
  gsm().LevelFailed();
  press("FailRetry");
  EXPECT_TRUE(shown("Loading"));
  frames(1);
  EXPECT_EQ(engine_->activeScene()->name(), "Level");
  EXPECT_TRUE(obj("L1")->activeSelf());
  EXPECT_TRUE(shown("ObjectiveScreen"));
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1);
  EXPECT_EQ(PrefsManager::GetCurrentLevelOfStoryOne(), 1);
}

TEST_F(LevelTest, ExitsToTheMenuSceneAskForTheLevelSelection) {
  struct Case { const char* button; int map; int oneAfter, twoAfter; float timeScaleBefore; };
  // Next raises only the index of the selected story: 3 to 4 on map 1, 2 to 3 on map 2. The other
  // buttons leave both alone. The scales are those the screens leave behind, 1e-7 for an ended
  // level and 0 for a pause.
  for (Case c : {Case{"Next", 1, 4, 2, 1e-7f}, Case{"Next", 2, 3, 3, 1e-7f}, Case{"CompletedMenu", 1, 3, 2, 1e-7f},
                 Case{"FailLevels", 1, 3, 2, 1e-7f}, Case{"PauseMenu", 1, 3, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.button << " map " << c.map);
    TearDown();
    SetUp();
    PrefsManager::SetSMap(c.map);
    PrefsManager::SetCurrentLevelOfStoryOne(3);
    PrefsManager::SetCurrentLevelOfStoryTwo(2);
    start();
    engine_->setTimeScale(c.timeScaleBefore);
    auto* b = obj(c.button);
    // The button's screen is switched on by hand, so no level has to be completed, failed or
    // paused first.
    b->parent()->setActive(true);
    b->getComponent<eng::Button>()->click();
    EXPECT_EQ(PrefsManager::GetCurrentLevelOfStoryOne(), c.oneAfter);
    EXPECT_EQ(PrefsManager::GetCurrentLevelOfStoryTwo(), c.twoAfter);
    EXPECT_EQ(PrefsManager::GetNext(), 3);
    frames(1);
    EXPECT_EQ(engine_->activeScene()->name(), "Menus");
    EXPECT_FLOAT_EQ(engine_->time().timeScale, 1);
  }
}

// An owner of the loading routine, as the level screen and the first scene are.
class Loader : public eng::Behaviour {
 public:
  // The routine fills this in through a reference, so the owner has to live as long as the routine
  // runs.
  std::shared_ptr<eng::AsyncLoad> ao;
};

TEST_F(LevelTest, LoadingRoutineShowsProgressThenFullAtTheReadyStep) {
  struct Case { bool byIndex; std::string suffix; bool firstStep; };
  // Index 2 and the name "Menus" must lead to the same scene.
  for (Case c : {Case{false, "%", true}, Case{true, " %", false}}) {
    SCOPED_TRACE(c.suffix);
    TearDown();
    SetUp();
    start();
    auto* panel = obj("Loading");
    auto* radial = obj("Radial")->getComponent<eng::Image>();
    auto* percent = obj("Percent")->getComponent<eng::Text>();
    // Stale values make sure that the first text recorded was written by the routine itself,
    // before any frame ran.
    percent->text = "stale";
    radial->fillAmount = 0.5f;
    auto* owner = engine_->createObject("Owner")->addComponent<Loader>();
    game::LoadingScreen screen{panel, radial, percent, c.suffix, c.firstStep};
    std::variant<int, std::string> target = c.byIndex ? std::variant<int, std::string>(2) : std::string("Menus");
    owner->startRoutine(game::LoadTheLevel(*owner, owner->ao, target, screen));
    ASSERT_TRUE(owner->ao);
    EXPECT_EQ(panel->activeSelf(), c.firstStep);
    std::vector<std::string> texts{percent->text};
    for (int f = 0; f < 3 && engine_->activeScene()->name() == "Level"; ++f) {
      frames(1);
      // The text belongs to the level scene, so it is read only while that scene is still active.
      if (engine_->activeScene()->name() == "Level") texts.push_back(percent->text);
    }
    // The step that sees exactly 0.9 shows the whole bar at once.
    EXPECT_EQ(texts, (std::vector<std::string>{"0" + c.suffix, "30" + c.suffix, "60" + c.suffix, "100" + c.suffix}));
    EXPECT_FLOAT_EQ(radial->fillAmount, 1);
    frames(1);
    EXPECT_EQ(engine_->activeScene()->name(), "Menus");
  }
}

TEST(ProgressText, TruncatesTowardZeroAndAppendsTheSuffix) {
  // 45.6 is cut to 45, where rounding would give 46.
  EXPECT_EQ(game::progressText(0.456f, "%"), "45%");
  // In float the product rounds to exactly 90. In double, 0.9f * 100 stays just below 90 and would
  // be cut to 89.
  EXPECT_EQ(game::progressText(0.9f, " %"), "90 %");
  EXPECT_EQ(game::progressText(0.0f, "%"), "0%");
}

}  // namespace
}  // namespace level_test
