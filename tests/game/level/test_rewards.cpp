// In-level reward videos: doubling the cash and skipping the level, through each network's way of
// answering, and the messages when no video runs.
#include <cmath>

#include "game/level/level_loader.h"
#include "game/menus/info_dialoge.h"
#include "game/services/ads_manager.h"
#include "level_fixture.h"
#include "sdk/ads/ad_inventory.h"

namespace level_test {
namespace {

using game::AdsManager;
using sdk::AdFill;
using sdk::Network;
using sdk::VideoEnd;

class RewardsTest : public LevelTest {
 protected:
  // Plays fixture level 0 with a mediator and a message box, up to the point the player pressed OK.
  void play(bool withMediator = true) {
    PrefsManager::SetCurrentLevelOfStoryOne(0);
    PrefsManager::SetLevelsOfStory_One(1);
    if (withMediator) {
      auto m = std::make_unique<AdsManager>();
      m->networkAAndroidRewardVideo = "a-placement";
      m->androidRewardVideo = "c-unit";
      m->adMode = game::AdMode::LiveMode;
      ads = static_cast<AdsManager*>(engine_->createObject("MainMenu")->attach(std::move(m)));
    }
    start([&] {
      auto* loader = obj("Loader")->getComponent<game::LevelLoader>();
      loader->testingGame = true;
      loader->levelNumber = 1;
      level(0).useTime = false;
      gsm().infoDialoge = makeDialog();
    });
    frames(2);  // the networks answer the mediator's first requests
    press("Ok");
  }
  // A message box built in code: a hidden panel holding its text.
  game::InfoDialoge* makeDialog() {
    eng::GameObject* root = engine_->createObject("Dialog");
    eng::GameObject* panel = engine_->createObject("DialogPanel", root);
    auto* text = engine_->createObject("DialogText", panel)->addComponent<eng::Text>();
    panel->setActive(false);
    auto* d = root->addComponent<game::InfoDialoge>();
    d->infoText = text;
    d->infoDialogeMenu = panel;
    return d;
  }
  // Completes the level with a total of 200 (base 150 plus 50 earned in play).
  void complete() {
    gsm().levelCash = 150;
    gsm().cashForCurrentLevel = 50;
    gsm().LevelCompleted();
  }
  sdk::AdInventory& inv() { return sdk::AdInventory::of(*engine_); }
  // Set before play: a fill decides what the following load requests get.
  void emptyAll() {
    for (Network n : {Network::A, Network::B, Network::C}) inv().setFill(n, AdFill::Empty);
  }
  void playOut() { seconds(inv().videoLength() + 0.1f); }
  std::string message() const { return text("DialogText"); }
  void closeMessage() { gsm().infoDialoge->HideDialoges(); }

  AdsManager* ads = nullptr;
};

TEST_F(RewardsTest, NetworkADoubleRewardDoublesOnceOnTheNextFrame) {
  play();
  complete();
  ASSERT_EQ(PrefsManager::GetCash(), 200);
  ASSERT_TRUE(ads->isNetworkARewardedVideoLoaded);
  press("Double");
  EXPECT_EQ(inv().shows(), std::vector<std::string>{"A a-placement"});
  playOut();
  EXPECT_EQ(PrefsManager::GetCash(), 400);
  EXPECT_FALSE(ads->doubleReward);
  EXPECT_EQ(text("Cash"), "Cash earned : 400");
  EXPECT_FALSE(shown("Double"));
  EXPECT_TRUE(shown("DialogPanel"));
  EXPECT_EQ(message(), "Doubled the reward");
  obj("DoubledRewardPanel")->setActive(true);
  closeMessage();
  EXPECT_FALSE(shown("DoubledRewardPanel"));
  seconds(1);
  EXPECT_EQ(PrefsManager::GetCash(), 400);
  // Behind the frozen completed screen network A's re-request has not loaded: the next try goes to B.
  gsm().DoubleRewardVideo();
  EXPECT_EQ(inv().shows(), (std::vector<std::string>{"A a-placement", "B rewardedVideo"}));
}

TEST_F(RewardsTest, DoubleRewardFallsBackToNetworkBThenC) {
  struct Case {
    AdFill b;
    VideoEnd end;
    const char* shown;
    int cash;
    const char* message;
  } cases[] = {
      {AdFill::Loaded, VideoEnd::Finished, "B rewardedVideo", 400, "Doubled the reward"},
      {AdFill::Loaded, VideoEnd::Skipped, "B rewardedVideo", 200, "No video found! Try again later."},
      {AdFill::Loaded, VideoEnd::Failed, "B rewardedVideo", 200, "No video found! Try again later."},
      {AdFill::Empty, VideoEnd::Finished, "C c-unit", 400, "Doubled the reward"},
      {AdFill::Empty, VideoEnd::Skipped, "C c-unit", 200, ""},  // C pays only on its reward event
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + std::string(" ") + c.message);
    TearDown();
    SetUp();
    inv().setFill(Network::A, AdFill::Empty);
    play();
    complete();
    inv().setFill(Network::B, c.b);
    inv().setNextEnd(c.end);
    gsm().DoubleRewardVideo();
    playOut();
    EXPECT_EQ(inv().shows(), std::vector<std::string>{c.shown});
    EXPECT_EQ(PrefsManager::GetCash(), c.cash);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(shown("Double"), c.cash == 200);
  }
}

TEST_F(RewardsTest, NoVideoForTheDoubleRewardIsRefusedAndTheButtonStays) {
  emptyAll();
  play();
  complete();
  obj("DoubledRewardPanel")->setActive(true);
  press("Double");
  EXPECT_EQ(message(), "Video Failed to load");
  closeMessage();
  EXPECT_FALSE(shown("DoubledRewardPanel"));
  EXPECT_TRUE(shown("Double"));
  EXPECT_EQ(PrefsManager::GetCash(), 200);
}

TEST_F(RewardsTest, SkipFromThePauseScreenCompletesTheLevelAndNeverTriesNetworkA) {
  play();
  ASSERT_TRUE(ads->isNetworkARewardedVideoLoaded);
  gsm().PauseGame();
  obj("SkipLevelPanel")->setActive(true);
  gsm().SkipLevelWatchVideo();
  EXPECT_FALSE(shown("CompletedScreen")) << "the skip waits for the video's reward";
  playOut();
  EXPECT_EQ(inv().shows(), std::vector<std::string>{"B rewardedVideo"});
  EXPECT_TRUE(ads->isNetworkARewardedVideoLoaded);
  EXPECT_TRUE(shown("CompletedScreen"));
  EXPECT_EQ(message(), "Level Completed !");
  EXPECT_GT(PrefsManager::GetCash(), 0);
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 2);
  for (const char* screen : {"ObjectiveScreen", "FailScreen"}) obj(screen)->setActive(true);
  closeMessage();
  for (const char* screen : {"ObjectiveScreen", "SkipLevelPanel", "FailScreen", "PauseScreen"})
    EXPECT_FALSE(shown(screen)) << screen;
  EXPECT_TRUE(shown("CompletedScreen"));
}

TEST_F(RewardsTest, SkipThroughNetworkCFromTheFailedScreen) {
  play();
  gsm().LevelFailed();
  inv().setFill(Network::B, AdFill::Empty);
  gsm().SkipLevelWatchVideo();
  playOut();
  EXPECT_EQ(inv().shows(), std::vector<std::string>{"C c-unit"});
  EXPECT_TRUE(shown("CompletedScreen"));
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 2);
  closeMessage();
  EXPECT_FALSE(shown("FailScreen"));
}

TEST_F(RewardsTest, NoVideoForTheSkipNeitherSkipsNorCompletes) {
  emptyAll();
  play();
  obj("SkipLevelPanel")->setActive(true);
  gsm().SkipLevelWatchVideo();
  seconds(5);
  EXPECT_EQ(message(), "Rewarded video can not loaded");
  EXPECT_TRUE(inv().shows().empty());
  EXPECT_FALSE(shown("CompletedScreen"));
  EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 1);
  closeMessage();
  EXPECT_FALSE(shown("SkipLevelPanel"));
}

TEST_F(RewardsTest, BothFlagsInOneFrameDoubleFirstThenSkip) {
  play();
  complete();
  ads->doubleReward = true;
  ads->skipLevel = true;
  frames(1);
  EXPECT_FALSE(ads->doubleReward || ads->skipLevel);
  // The double paid 200 more, then the skip's completion paid the total again and wrote its text.
  EXPECT_EQ(PrefsManager::GetCash(), 600);
  EXPECT_EQ(text("Cash"), "Cash earned : 200");
  EXPECT_EQ(message(), "Level Completed !");
}

// Network B's results reach the controller directly; a video that did not finish grants nothing,
// whichever purpose it served, and only a finished one logs its handler's line.
TEST_F(RewardsTest, NetworkBResultsThatDidNotFinishAreRefusedForEveryLevelPurpose) {
  using Result = sdk::VideoNetworkB::ShowResult;
  for (const char* handler : {"Skip Level Handler", "Gameplay Coins Handler"}) {
    for (Result r : {Result::Failed, Result::Skipped}) {
      SCOPED_TRACE(testing::Message() << handler << " result " << static_cast<int>(r));
      TearDown();
      SetUp();
      play();
      if (std::string(handler) == "Skip Level Handler") ads->AdCallbackhandlerForSkipLevel(r);
      else ads->AdCallbackhandlerForGameplayCoins(r);
      EXPECT_EQ(message(), "No video found! Try again later.");
      EXPECT_FALSE(engine_->log().contains(handler));
      EXPECT_FALSE(shown("CompletedScreen"));
      EXPECT_EQ(PrefsManager::GetCash(), 0);
      EXPECT_EQ(PrefsManager::GetLevelsOfStory_One(), 1);
    }
  }
}

TEST_F(RewardsTest, ResultsWithoutTheirScreenOrWithoutAMediator) {
  play();
  complete();
  ads->AdCallbackhandlerForGameplayCoins(sdk::VideoNetworkB::ShowResult::Finished);
  EXPECT_EQ(PrefsManager::GetCash(), 400);
  EXPECT_TRUE(engine_->log().contains("Gameplay Coins Handler"));
  engine_->destroy(obj("Controller"));
  frames(1);
  ads->AdCallbackhandlerForSkipLevel(sdk::VideoNetworkB::ShowResult::Finished);
  EXPECT_TRUE(engine_->log().contains("no level controller in the scene"));
  EXPECT_EQ(PrefsManager::GetCash(), 400);

  // A level without a mediator: nothing is polled and the player is told there is no video.
  TearDown();
  SetUp();
  play(false);
  ASSERT_FALSE(AdsManager::instance);
  gsm().DoubleRewardVideo();
  EXPECT_EQ(message(), "Video Failed to load");
}

}  // namespace
}  // namespace level_test
