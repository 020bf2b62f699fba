// The four video networks over the simulated inventory: loads, how shown videos end, the panel,
// main-thread delivery, and the scenario commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "sdk/ads/ad_inventory.h"
#include "sdk/ads/ads_commands.h"
#include "sdk/ads/video_network_a.h"
#include "sdk/ads/video_network_b.h"
#include "sdk/ads/video_network_c.h"
#include "sdk/ads/video_network_d.h"

namespace {

using namespace sdk;
using Events = std::vector<std::string>;

// Receives network D's event texts the way the game's receiver does: a bindable method by name.
struct Receiver : eng::Behaviour {
  Events got;
  void onNetworkDEventReceived(const std::string& ev) { got.push_back(ev); }
};

// Runs the networks against the simulated inventory of one engine: a test sets the fill and the
// way the next video ends, then loads, shows and lets frames pass. Answers to a load arrive while
// frames run, not inside the call, so a check straight after LoadAd sees nothing yet.
class NetworksTest : public ::testing::Test {
 protected:
  NetworksTest() {
    engine.types().add<Receiver>("Receiver").method("onNetworkDEventReceived", &Receiver::onNetworkDEventReceived);
    engine.createScene("Test");
    owner = engine.createObject("Owner");
  }
  AdInventory& inv() { return AdInventory::of(engine); }
  void frames(int n) { engine.runFrames(n); }
  // Frames of 1/30 s covering this many real seconds.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 30))); }
  bool panelShown() { return inv().panel()->activeInHierarchy(); }
  std::string countdown() { return inv().panel()->child("Countdown")->getComponent<eng::Text>()->text; }

  std::shared_ptr<VideoNetworkA::RewardedVideoAd> networkAAd(Events& log) {
    auto ad = VideoNetworkA::RewardedVideoAd::Create(owner, "a-unit");
    // The callbacks hold log by reference, so it must outlive the ad; the tests declare it first,
    // so that it is destroyed last.
    auto note = [&log](const char* what) { return [&log, what](VideoNetworkA::RewardedVideoAd&) { log.push_back(what); }; };
    ad->OnAdLoaded = note("loaded");
    ad->OnAdFailedToLoad = [&log](VideoNetworkA::RewardedVideoAd&, const std::string& e) { log.push_back("failed: " + e); };
    ad->OnAdLoggedImpression = note("impression");
    ad->OnAdClicked = note("clicked");
    ad->OnRewardValidated = note("validated");
    ad->OnRewardNotValidated = note("not validated");
    ad->OnAdClosed = note("closed");
    ad->OnActivityDestroyed = note("destroyed");
    return ad;
  }

  eng::Engine engine;
  eng::GameObject* owner = nullptr;
};

TEST_F(NetworksTest, NetworkALoadsByFillAndDeliversOnlyInFrames) {
  Events log;
  inv().setFill(Network::A, AdFill::Empty);
  auto ad = networkAAd(log);
  ad->LoadAd();
  frames(3);
  EXPECT_TRUE(log.empty());  // no fill yet: the request waits
  // The waiting request is answered after a later change of fill, with no second LoadAd.
  inv().setFill(Network::A, AdFill::Loaded);
  EXPECT_TRUE(log.empty());  // answers come from the per-frame hook, never from the call
  frames(1);
  EXPECT_EQ(log, Events{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());

  Events log2;
  auto failing = networkAAd(log2);
  inv().setFill(Network::A, AdFill::Fails);
  failing->LoadAd();
  frames(1);
  EXPECT_EQ(log2, Events{std::string("failed: ") + VideoNetworkA::kLoadError});
  EXPECT_FALSE(failing->IsLoaded());
}

// Only a finished video gets a verdict from the server, validated or not, and closing follows it.
// A skipped one closes with no verdict, a destroyed one does not even report closed, and a failed
// one sends nothing at all.
TEST_F(NetworksTest, NetworkAEventsFollowHowTheVideoEnds) {
  struct Case {
    VideoEnd end;
    bool validates;
    Events events;
  } cases[] = {
      {VideoEnd::Finished, true, {"impression", "validated", "closed", "destroyed"}},
      {VideoEnd::Finished, false, {"impression", "not validated", "closed", "destroyed"}},
      {VideoEnd::Skipped, true, {"impression", "closed", "destroyed"}},
      {VideoEnd::Destroyed, true, {"impression", "destroyed"}},
      {VideoEnd::Failed, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    Events log;
    auto ad = networkAAd(log);
    ad->LoadAd();
    frames(1);
    // Drops "loaded", so that the expected lists start with what Show() causes.
    log.clear();
    inv().setNextEnd(c.end);
    inv().setServerValidates(c.validates);
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    frames(1);
    // A failed video never opens the panel, so this is the one case where it is hidden here.
    EXPECT_EQ(panelShown(), c.end != VideoEnd::Failed);
    seconds(AdInventory::kDefaultLength);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(log, c.events);
  }
}

TEST_F(NetworksTest, PanelCountsDownInRealTimeBehindAFrozenGameAndCanBeClosed) {
  Events log;
  auto ad = networkAAd(log);
  ad->LoadAd();
  frames(1);
  inv().setVideoLength(2);
  engine.setTimeScale(1e-7f);  // the outcome screen nearly freezes game time
  ad->Show();
  EXPECT_EQ(countdown(), "2");
  // 45 frames leave 0.5 s, and the countdown rounds up to 1, so it does not read 0 while the video
  // still runs.
  seconds(1.5f);
  EXPECT_EQ(countdown(), "1");
  EXPECT_TRUE(panelShown());
  seconds(0.5f);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(log.back(), "destroyed");

  // The close control ends the next one early: closed, never validated.
  log.clear();
  ad->LoadAd();
  frames(1);
  ad->Show();
  frames(2);
  // No frame runs between the click and the check, so the closing events have to come from within
  // the click.
  ASSERT_TRUE(inv().panel()->child("Close")->getComponent<eng::Button>()->click());
  EXPECT_EQ(log, (Events{"loaded", "impression", "closed", "destroyed"}));
}

TEST_F(NetworksTest, NetworkAObjectsLetGoOrWithTheirOwnerGoneHearNothing) {
  Events log;
  auto ad = networkAAd(log);
  ad->LoadAd();
  ad.reset();  // released before the answer
  frames(1);
  EXPECT_TRUE(log.empty());

  auto kept = networkAAd(log);
  kept->LoadAd();
  // Here the ad itself is still held; losing its owner is enough to silence it and to keep it from
  // becoming loaded.
  engine.destroy(owner);
  frames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(kept->IsLoaded());
}

TEST_F(NetworksTest, NetworkBReadinessAndResults) {
  inv().setPlacementReady("rewardedVideo", false);
  // Without a placement name the question is about the network's fill, so a single blocked
  // placement does not matter.
  EXPECT_TRUE(VideoNetworkB::IsReady());
  EXPECT_FALSE(VideoNetworkB::IsReady("rewardedVideo"));
  inv().setPlacementReady("rewardedVideo", true);
  EXPECT_TRUE(VideoNetworkB::IsReady("rewardedVideo"));
  for (AdFill f : {AdFill::Empty, AdFill::Fails}) {
    inv().setFill(Network::B, f);
    EXPECT_FALSE(VideoNetworkB::IsReady());
  }

  // Network B has no separate result for a destroyed video and reports it as Skipped. With no
  // fill, Show() still answers, with Failed, although Finished was set as the end.
  struct Case {
    AdFill fill;
    VideoEnd end;
    VideoNetworkB::ShowResult result;
  } cases[] = {
      {AdFill::Loaded, VideoEnd::Finished, VideoNetworkB::ShowResult::Finished},
      {AdFill::Loaded, VideoEnd::Skipped, VideoNetworkB::ShowResult::Skipped},
      {AdFill::Loaded, VideoEnd::Destroyed, VideoNetworkB::ShowResult::Skipped},
      {AdFill::Loaded, VideoEnd::Failed, VideoNetworkB::ShowResult::Failed},
      {AdFill::Empty, VideoEnd::Finished, VideoNetworkB::ShowResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    inv().setFill(Network::B, c.fill);
    inv().setNextEnd(c.end);
    std::vector<VideoNetworkB::ShowResult> got;
    VideoNetworkB::Show("rewardedVideo", {[&got](VideoNetworkB::ShowResult r) { got.push_back(r); }});
    EXPECT_TRUE(got.empty());
    seconds(AdInventory::kDefaultLength + 0.1f);
    // One answer per Show(): neither silence nor a second call is accepted.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.result);
  }
}

TEST_F(NetworksTest, NetworkCSharedObjectRequestAndEvents) {
  auto video = VideoNetworkC::RewardBasedVideoAd::Instance();
  EXPECT_EQ(video, VideoNetworkC::RewardBasedVideoAd::Instance());
  {
    // Instance() takes no argument to say which engine is meant, so creating a second one is
    // enough to change its answer.
    eng::Engine other;  // each engine has its own
    other.createScene("Other");
    EXPECT_NE(VideoNetworkC::RewardBasedVideoAd::Instance(), video);
  }
  Events log;
  // Only the address of me matters: it is the key under which the handlers are added, and
  // remove(&me) below uses it to find its handler.
  int me = 0;
  auto note = [&log](const char* what) { return [&log, what](VideoNetworkC::RewardBasedVideoAd&) { log.push_back(what); }; };
  video->OnAdLoaded.add(&me, note("loaded"));
  video->OnAdFailedToLoad.add(&me, [&log](VideoNetworkC::RewardBasedVideoAd&, const std::string& m) { log.push_back("failed: " + m); });
  video->OnAdOpening.add(&me, note("opened"));
  video->OnAdStarted.add(&me, note("started"));
  video->OnAdClosed.add(&me, note("closed"));
  video->OnAdLeavingApplication.add(&me, note("left"));
  video->OnAdRewarded.add(&me, [&log](VideoNetworkC::RewardBasedVideoAd&, const VideoNetworkC::Reward& r) {
    log.push_back("rewarded " + std::to_string(static_cast<int>(r.Amount)) + " " + r.Type);
  });

  video->LoadAd(VideoNetworkC::AdRequest::Builder().AddKeyword("game").Build(), "");
  frames(1);
  EXPECT_EQ(log, Events{std::string("failed: ") + VideoNetworkC::kBadAdUnitError});

  log.clear();
  video->LoadAd(VideoNetworkC::AdRequest::Builder().AddKeyword("game").Build(), "c-unit");
  EXPECT_EQ(video->LastAdUnitId(), "c-unit");
  EXPECT_EQ(video->LastRequest().keywords, Events{"game"});
  frames(1);
  ASSERT_TRUE(video->IsLoaded());
  // The click adds "left" between "started" and the reward; the second round turns it off, and
  // skipping the video also loses the reward.
  inv().setClickThrough(true);
  video->Show();
  EXPECT_FALSE(video->IsLoaded());
  seconds(AdInventory::kDefaultLength + 0.1f);
  EXPECT_EQ(log, (Events{"loaded", "opened", "started", "left", "rewarded 10 coins", "closed"}));

  log.clear();
  inv().setClickThrough(false);
  video->LoadAd({}, "c-unit");
  frames(1);
  inv().setNextEnd(VideoEnd::Skipped);
  video->Show();
  seconds(AdInventory::kDefaultLength + 0.1f);
  EXPECT_EQ(log, (Events{"loaded", "opened", "started", "closed"}));

  video->OnAdLoaded.remove(&me);
  EXPECT_TRUE(video->OnAdLoaded.empty());
}

TEST_F(NetworksTest, NetworkDStartsOnlyWithAKeyAndSendsItsTextsToTheReceiver) {
  auto* rx = engine.createObject("MainMenu")->addComponent<Receiver>();
  // Loading before Start() leaves a line in the log, and Start() without a key leaves the network
  // stopped.
  VideoNetworkD::LoadRewardedInterstitial();
  EXPECT_TRUE(engine.log().contains("network D: not started"));
  VideoNetworkD::Start();
  EXPECT_FALSE(VideoNetworkD::IsStarted());

  const std::string key = "k3y-value_that-must_stay-private";
  VideoNetworkD::SetSdkKey(key);
  VideoNetworkD::Start();
  VideoNetworkD::SetEventReceiver("MainMenu");
  EXPECT_TRUE(VideoNetworkD::IsStarted());
  VideoNetworkD::LoadRewardedInterstitial();
  frames(1);
  EXPECT_TRUE(VideoNetworkD::IsRewardedInterstitialReady());
  VideoNetworkD::ShowRewardedInterstitial();
  seconds(AdInventory::kDefaultLength + 0.1f);
  // The reward text comes while the video is displayed, before HIDDEN, and carries amount and type
  // in fields split by bars.
  EXPECT_EQ(rx->got, (Events{"LOADED", "DISPLAYED", "REWARDAPPROVEDINFO|5|coins", "HIDDEN"}));

  rx->got.clear();
  inv().setFill(Network::D, AdFill::Fails);
  VideoNetworkD::LoadRewardedInterstitial();
  // Show comes before the load has been answered, so with this fill both fail; the texts arrive in
  // the order of the calls.
  VideoNetworkD::ShowRewardedInterstitial();
  frames(1);
  EXPECT_EQ(rx->got, (Events{"LOADFAILED", "DISPLAYFAILED"}));

  // Lookup by name passes over an inactive object, so the message is the one for a missing
  // receiver.
  rx->gameObject()->setActive(false);
  inv().sendNetworkDEvent("LOADED");
  EXPECT_TRUE(engine.log().contains("network D: no receiver named 'MainMenu'"));
  // The key set above must not turn up in any log line, whichever call wrote it.
  for (const auto& line : engine.log().lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(NetworksTest, ScenarioCommands) {
  // Each refused row has one fault: an unknown network or word, a missing or extra word, or a bad
  // number. "2s" shows that the whole word must be a number; "nan" is neither below nor above
  // zero, so a test for less than zero alone would let it in.
  struct Case {
    std::vector<std::string> words;
    bool ok;
  } cases[] = {
      {{"ads", "A", "empty"}, true},
      {{"ads", "B", "fails"}, true},
      {{"ads", "C", "loaded"}, true},
      {{"ads", "next", "destroyed"}, true},
      {{"ads", "length", "2.5"}, true},
      {{"ads", "validated", "no"}, true},
      {{"ads", "click", "yes"}, true},
      {{"ads", "D", "event", "\"REWARDAPPROVEDINFO|x\""}, true},
      {{"ads", "E", "loaded"}, false},
      {{"ads", "A", "full"}, false},
      {{"ads", "next", "later"}, false},
      {{"ads", "length", "-1"}, false},
      {{"ads", "length", "2s"}, false},
      {{"ads", "length", "nan"}, false},
      {{"ads", "validated", "maybe"}, false},
      {{"ads", "A"}, false},
      {{"ads", "A", "loaded", "extra"}, false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(runAdsCommand(engine, c.words, why), c.ok) << c.words[1] << " " << c.words.back();
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
  // Refused rows must leave earlier settings alone: A stays Empty after "full" and "loaded extra",
  // and the length stays 2.5 after three bad values.
  EXPECT_EQ(inv().fill(Network::A), AdFill::Empty);
  EXPECT_EQ(inv().fill(Network::B), AdFill::Fails);
  EXPECT_FLOAT_EQ(inv().videoLength(), 2.5f);
  EXPECT_FALSE(inv().serverValidates());
  EXPECT_TRUE(inv().clickThrough());
}

}  // namespace
