// The rewarded-video mediator: start-up, the purpose flags of networks A and C, network B's
// results reaching the menu screens, network D's event texts, and the settings it keeps secret.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/prefs_store.h"
#include "game/profile/prefs_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/rewarded_video.h"
#include "sdk/ads/ad_inventory.h"
#include "sdk/ads/video_network_d.h"
#include "sdk/register.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using game::AdMode;
using game::AdsManager;
using sdk::AdFill;
using sdk::AdInventory;
using sdk::Network;
using sdk::VideoEnd;

// A menu screen as network B's result handlers find it: through the typed table of waiting screens.
struct FakeScreen : eng::Behaviour {
  // Answers in the order they arrived, so a test can compare the whole sequence and notice a
  // missing or doubled one.
  std::vector<std::string> calls;
  void Yes() { calls.push_back("yes"); }
  void No() { calls.push_back("no"); }
};
// The screens behave alike but need types of their own, because the table of waiting screens finds
// each one by its component type.
struct FakeMainMenu : FakeScreen {};
struct FakeLevelSelect : FakeScreen {};
struct FakeCharacterSelection : FakeScreen {};

// Any key but the placeholder starts network D; the real one lives only in the template.
const char* kKey = "a-test-sdk-key";

// Builds the mediator on simulated ad networks. Tests steer these through inv(), which sets
// whether a request is filled, how a video ends, how long it lasts and what the server answers,
// then run frames to let the answers arrive. Results are read from the purpose flags, the log and
// the calls of the fake screens.
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-ads");
    engine_ = std::make_unique<eng::Engine>();
    auto& reg = engine_->types();
    // Types are registered before anything is instantiated, because the template refers to its
    // components by their registered types.
    sdk::registerSdkTypes(reg);
    game::registerAdsManagerType(reg);
    game::RewardScreens::add<FakeMainMenu>(game::RewardPurpose::mainMenuReward, &FakeMainMenu::Yes, &FakeMainMenu::No);
    game::RewardScreens::add<FakeLevelSelect>(game::RewardPurpose::levelSelectionReward, &FakeLevelSelect::Yes,
                                              &FakeLevelSelect::No);
    game::RewardScreens::add<FakeCharacterSelection>(game::RewardPurpose::characterSelectionReward,
                                                     &FakeCharacterSelection::Yes, &FakeCharacterSelection::No);
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
    engine_->createScene("Menus");
  }
  void TearDown() override {
    // The table of screens is static and does not go away with the engine. Without clearing it,
    // the next SetUp would add the same screens on top of the old ones.
    game::RewardScreens::clear();
    engine_.reset();
    fs::remove_all(dir_);
  }

  // The mediator from its template, as the first scene makes it; hooks run at once.
  AdsManager& fromTemplate() {
    eng::GameObject* o = engine_->instantiate(engine_->assets().loadTemplate("templates/ads_manager.json"));
    EXPECT_NE(o, nullptr);
    return *o->getComponent<AdsManager>();
  }
  // A mediator with settings chosen by the test, made before its creation hook runs.
  AdsManager& made(AdMode mode, const std::string& key = kKey) {
    // The component is filled in while it is not yet attached. Attaching runs its creation hook,
    // which already needs the mode, so adding it first and setting the fields afterwards would be
    // too late.
    auto c = std::make_unique<AdsManager>();
    c->adMode = mode;
    c->SDK_KEY = key;
    c->networkAAndroidRewardVideo = "a-placement";
    c->androidRewardVideo = "c-live-unit";
    c->networkCTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    return *static_cast<AdsManager*>(engine_->createObject("MainMenu")->attach(std::move(c)));
  }
  AdInventory& inv() { return AdInventory::of(*engine_); }
  void frames(int n) { engine_->runFrames(n); }
  // Turns game time into frames at 30 per second, so 2.9 s are 87 frames. Rounding keeps a float
  // product just below a whole number from losing a frame.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 30))); }
  // Lets a shown video play to its end.
  void playOut() { seconds(inv().videoLength() + 0.1f); }
  bool logged(const std::string& text) const { return engine_->log().contains(text); }
  // Gathers the purpose flags, which anyFlag() relies on to prove that no reward was given. A flag
  // added to the mediator has to be added here too, or such tests will overlook it.
  std::vector<bool> flags(const AdsManager& m) const {
    return {m.mainMenuReward, m.levelSelectionReward, m.characterSelectionReward, m.gunSelectionReward,
            m.gameplayNativeReward, m.doubleReward, m.skipLevel};
  }
  bool anyFlag(const AdsManager& m) const {
    for (bool f : flags(m))
      if (f) return true;
    return false;
  }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;
};

TEST_F(AdsManagerTest, OneInstanceSurvivesSceneChangesAndASecondRemovesItself) {
  AdsManager& first = fromTemplate();
  EXPECT_EQ(AdsManager::instance.get(), &first);
  EXPECT_FALSE(first.testMode);  // the template plays live
  // The second mediator still runs its creation hook, which sets testMode from the mode, before it
  // removes itself. It must not take over instance on the way.
  AdsManager& second = made(AdMode::TestMode);
  EXPECT_TRUE(second.testMode);
  // The reference becomes empty when its object is destroyed, so it can be asked after the frames
  // below, when the plain C++ reference no longer may be used.
  eng::Ref<AdsManager> gone(&second);
  frames(3);
  EXPECT_FALSE(gone);
  EXPECT_EQ(AdsManager::instance.get(), &first);
  // Only the live one asked network C for a video, so its events are heard once.
  int loadedLines = 0;
  // Adds 1 for each line that contains the text. Two mediators listening or asking would give more
  // than one line.
  for (auto& l : engine_->log().lines()) loadedLines += l.find("HandleRewardBasedVideoLoaded") != std::string::npos;
  EXPECT_EQ(loadedLines, 1);
  // Kept in the persistent scene, which no scene change unloads.
  EXPECT_EQ(first.gameObject()->scene(), engine_->scenes().back());
  EXPECT_NE(first.gameObject()->scene(), engine_->activeScene());
}

TEST_F(AdsManagerTest, StartUpLoadsBothNetworksWithTheModesAdUnitAndStartsNetworkD) {
  struct Case {
    AdMode mode;
    const char* networkCUnit;
  } cases[] = {{AdMode::TestMode, sdk::VideoNetworkC::kSampleRewardedAdUnitId}, {AdMode::LiveMode, "c-live-unit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TearDown();
    SetUp();
    // The consent value is stored before the mediator exists, since the request is built at
    // start-up. The npa entry among the request's extras is expected to be 1.
    game::PrefsManager::SetGDPRValue(1);
    AdsManager& m = made(c.mode);
    // The creation hook has already run inside made(), but start-up comes with the first frame. A
    // flag raised in between must be cleared by it.
    m.doubleReward = true;  // cleared at start-up
    frames(2);
    EXPECT_FALSE(anyFlag(m));
    EXPECT_TRUE(m.isNetworkARewardedVideoLoaded);
    EXPECT_EQ(m.rewardedVideoAd->PlacementId(), "a-placement");
    // Fatal, because the lines below look into the request, which would be missing if nothing had
    // been asked for.
    ASSERT_TRUE(m.IsNetworkCRewardedVideoLoaded());
    EXPECT_EQ(m.rewardBasedVideo->LastAdUnitId(), c.networkCUnit);
    const auto& r = m.rewardBasedVideo->LastRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, sdk::VideoNetworkC::Gender::Male);
    EXPECT_EQ(r.birthday, (sdk::VideoNetworkC::Date{1985, 1, 1}));
    EXPECT_FALSE(r.childDirected);
    using Extra = std::pair<std::string, std::string>;
    EXPECT_EQ(r.extras, (std::vector<Extra>{{"color_bg", "9B30FF"}, {"npa", "1"}}));
    EXPECT_TRUE(logged("RewardedVideo ad loaded."));
    EXPECT_TRUE(logged("HandleRewardBasedVideoLoaded event received"));
    EXPECT_TRUE(sdk::VideoNetworkD::IsStarted());
    EXPECT_EQ(sdk::VideoNetworkD::RewardedUserName(), "demo_user");
    // Network D delivers its events to an object by name, so the receiver has to be the name of
    // the object that carries the mediator, here the one given in made().
    EXPECT_EQ(inv().networkD().receiver, "MainMenu");
  }
}

TEST_F(AdsManagerTest, PlaceholderKeyLeavesNetworkDAloneAndTheKeyIsNeverLogged) {
  made(AdMode::LiveMode, AdsManager::kSdkKeyPlaceholder);
  frames(2);
  EXPECT_FALSE(sdk::VideoNetworkD::IsStarted());

  TearDown();
  SetUp();
  AdsManager& m = fromTemplate();
  // Pins the length of the template's key, so the search at the end is known to look for the
  // complete text.
  EXPECT_EQ(m.SDK_KEY.size(), 86u);
  frames(2);
  EXPECT_TRUE(sdk::VideoNetworkD::IsStarted());
  // The same method is called twice on purpose: the first call preloads, the frame brings the
  // answer, and the second call shows the video. The log then covers loading, showing and
  // rewarding when it is searched for the key.
  m.PreloadOrShowRewardedInterstitial();
  frames(1);
  m.PreloadOrShowRewardedInterstitial();
  playOut();
  for (auto& line : engine_->log().lines()) EXPECT_EQ(line.find(m.SDK_KEY), std::string::npos) << line;
}

TEST_F(AdsManagerTest, NetworkAClosingRaisesThePurposeFlagWhateverTheServerSays) {
  struct Case {
    int purpose;
    // A pointer to the flag that this purpose has to raise, or null for 0 and 8, which lie outside
    // the valid purposes 1 to 7 and raise none.
    bool AdsManager::*flag;
  } cases[] = {{1, &AdsManager::gameplayNativeReward}, {2, &AdsManager::skipLevel}, {3, &AdsManager::doubleReward},
               {4, &AdsManager::characterSelectionReward}, {5, &AdsManager::mainMenuReward},
               {6, &AdsManager::levelSelectionReward}, {7, &AdsManager::gunSelectionReward}, {0, nullptr}, {8, nullptr}};
  AdsManager& m = made(AdMode::LiveMode);
  // The server refuses the reward, yet the flags are still expected: closing the video is what
  // raises them, not the validation.
  inv().setServerValidates(false);
  frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purpose);
    ASSERT_TRUE(m.IsNetworkARewardedVideoAvailable());
    m.ShowNetworkARewardedVideo(c.purpose);
    EXPECT_FALSE(m.isNetworkARewardedVideoLoaded);
    EXPECT_TRUE(inv().playing());  // purposes 0 and 8 still show the video
    playOut();
    EXPECT_EQ(anyFlag(m), c.flag != nullptr);
    if (c.flag) {
      EXPECT_TRUE(m.*c.flag);
    }
    // The raised flag has to be lowered again, or anyFlag() would still see it in the later cases
    // 0 and 8. Those raise nothing themselves, so they just clear doubleReward, which is already
    // down.
    m.*(c.flag ? c.flag : &AdsManager::doubleReward) = false;
    // Without this wait the next round would find no video, as network A is asked again only 3 s
    // after a show.
    seconds(3);  // the re-request loads
  }
  EXPECT_TRUE(logged("RewardedVideo ad logged impression."));
  EXPECT_TRUE(logged("Rewarded video ad not validated, or no response from server"));
  EXPECT_TRUE(logged("Rewarded video ad did close."));
  EXPECT_FALSE(logged("activity destroyed without being closed"));
}

TEST_F(AdsManagerTest, NetworkAIsEmptyAfterAShowUntilTheReRequestHasLoaded) {
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  // 5 s is longer than the 3 s until the next request, so the new video loads while the first is
  // still playing. That overlap is what this test is about.
  inv().setVideoLength(5);
  m.ShowNetworkARewardedVideo(game::RewardPurpose::mainMenuReward);
  frames(1);
  EXPECT_FALSE(m.IsNetworkARewardedVideoAvailable());
  // Together with the frame above this is 2.93 s after the show, just short of the new request.
  // The 0.2 s added next lead to 3.13 s, just past it.
  seconds(2.9f);
  EXPECT_FALSE(m.IsNetworkARewardedVideoAvailable());
  seconds(0.2f);  // 3 s of game time after the show, plus the network's answer
  EXPECT_TRUE(m.IsNetworkARewardedVideoAvailable());
  // Remembers the newly loaded video. When the older one closes, its cleanup must neither replace
  // this one nor mark it as not loaded.
  auto newer = m.rewardedVideoAd;
  playOut();  // the first video closes after the newer one loaded
  EXPECT_TRUE(m.mainMenuReward);
  EXPECT_EQ(m.rewardedVideoAd, newer);
  EXPECT_TRUE(m.IsNetworkARewardedVideoAvailable());
  // Lowered so that the second show is judged by its own flag; the newer video must be playable
  // and raise the level selection's reward.
  m.mainMenuReward = false;
  m.ShowNetworkARewardedVideo(game::RewardPurpose::levelSelectionReward);
  playOut();
  EXPECT_TRUE(m.levelSelectionReward);
}

TEST_F(AdsManagerTest, ALateRewardIsBookedToTheMostRecentShowsPurpose) {
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  // Keeps the first video running when the second show is called two frames later.
  inv().setVideoLength(5);
  m.ShowNetworkCRewardedVideo(game::RewardPurpose::characterSelectionReward);
  frames(2);
  ASSERT_TRUE(m.IsNetworkCRewardedVideoLoaded());  // re-requested at once
  m.ShowNetworkCRewardedVideo(game::RewardPurpose::levelSelectionReward);  // cannot play over the first
  playOut();
  // There is one remembered purpose per network, and a show overwrites it even when its video
  // cannot start. The first video's reward arrives after purpose 4 was replaced by 6, so it counts
  // for the level selection.
  EXPECT_FALSE(m.characterSelectionReward);
  EXPECT_TRUE(m.levelSelectionReward);
  EXPECT_TRUE(logged("HandleRewardBasedVideoRewarded event received for 10 coins"));
  EXPECT_TRUE(logged("HandleRewardBasedVideoClosed event received"));
  EXPECT_TRUE(logged("Closed Or Something else"));
}

TEST_F(AdsManagerTest, VideosThatGiveNoReward) {
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  // Sets how the next shown video ends, so it has to come before the show.
  inv().setNextEnd(VideoEnd::Destroyed);
  m.ShowNetworkARewardedVideo(game::RewardPurpose::mainMenuReward);
  playOut();
  EXPECT_TRUE(logged("Rewarded video activity destroyed without being closed first."));
  EXPECT_TRUE(logged("Game should resume. User should not get a reward."));

  inv().setNextEnd(VideoEnd::Skipped);
  inv().setFill(Network::C, AdFill::Fails);  // the re-request made at the show fails
  // The video loaded earlier still plays. The failing fill affects the request that this show
  // makes for the next one, which leaves network C empty afterwards.
  m.ShowNetworkCRewardedVideo(game::RewardPurpose::mainMenuReward);
  playOut();
  EXPECT_TRUE(logged("HandleRewardBasedVideoOpened event received"));
  EXPECT_TRUE(logged("HandleRewardBasedVideoStarted event received"));
  EXPECT_TRUE(logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  EXPECT_FALSE(anyFlag(m));

  // Nothing loaded on C: logged, and a new video is asked for at once.
  ASSERT_FALSE(m.IsNetworkCRewardedVideoLoaded());
  // Filling works again before the call, so the request made by the unsuccessful show gets a video
  // one frame later.
  inv().setFill(Network::C, AdFill::Loaded);
  m.ShowNetworkCRewardedVideo(game::RewardPurpose::mainMenuReward);
  EXPECT_TRUE(logged("Reward based video ad is not ready yet"));
  // That request only loads. The player has to ask again, and the purpose passed with the failed
  // call raises no flag.
  EXPECT_FALSE(inv().playing());
  frames(1);
  EXPECT_TRUE(m.IsNetworkCRewardedVideoLoaded());
  EXPECT_FALSE(anyFlag(m));
}

TEST_F(AdsManagerTest, NetworkALoadFailureIsLoggedAndNotRetried) {
  // Set before the mediator is made, so the request at start-up is the one that fails.
  inv().setFill(Network::A, AdFill::Fails);
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  EXPECT_TRUE(logged(std::string("RewardedVideo ad failed to load with error: ") + sdk::VideoNetworkA::kLoadError));
  inv().setFill(Network::A, AdFill::Loaded);
  // Videos are available again, and 10 s is well beyond the 3 s after which a show asks anew.
  // Still being empty proves that a failed load starts no retry.
  seconds(10);
  EXPECT_FALSE(m.IsNetworkARewardedVideoAvailable());
}

TEST_F(AdsManagerTest, NetworkBResultsReachTheMenuScreens) {
  struct Case {
    // Network B has one show method for each screen, so the table holds the method itself. The
    // purpose is needed just for the log text when no screen is waiting.
    void (AdsManager::*show)();
    const char* screen;
    int purpose;
    const char* finishedLine;
    std::function<FakeScreen*(eng::GameObject*)> make;
  } cases[] = {{&AdsManager::ShowNetworkBRewardedVideoForMainMenu, "MainMenu", 5, "Main Menu Handler",
                [](eng::GameObject* o) -> FakeScreen* { return o->addComponent<FakeMainMenu>(); }},
               {&AdsManager::ShowNetworkBRewardedVideoForLevelSelection, "LevelSelect", 6, "Level Selection Handler",
                [](eng::GameObject* o) -> FakeScreen* { return o->addComponent<FakeLevelSelect>(); }},
               {&AdsManager::ShowNetworkBRewardedVideoForCharacterSelectCoins, "CharacterSelection", 4,
                "Character Select Handler",
                [](eng::GameObject* o) -> FakeScreen* { return o->addComponent<FakeCharacterSelection>(); }}};
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    eng::GameObject* o = engine_->createObject(c.screen);
    FakeScreen* screen = c.make(o);
    // Both unrewarded endings come first. setNextEnd applies to a single show, so the third one
    // further down ends normally without being told to.
    for (VideoEnd end : {VideoEnd::Skipped, VideoEnd::Failed}) {
      inv().setNextEnd(end);
      (m.*c.show)();
      playOut();
    }
    // Has to be checked before the third show, which logs this line. Skipped and failed videos
    // must not.
    EXPECT_FALSE(logged(c.finishedLine));
    (m.*c.show)();
    playOut();
    // Skipped and failed each answer no, and the finished video answers yes. The list is compared
    // before the screen's object is destroyed, as the pointer is not usable after that.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"no", "no", "yes"}));
    EXPECT_TRUE(logged(c.finishedLine));
    // Gone from the scene: the result is dropped.
    engine_->destroy(o);
    (m.*c.show)();
    playOut();
    // The purpose number is part of the text, so a line left by an earlier screen cannot satisfy
    // the check for this one.
    EXPECT_TRUE(logged("no screen waits for purpose " + std::to_string(c.purpose)));
  }
  // Network B answers the waiting screens directly, so even its finished videos leave the
  // mediator's flags down.
  EXPECT_FALSE(anyFlag(m));
}

TEST_F(AdsManagerTest, NetworkBDoesNothingWhenItsRewardedPlacementIsNotReady) {
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  // Only the rewarded placement is unavailable while the network as a whole is ready. The show
  // method therefore has to ask about the placement, not just the network.
  inv().setPlacementReady("rewardedVideo", false);
  ASSERT_TRUE(sdk::VideoNetworkB::IsReady());
  size_t before = engine_->log().lines().size();
  m.ShowNetworkBRewardedVideoForMainMenu();
  // Lets a full video length pass, so a video that started late would be found in the list of
  // shows.
  playOut();
  EXPECT_FALSE(inv().playing());
  EXPECT_TRUE(inv().shows().empty());
  // Doing nothing includes staying silent: not a single line may be added to the log.
  EXPECT_EQ(engine_->log().lines().size(), before);
}

TEST_F(AdsManagerTest, NetworkDEventTexts) {
  // An approval reads name, amount and unit, separated by bars. A missing part, an empty or
  // spelled-out amount, or one too large for a double, such as 1e999, gives the warning instead of
  // a reward line. A rejection adds no line of its own.
  struct Case {
    const char* ev;
    const char* line;  // the extra line logged, if any
  } cases[] = {
      {"REWARDAPPROVEDINFO|5|coins", "Rewarded 5 coins"},
      {"REWARDAPPROVEDINFO|2.5|gems", "Rewarded 2.5 gems"},
      {"REWARDAPPROVEDINFO", "without a usable amount"},
      {"REWARDAPPROVEDINFO|five|coins", "without a usable amount"},
      {"REWARDAPPROVEDINFO||coins", "without a usable amount"},
      {"REWARDAPPROVEDINFO|5", "without a usable amount"},
      {"REWARDAPPROVEDINFO|1e999|coins", "without a usable amount"},
      {"REWARDREJECTED", nullptr},
  };
  AdsManager& m = made(AdMode::LiveMode);
  frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ev);
    // Emptied for each case, so the number of lines belongs to this event alone: one that repeats
    // the raw text, and a second where the event has a reward or a warning.
    engine_->log().clear();
    m.onNetworkDEventReceived(c.ev);
    EXPECT_EQ(engine_->log().lines().front().find(c.ev) != std::string::npos, true);
    EXPECT_EQ(engine_->log().lines().size(), c.line ? 2u : 1u);
    if (c.line) {
      EXPECT_TRUE(logged(c.line));
    }
  }
  // Network D's approvals are only logged. None of the texts above, not even a valid amount,
  // raises a purpose flag.
  EXPECT_FALSE(anyFlag(m));

  // Preloading ends with the network's load answer, which reaches the receiver by its name.
  inv().setFill(Network::D, AdFill::Empty);
  m.PreloadOrShowRewardedInterstitial();
  EXPECT_TRUE(logged("Preloading rewarded ad..."));
  EXPECT_TRUE(m.IsPreloadingRewardedVideo);
  // An event that is not a load answer must leave the preloading state as it is.
  m.onNetworkDEventReceived("DISPLAYED");
  EXPECT_TRUE(m.IsPreloadingRewardedVideo);
  // The answer comes with the next frame and follows the fill in force by then, so changing it
  // after the request still gives a loaded video.
  inv().setFill(Network::D, AdFill::Loaded);
  frames(1);
  EXPECT_FALSE(m.IsPreloadingRewardedVideo);
  // The same call that preloaded before now shows the video, because one is loaded.
  m.PreloadOrShowRewardedInterstitial();
  EXPECT_TRUE(logged("Showing rewarded ad..."));
  playOut();
  EXPECT_TRUE(logged("Rewarded 5 coins"));
  EXPECT_FALSE(anyFlag(m));
}

}  // namespace
