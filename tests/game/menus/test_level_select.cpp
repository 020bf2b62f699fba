// The level selection: locks, pages, the chosen level and its preview, the story switch, the play
// button behind the loading panel, and the page reset after a story change.
#include "game/menus/level_select.h"
#include "game/profile/game_data.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// These tests open the level selection from the main menu and check its locks, pages, preview and
// loading. Three numbers must be kept apart: the stored progress, which counts open levels,
// levelCounter, the zero-based chosen level, and levelPageCounter, the zero-based page. Button and
// page names start at 1. Some tests write the progress or the page directly and then call the
// screen or reopen it, because such a write does not redraw anything by itself.
class LevelSelectTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    // A static outlives the engine and would carry the last story of one test into the next, so it
    // is cleared before the menu scene loads.
    game::LevelReseter::mapCheckerStatic = 0;  // a new run
    openMenus();
  }
  game::LevelSelect& screen() { return component<game::LevelSelect>("Canvas/LevelSelection"); }
  void open() { ASSERT_TRUE(press("Canvas/MainMenu/PlayButton")); }
  // Five levels to a page: level 5 gives 4 / 5 + 1 = page 1, level 7 gives 6 / 5 + 1 = page 2 and
  // level 20 gives page 4.
  std::string button(int level) const {
    return "Canvas/LevelSelection/Page" + std::to_string((level - 1) / 5 + 1) + "/Level" + std::to_string(level);
  }
  // The page numbers (1-based) that are shown.
  std::vector<int> pagesShown() const {
    std::vector<int> out;
    for (int p = 1; p <= 4; ++p)
      if (shown("Canvas/LevelSelection/Page" + std::to_string(p))) out.push_back(p);
    return out;
  }
  // Lists the levels in the range that are open, which takes both a pressable button and a hidden
  // lock. The lock's own flag is read instead of its visibility, so levels on hidden pages can be
  // checked too.
  std::vector<int> open(int from, int to) {
    std::vector<int> out;
    for (int l = from; l <= to; ++l) {
      eng::GameObject* b = at(button(l));
      bool unlocked = b->getComponent<eng::Button>()->interactable && !b->child("Lock")->activeSelf();
      if (unlocked) out.push_back(l);
    }
    return out;
  }
};

TEST_F(LevelSelectTest, OpeningOpensEveryLevelAndNumbersTheButtons) {
  open();
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 20);
  EXPECT_EQ(open(1, 20).size(), 20u);
  for (int l = 1; l <= 20; ++l) EXPECT_EQ(text(button(l) + "/Number"), std::to_string(l));
  EXPECT_EQ(text("Canvas/TopBar/CashText"), "100");
}

TEST_F(LevelSelectTest, LockDisplayFollowsTheStoredProgress) {
  open();
  // A progress of 3 opens levels 1 to 3, so level 4 is the first whose button refuses a click.
  PrefsManager::SetLevelsOfStory_One(3);
  screen().CheckLocks();
  EXPECT_EQ(open(1, 20), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(at(button(4))->getComponent<eng::Button>()->click());
  // One more than the scene has buttons: all 20 open and nothing past them is touched.
  PrefsManager::SetLevelsOfStory_One(21);
  screen().CheckLocks();
  EXPECT_EQ(open(1, 20).size(), 20u);
}

TEST_F(LevelSelectTest, InitializeLevelsPicksThePageOfTheFurthestLevel) {
  open();
  // The chosen level is the stored progress minus one; its page follows from it up to 30.
  const std::pair<int, int> cases[] = {{4, 0}, {5, 1}, {19, 3}, {29, 5}, {30, 2}, {45, 2}};
  for (auto [counter, page] : cases) {
    SCOPED_TRACE(counter);
    // Set anew in each round, so that a counter of 30 or 45 is seen to leave the page at 2, while
    // 29 still gives 29 / 5 = 5.
    screen().levelPageCounter = 2;
    PrefsManager::SetLevelsOfStory_One(counter + 1);
    screen().InitializeLevels();
    EXPECT_EQ(screen().levelCounter, counter);
    EXPECT_EQ(screen().levelPageCounter, page);
    // A page past the scene's four shows the last one, so that one page is always shown.
    EXPECT_EQ(pagesShown(), (std::vector<int>{std::min(page, 3) + 1}));
  }
}

TEST_F(LevelSelectTest, PageArrowsStopAtBothEnds) {
  open();
  // Three steps reach the last page from the first; the two further presses must not move the
  // counter past 3.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(press("Canvas/LevelSelection/NextButton"));
  EXPECT_EQ(screen().levelPageCounter, 3);
  EXPECT_EQ(pagesShown(), (std::vector<int>{4}));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(press("Canvas/LevelSelection/PreviousButton"));
  EXPECT_EQ(screen().levelPageCounter, 0);
  EXPECT_EQ(pagesShown(), (std::vector<int>{1}));
  // One click for opening and ten for the arrows, those stopped at an end included.
  EXPECT_EQ(heard("click"), 11);
}

TEST_F(LevelSelectTest, TheSeventhLevelIsPreviewedStoredAndLoaded) {
  open();
  EXPECT_FALSE(shown("Canvas/LevelSelection/PlayButton"));
  // Level 7 is on the second page, and a button on a hidden page cannot be pressed.
  ASSERT_TRUE(press("Canvas/LevelSelection/NextButton"));
  ASSERT_TRUE(press(button(7)));
  EXPECT_EQ(component<eng::Image>(button(7)).sprite, "level_selected");
  EXPECT_EQ(component<eng::Image>(button(6)).sprite, "level_default");
  EXPECT_EQ(text("Canvas/LevelSelection/Preview/MissionText"), "Mission No. 7 - The Hidden Chest");
  EXPECT_EQ(text("Canvas/LevelSelection/Preview/RewardText"), "Reward 400");
  seconds(3);
  EXPECT_FALSE(text("Canvas/LevelSelection/Preview/ObjectiveText").empty());

  ASSERT_TRUE(press("Canvas/LevelSelection/PlayButton"));
  // The stored level is zero-based, so the button named Level7 gives 6.
  EXPECT_EQ(PrefsManager::GetCurrentLevelOfStoryOne(), 6);
  EXPECT_TRUE(shown("Canvas/LevelSelection/Loading"));
  std::vector<std::string> texts{text("Canvas/LevelSelection/Loading/LoadingText")};
  // The limit of 10 ends the loop if the load never finishes. The scene is asked for again after
  // the frame because that frame may have replaced it, and the loading text is then no longer
  // there to read.
  while (engine_->activeScene()->name() == "Menus" && texts.size() < 10) {
    frames(1);
    if (engine_->activeScene()->name() == "Menus") texts.push_back(text("Canvas/LevelSelection/Loading/LoadingText"));
  }
  // The first text is read before any frame and the others after one frame each, so the level
  // scene takes over on the fourth frame.
  EXPECT_EQ(texts, (std::vector<std::string>{"0%", "30%", "60%", "100%"}));
  EXPECT_EQ(engine_->activeScene()->name(), "StoryOne_Levels");
}

TEST_F(LevelSelectTest, AnotherStoryOnlyMovesTheHighlight) {
  open();
  ASSERT_TRUE(press(button(2)));
  ASSERT_TRUE(press("Canvas/LevelSelection/Story2"));
  EXPECT_EQ(text("Canvas/LevelSelection/MapText"), "Story 2");
  EXPECT_EQ(PrefsManager::GetMap(), 2);
  // In story 2 a press on level 4 moves the highlight only. The chosen level, its preview and the
  // level that Play stores stay at level 2, index 1.
  ASSERT_TRUE(press(button(4)));
  EXPECT_EQ(component<eng::Image>(button(4)).sprite, "level_selected");
  EXPECT_EQ(component<eng::Image>(button(2)).sprite, "level_default");
  EXPECT_EQ(screen().levelCounter, 1);
  EXPECT_EQ(text("Canvas/LevelSelection/Preview/MissionText").substr(0, 13), "Mission No. 2");
  ASSERT_TRUE(press("Canvas/LevelSelection/PlayButton"));
  EXPECT_EQ(PrefsManager::GetCurrentLevelOfStoryOne(), 1);
  frames(6);
  EXPECT_EQ(engine_->activeScene()->name(), "StoryOne_Levels");
}

TEST_F(LevelSelectTest, PageIsResetWhenTheStoryChangedSinceTheLastShowing) {
  screen().levelPageCounter = 2;
  open();  // the first showing of a run always resets
  EXPECT_EQ(pagesShown(), (std::vector<int>{3}));
  ASSERT_TRUE(press("Canvas/LevelSelection/BackButton"));
  // Written past the arrows, so page 3 stays on screen until a reset applies the counter. The
  // shown page therefore tells whether reopening did the reset.
  screen().levelPageCounter = 1;
  open();  // the same story: the page stays as it was
  EXPECT_EQ(pagesShown(), (std::vector<int>{3}));
  ASSERT_TRUE(press("Canvas/LevelSelection/BackButton"));
  // With another story stored, the next opening applies the waiting counter: 1 shows page 2.
  PrefsManager::SetSMap(2);
  open();
  EXPECT_EQ(pagesShown(), (std::vector<int>{2}));
}

}  // namespace
}  // namespace menu_test
