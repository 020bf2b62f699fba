// The sniper screen: opening, browsing at both ends, skins that survive leaving but not browsing,
// selection, the stat table and the preview camera.
#include "game/menus/character_selection.h"
#include "kits/orbit/orbit_camera.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// These tests drive the sniper screen of the shipped menu scene through its own buttons, then read
// the result from three places: the scene objects, the stored profile and the sounds played. The
// browsed sniper lives in the screen, as current(), while the selected sniper and the skin live in
// PrefsManager, so a test can tell browsing from storing. Models are named from 1 but indexed from
// 0: index 2 is "Sniper3".
class SniperTest : public MenuTest {
 public:
  // The base SetUp comes first because openMenus needs the engine it builds.
  void SetUp() override {
    MenuTest::SetUp();
    openMenus();
  }
  game::CharacterSelection& screen() { return component<game::CharacterSelection>("Canvas/SniperScreen"); }
  // A failed ASSERT here leaves only this helper; the calling test runs on.
  void open() { ASSERT_TRUE(press("Canvas/MainMenu/SnipersButton")); }
  // The sniper models (1-based) shown, and for each its shown skin variants.
  std::vector<std::string> modelsShown() const {
    // One entry is added per shown variant, so a model showing two skins would give two entries.
    // Comparing with a one-element list therefore also proves that the other models and skins are
    // hidden.
    std::vector<std::string> out;
    for (int n = 1; n <= 5; ++n) {
      std::string m = "Canvas/SniperScreen/Preview/Sniper" + std::to_string(n);
      if (!shown(m)) continue;
      for (const char* skin : {"Desert", "Forest", "Night"})
        if (shown(m + "/" + skin)) out.push_back(std::to_string(n) + " " + skin);
    }
    return out;
  }
  std::vector<std::string> stats() const {
    std::vector<std::string> out;
    for (const char* s : {"Damage", "Accuracy", "Range", "Ammo"}) out.push_back(text(std::string("Canvas/SniperScreen/") + s + "Value"));
    return out;
  }
  // Looks through the roots of all loaded scenes and skips cameras already marked destroyed, so
  // that a replaced camera is not counted beside its successor.
  int previewCameras() const {
    int n = 0;
    for (auto* s : engine_->scenes())
      for (auto& r : s->roots()) n += r->name == "SniperPreviewCamera" && !r->destroyed();
    return n;
  }
};

TEST_F(SniperTest, FirstOpeningShowsTheStoredSniperAndOpensEveryOne) {
  open();
  EXPECT_FALSE(shown("Canvas/MainMenu"));
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{"1 Desert"}));
  EXPECT_TRUE(shown("Canvas/SniperScreen/SkinButtons/Skins1"));
  EXPECT_FALSE(shown("Canvas/SniperScreen/SkinButtons/Skins2"));
  EXPECT_EQ(stats(), (std::vector<std::string>{"50 %", "55 %", "60 %", "45 %"}));
  EXPECT_TRUE(shown("Canvas/SniperScreen/SelectButton"));
  // Opening stores 3 for indexes 0 to 4, and the absent key for index 5 shows that the writing
  // stops at the fifth sniper.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PrefsManager::GetUnlockPlayer(i), 3) << i;
  EXPECT_FALSE(engine_->prefs().hasKey("UnlockPlayer5"));
  ASSERT_TRUE(screen().cam);
  EXPECT_EQ(screen().cam->getComponent<kits::OrbitCamera>()->lookTarget.get(), at("Canvas/SniperScreen/Preview/Sniper1"));
  EXPECT_TRUE(shown("Canvas/SniperScreen/Gesture"));
  // 3.1 s is 93 frames at 30 a second; the gesture hint must be gone by then.
  seconds(3.1f);
  EXPECT_FALSE(shown("Canvas/SniperScreen/Gesture"));
}

TEST_F(SniperTest, ArrowsStopAtTheEndsAndStillResetTheSkin) {
  open();
  // Taken after opening, so that only the presses below are counted.
  int clicks = heard("click");
  ASSERT_TRUE(press("Canvas/SniperScreen/PreviousButton"));
  EXPECT_EQ(screen().current(), 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(press("Canvas/SniperScreen/NextButton"));
  ASSERT_TRUE(press("Canvas/SniperScreen/SkinButtons/Skins5/Night"));
  EXPECT_EQ(PrefsManager::GetCurrentlySelectedSkinPref(), 2);
  // Next on the last sniper keeps index 4 but still puts the stored skin back from 2 to 0, so
  // Night turns into Desert.
  ASSERT_TRUE(press("Canvas/SniperScreen/NextButton"));
  EXPECT_EQ(screen().current(), 4);
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{"5 Desert"}));
  EXPECT_EQ(PrefsManager::GetCurrentlySelectedSkinPref(), 0);
  EXPECT_EQ(stats(), (std::vector<std::string>{"70 %", "75 %", "80 %", "67 %"}));
  // One Previous, four Next, one skin and a last Next make 7: the two presses stopped at an end
  // click as well.
  EXPECT_EQ(heard("click"), clicks + 7);
  frames(1);
  EXPECT_EQ(previewCameras(), 1);  // each browse step replaces the camera
}

TEST_F(SniperTest, ASkinSurvivesLeavingButNotBrowsing) {
  open();
  ASSERT_TRUE(press("Canvas/SniperScreen/NextButton"));
  ASSERT_TRUE(press("Canvas/SniperScreen/SkinButtons/Skins2/Night"));
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{"2 Night"}));
  // Next and Previous lead back to the same sniper, so the Desert skin found afterwards comes from
  // the browsing and not from a different model.
  ASSERT_TRUE(press("Canvas/SniperScreen/NextButton"));
  ASSERT_TRUE(press("Canvas/SniperScreen/PreviousButton"));
  EXPECT_EQ(PrefsManager::GetCurrentlySelectedSkinPref(), 0);
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{"2 Desert"}));

  ASSERT_TRUE(press("Canvas/SniperScreen/SkinButtons/Skins2/Night"));
  ASSERT_TRUE(press("Canvas/SniperScreen/BackButton"));
  EXPECT_EQ(PrefsManager::GetCurrentlySelectedSkinPref(), 2);
  EXPECT_TRUE(shown("Canvas/MainMenu"));
  EXPECT_FALSE(shown("Canvas/SniperScreen"));
  // Browsed but not selected: the stored sniper stays, and the screen reopens on it.
  EXPECT_EQ(PrefsManager::GetCurrentlySelectedPlayer(), 0);
  open();
  // The stored skin was still 2 after leaving, yet the reopened screen starts with Desert on the
  // stored sniper.
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{"1 Desert"}));
}

TEST_F(SniperTest, SelectStoresTheShownSniper) {
  open();
  // Two steps from index 0 reach index 2, which is stored as 2 and shown as model 3.
  ASSERT_TRUE(press("Canvas/SniperScreen/NextButton"));
  ASSERT_TRUE(press("Canvas/SniperScreen/NextButton"));
  ASSERT_TRUE(press("Canvas/SniperScreen/SelectButton"));
  EXPECT_EQ(PrefsManager::GetCurrentlySelectedPlayer(), 2);
  ASSERT_TRUE(press("Canvas/SniperScreen/BackButton"));
  open();
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{"3 Desert"}));
}

TEST_F(SniperTest, StatTableAndAnIndexPastIt) {
  open();
  // Rows follow the zero-based sniper index, and columns the order in stats(): damage, accuracy,
  // range, ammo.
  const std::vector<std::string> table[] = {{"50 %", "55 %", "60 %", "45 %"}, {"55 %", "60 %", "65 %", "50 %"},
                                            {"60 %", "65 %", "70 %", "55 %"}, {"65 %", "75 %", "75 %", "65 %"},
                                            {"70 %", "75 %", "80 %", "67 %"}};
  for (int i = 0; i < 5; ++i) {
    screen().SetCharacterStats(i);
    EXPECT_EQ(stats(), table[i]) << i;
  }
  // Index 1 fills the labels with a known row first. Index 5 then hides every model but leaves
  // those labels alone, as does -1 for the stats below.
  screen().SelectCharacterByIndex(1);
  screen().SelectCharacterByIndex(5);
  EXPECT_EQ(stats(), table[1]);
  EXPECT_EQ(modelsShown(), (std::vector<std::string>{}));
  screen().SetCharacterStats(-1);
  EXPECT_EQ(stats(), table[1]);
}

// The other tests enter from the main menu and go back there; this one checks that the Back button
// follows the way in.
TEST_F(SniperTest, BackReturnsToTheLevelSelectionWhenOpenedFromThere) {
  ASSERT_TRUE(press("Canvas/MainMenu/PlayButton"));
  ASSERT_TRUE(press("Canvas/LevelSelection/SnipersButton"));
  EXPECT_TRUE(shown("Canvas/SniperScreen"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
  ASSERT_TRUE(press("Canvas/SniperScreen/BackButton"));
  EXPECT_TRUE(shown("Canvas/LevelSelection"));
}

}  // namespace
}  // namespace menu_test
