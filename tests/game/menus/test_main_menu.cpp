// The main menu: its opening panel, the back key, free coins on every menu screen, the name entry,
// the rate dialog and the store pages.
#include "engine/engine.h"
#include "game/menus/main_menu.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using sdk::AdFill;
using sdk::Network;

// The profile is filled before the flag is set, and openMenus(false) keeps the first-run values
// from being applied again after it. The flag is back at 0 once the scene has opened, so a later
// visit starts at the main menu.
TEST_F(MenuTest, NextFlagOpensTheLevelSelectionOnceAndIsConsumed) {
  PrefsManager::ApplyFirstRunValues(100);
  PrefsManager::SetNext(3);
  openMenus(false);
  EXPECT_TRUE(shown("Canvas/LevelSelection"));
  EXPECT_FALSE(shown("Canvas/MainMenu"));
  EXPECT_EQ(PrefsManager::GetNext(), 0);
  ASSERT_TRUE(press("Canvas/LevelSelection/BackButton"));
  EXPECT_TRUE(shown("Canvas/MainMenu"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
}

TEST_F(MenuTest, BackKeyQuitsOnlyWhileTheMainMenuShows) {
  openMenus();
  ASSERT_TRUE(press("Canvas/MainMenu/PlayButton"));
  // Pressed while the level selection is in front; the frame must pass without a quit request.
  engine_->pendingInput().keysDown.insert("escape");
  frames(1);
  EXPECT_FALSE(engine_->app().quitRequested());
  ASSERT_TRUE(press("Canvas/LevelSelection/BackButton"));
  int clicks = heard("click");
  // The key is entered a second time because the first press was spent on the other screen. The
  // quit also plays one click, counted from just before it.
  engine_->pendingInput().keysDown.insert("escape");
  frames(1);
  EXPECT_TRUE(engine_->app().quitRequested());
  EXPECT_EQ(heard("click"), clicks + 1);
}

// Every menu screen asks network A, then B, then C, else shows its message; a reward is paid once.
TEST_F(MenuTest, FreeCoinsTryTheNetworksInOrderOnEveryScreen) {
  // Each row is one way to a free coins button; a null open means that the menu scene starts on
  // that screen.
  struct Screen {
    const char* name;
    const char* open;  // the main-menu button that leads there, or none
    const char* button;
  } screens[] = {{"main menu", nullptr, "Canvas/MainMenu/FreeCoinsButton"},
                 {"level selection", "Canvas/MainMenu/PlayButton", "Canvas/LevelSelection/FreeCoinsButton"},
                 {"sniper screen", "Canvas/MainMenu/SnipersButton", "Canvas/SniperScreen/FreeCoinsButton"}};
  // The fills say which networks have a video, and the last two fields what must follow. A skipped
  // video is still shown, so its row names network B but pays 0.
  struct Case {
    const char* name;
    AdFill a, b, c;
    bool bSkipped;
    char network;  // the network that shows a video, or 0
    int paid;
  } cases[] = {{"A first", AdFill::Loaded, AdFill::Loaded, AdFill::Loaded, false, 'A', 100},
               {"then B", AdFill::Empty, AdFill::Loaded, AdFill::Loaded, false, 'B', 100},
               {"then C", AdFill::Empty, AdFill::Empty, AdFill::Loaded, false, 'C', 100},
               {"none ready", AdFill::Empty, AdFill::Empty, AdFill::Empty, false, 0, 0},
               {"B skipped", AdFill::Empty, AdFill::Loaded, AdFill::Empty, true, 'B', 0}};
  for (const Screen& s : screens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.name) + ", " + c.name);
      // The test framework sets the fixture up once per test, so each of the 15 combinations
      // rebuilds it by hand to start with 100 coins and no videos shown. The calls stay paired:
      // the first TearDown ends the framework's own setup, and its final one ends the last round.
      TearDown();
      SetUp();
      // The fills have to be set before the mediator exists, and the mediator is made before the
      // menus open, as in the game where the first scene brings it.
      ads().setFill(Network::A, c.a);
      ads().setFill(Network::B, c.b);
      ads().setFill(Network::C, c.c);
      spawnAds();
      openMenus();
      if (s.open) {
        ASSERT_TRUE(press(s.open));
      }
      // Applies to the next video only, so it is set just before the press that starts it.
      if (c.bSkipped) ads().setNextEnd(sdk::VideoEnd::Skipped);
      int clicks = heard("click");
      ASSERT_TRUE(press(s.button));
      // Only some click is required here, not an exact number.
      EXPECT_GT(heard("click"), clicks);
      if (c.network) {
        ASSERT_FALSE(ads().shows().empty());
        EXPECT_EQ(ads().shows().back()[0], c.network);
        EXPECT_EQ(dialog(), "");  // nothing until the video has ended
        // The margin of 0.2 s, about six frames, makes sure that the video has ended before the
        // result is read.
        seconds(ads().videoLength() + 0.2f);
      } else {
        EXPECT_TRUE(ads().shows().empty());
      }
      frames(3);
      // Starting from 100, a full view must give exactly 200; a reward paid twice would give 300.
      EXPECT_EQ(PrefsManager::GetCash(), 100 + c.paid);
      // A skipped video ends with the same message as no video at all.
      EXPECT_EQ(dialog(), c.paid ? "You received 100 coins" : "No video found! Try again later.");
      EXPECT_EQ(text("Canvas/TopBar/CashText"), std::to_string(100 + c.paid));
    }
  }
}

// spawnAds is not called, so there is no mediator to ask; the button must still answer with the
// message and pay nothing.
TEST_F(MenuTest, FreeCoinsWithoutAMediatorShowTheMessage) {
  openMenus();
  ASSERT_TRUE(press("Canvas/MainMenu/FreeCoinsButton"));
  EXPECT_EQ(dialog(), "No video found! Try again later.");
  EXPECT_EQ(PrefsManager::GetCash(), 100);
}

TEST_F(MenuTest, NamePanelAsksUntilANameIsSaved) {
  openMenus();
  EXPECT_TRUE(shown("Canvas/NamePanel"));
  EXPECT_EQ(text("Canvas/NamePanel/Box/NameInput/Placeholder"), "Ruvorori");
  EXPECT_EQ(text("Canvas/NamePanel/Box/Prompt"), "");
  EXPECT_FALSE(shown("Canvas/NamePanel/Box/NameInput"));
  // The waits add up in frames: 1 from opening, 9 here and 45 next make 55, about 1.8 s, with the
  // input still hidden. Nine more make 64, about 2.1 s, and it must be there. The prompt is typed
  // out before the player can answer.
  seconds(0.3f);
  EXPECT_EQ(text("Canvas/NamePanel/Box/Prompt").substr(0, 1), "E");  // typing from 0.1 s
  seconds(1.5f);
  EXPECT_FALSE(shown("Canvas/NamePanel/Box/NameInput"));
  EXPECT_FALSE(shown("Canvas/NamePanel/Box/OkButton"));
  seconds(0.3f);
  EXPECT_TRUE(shown("Canvas/NamePanel/Box/NameInput"));
  EXPECT_EQ(text("Canvas/NamePanel/Box/Prompt"), "Enter your name......!");

  // An empty name: the device vibrates, the notice shows, nothing is stored.
  ASSERT_TRUE(press("Canvas/NamePanel/Box/OkButton"));
  EXPECT_EQ(engine_->app().vibrations(), 1);
  EXPECT_TRUE(shown("Canvas/NamePanel/Box/Required"));
  EXPECT_TRUE(shown("Canvas/NamePanel"));
  // The name stays at its first-run value and the flag at 1, so the panel keeps asking; a saved
  // name turns the flag to 3.
  EXPECT_EQ(PrefsManager::GetPlayerName(), "Ruvorori");
  EXPECT_EQ(PrefsManager::GetIsPlayerNameSet(), 1);

  // Any other text is stored as typed, spaces included.
  ASSERT_TRUE(component<eng::InputField>("Canvas/NamePanel/Box/NameInput").type(" Sir Kay "));
  ASSERT_TRUE(press("Canvas/NamePanel/Box/OkButton"));
  EXPECT_EQ(PrefsManager::GetPlayerName(), " Sir Kay ");
  EXPECT_EQ(PrefsManager::GetIsPlayerNameSet(), 3);
  EXPECT_FALSE(shown("Canvas/NamePanel"));
  EXPECT_EQ(text("Canvas/TopBar/NameText"), " Sir Kay ");

  // Loads the scene again on the same profile, without the first-run values, which shows that the
  // answer was stored and not just remembered by the panel.
  openMenus(false);
  EXPECT_FALSE(shown("Canvas/NamePanel"));
}

TEST_F(MenuTest, RateDialogWritesTheFlagAndTheMenusOwnButtonDoesNot) {
  openMenus();
  const std::string details = "https://apps.example.com/store/apps/details?id=";
  const std::string self = details + engine_->app().identifier;
  // Called directly: it opens the store page but leaves the flag at 0, so the 3 found later can
  // come only from the dialog.
  component<game::MainMenu>("Canvas/MainMenu").RateUs();
  EXPECT_EQ(PrefsManager::GetRateGame(), 0);
  EXPECT_EQ(engine_->app().openedUrls().back(), self);

  ASSERT_TRUE(press("Canvas/MainMenu/RateButton"));
  EXPECT_TRUE(shown("Canvas/RateDialog/LikePage"));
  EXPECT_FALSE(shown("Canvas/RateDialog/RatePage"));
  ASSERT_TRUE(press("Canvas/RateDialog/LikePage/YesButton"));
  ASSERT_TRUE(press("Canvas/RateDialog/RatePage/RateButton"));
  EXPECT_EQ(PrefsManager::GetRateGame(), 3);
  // One address from RateUs and one from the dialog, so the Yes button on the first page opens
  // none.
  EXPECT_EQ(engine_->app().openedUrls().size(), 2u);
  EXPECT_EQ(engine_->app().openedUrls().back(), self);
  EXPECT_FALSE(shown("Canvas/RateDialog"));

  // Declining writes it too, and the dialog opens on its first page again.
  PrefsManager::SetRateGame(0);
  // The flag was put back to 0 first, so that the 3 below must come from the No button.
  ASSERT_TRUE(press("Canvas/MainMenu/RateButton"));
  EXPECT_TRUE(shown("Canvas/RateDialog/LikePage"));
  ASSERT_TRUE(press("Canvas/RateDialog/LikePage/NoButton"));
  EXPECT_EQ(PrefsManager::GetRateGame(), 3);
  EXPECT_FALSE(shown("Canvas/RateDialog"));
}

TEST_F(MenuTest, StorePagesEscapeTheirQueryValue) {
  openMenus();
  auto& menu = component<game::MainMenu>("Canvas/MainMenu");
  // The value holds an ampersand, an equals sign and a space. They have to arrive as %26, %3D and
  // %20; left as they are, the ampersand would end the value and start a second id parameter.
  menu.Promotion("com.other&id=evil game");
  ASSERT_TRUE(press("Canvas/MainMenu/MoreGamesButton"));
  ASSERT_TRUE(press("Canvas/MainMenu/SocialButton"));
  EXPECT_EQ(engine_->app().openedUrls(),
            (std::vector<std::string>{"https://apps.example.com/store/apps/details?id=com.other%26id%3Devil%20game",
                                      "https://apps.example.com/store/apps/developer?id=Warrior%20Games",
                                      "https://social.example.com/warriorgame"}));
  // Three actions, three clicks: Promotion plays one even though no button was pressed for it.
  EXPECT_EQ(heard("click"), 3);
}

TEST_F(MenuTest, PrivacyPanelShowsTheAgreement) {
  openMenus();
  ASSERT_TRUE(press("Canvas/MainMenu/PrivacyButton"));
  // Only the first nine characters are compared, so the rest of the agreement can change without
  // touching this test.
  EXPECT_EQ(text("Canvas/PrivacyPanel/PrivacyText").substr(0, 9), "We store ");
  ASSERT_TRUE(press("Canvas/PrivacyPanel/CloseButton"));
  EXPECT_FALSE(shown("Canvas/PrivacyPanel"));
}

}  // namespace
}  // namespace menu_test
