// The rewarded-video mediator across the four networks.
#include "game/services/ads_manager.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/fields.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/level/game_state_manager.h"
#include "game/profile/prefs_manager.h"
#include "game/services/rewarded_video.h"
#include "sdk/ads/video_network_d.h"

namespace game {

// Requests rewarded videos, shows them and turns the networks' callbacks into results for the
// game. On networks A and C a show call stores the purpose number, and a later callback passes it
// to RaiseRewardFlag, which sets a flag on the object. Network B's result goes straight to the
// level controller or a menu screen, while network D's events are logged. onStart creates the
// network A object and fetches the shared network C object, so before it runs a show call on
// either has nothing to play. Callbacks hold a Ref to the mediator and test it before use.
eng::Ref<AdsManager> AdsManager::instance;

namespace {

using sdk::VideoNetworkB;
using sdk::VideoNetworkC;
using sdk::VideoNetworkD;

// A number in its shortest round-trip form: 5 shows as "5", 2.5 as "2.5".
std::string numberText(double v) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room and its error code is not tested. to_chars writes no terminator, which is why the string
  // is built up to r.ptr.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Empty fields are kept, so n separators give n + 1 fields: "a||b" gives "a", "" and "b", and an
// empty text gives one empty field. After a trailing separator, start equals the length, which
// substr accepts and answers with an empty string.
std::vector<std::string> splitFields(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// A whole field that is a finite number; anything else is refused.
bool parseAmount(const std::string& field, double& out) {
  const char* end = field.data() + field.size();
  auto r = std::from_chars(field.data(), end, out);
  // The three tests refuse different texts: "" and "1e999" fail on the error code, "5x" fails
  // because parsing stops before the end, and "inf" parses but is not finite. After "5x", out
  // already holds 5, so callers must not use it when the result is false.
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Where network B's results go. The level controller is reached through its instance; the menu
// screens through the typed table they register with (RewardScreens). A screen that is not there
// drops the result.
void toLevelController(eng::World world, void (GameStateManager::*operation)()) {
  // The controller is looked up when the result arrives, not when the video starts, so a
  // controller replaced in the meantime does not leave a stale pointer here.
  if (GameStateManager* gsm = GameStateManager::instance.get()) {
    (gsm->*operation)();
    return;
  }
  world.log().warning("AdsManager: no level controller in the scene; the video result is dropped");
}

}  // namespace

// ---------------------------------------------------------------- creation and start-up

void AdsManager::onCreate() {
  // The first mediator claims the instance, and a later one has its own object destroyed. The
  // function still runs to its end in both cases, which is why onStart tests the instance again.
  if (!instance) instance = this;
  else world().destroy(gameObject());
  // Overwrites whatever testMode held before. RequestNetworkCRewardedVideo reads it to choose the
  // ad unit.
  testMode = adMode == AdMode::TestMode;
  world().dontDestroyOnLoad(gameObject());
}

void AdsManager::onStart() {
  // A second mediator is on its way out and must not attach itself to the networks.
  if (instance.get() != this) return;
  // The method is named by a string that registerAdsManagerType also registers, so a rename has to
  // change both, as with the invoke in ShowNetworkARewardedVideo.
  invoke("MyStart", 0);
  // The rest of this class only raises these flags, so a raised flag stays up until code outside
  // the class lowers it.
  mainMenuReward = levelSelectionReward = characterSelectionReward = gunSelectionReward = false;
  gameplayNativeReward = doubleReward = skipLevel = false;
  RequestNetworkARewardedVideo();

  // Unlike network A, network C has one shared object for all its videos. Handlers are therefore
  // added under this mediator's address as the key, and onDestroy uses the same key to take them
  // off.
  rewardBasedVideo = NetworkCVideo::Instance();
  eng::Ref<AdsManager> self(this);
  // Turns a member function into a callback that tests the Ref at the moment of the event, so an
  // event after the mediator is gone does nothing. It fits handlers that take only the sender; the
  // failure and reward events carry a second argument and get their own lambdas.
  auto relay = [self](void (AdsManager::*handler)(NetworkCVideo&)) {
    return [self, handler](NetworkCVideo& sender) {
      if (self) (self.get()->*handler)(sender);
    };
  };
  rewardBasedVideo->OnAdLoaded.add(this, relay(&AdsManager::HandleRewardBasedVideoLoaded));
  rewardBasedVideo->OnAdFailedToLoad.add(this, [self](NetworkCVideo& sender, const std::string& message) {
    if (self) self->HandleRewardBasedVideoFailedToLoad(sender, message);
  });
  rewardBasedVideo->OnAdOpening.add(this, relay(&AdsManager::HandleRewardBasedVideoOpened));
  rewardBasedVideo->OnAdStarted.add(this, relay(&AdsManager::HandleRewardBasedVideoStarted));
  rewardBasedVideo->OnAdClosed.add(this, relay(&AdsManager::HandleRewardBasedVideoClosed));
  rewardBasedVideo->OnAdRewarded.add(this, [self](NetworkCVideo& sender, const VideoNetworkC::Reward& reward) {
    if (self) self->HandleRewardBasedVideoRewarded(sender, reward);
  });
  rewardBasedVideo->OnAdLeavingApplication.add(this, relay(&AdsManager::HandleRewardBasedVideoLeftApplication));
  // Comes after the handlers are attached, so that no event of the first load is missed.
  RequestNetworkCRewardedVideo();
}

void AdsManager::onDestroy() {
  // Still null in a second mediator, because onStart left before fetching the object, so there is
  // nothing to detach. An event added in onStart needs its matching remove below.
  if (!rewardBasedVideo) return;
  rewardBasedVideo->OnAdLoaded.remove(this);
  rewardBasedVideo->OnAdFailedToLoad.remove(this);
  rewardBasedVideo->OnAdOpening.remove(this);
  rewardBasedVideo->OnAdStarted.remove(this);
  rewardBasedVideo->OnAdClosed.remove(this);
  rewardBasedVideo->OnAdRewarded.remove(this);
  rewardBasedVideo->OnAdLeavingApplication.remove(this);
}

// Translates a RewardPurpose code into its flag. The stored purposes start at 0, which matches no
// case, so a callback before any show call raises nothing.
void AdsManager::RaiseRewardFlag(int purpose) {
  switch (purpose) {
    case RewardPurpose::gameplayNativeReward: gameplayNativeReward = true; break;
    case RewardPurpose::skipLevel: skipLevel = true; break;
    case RewardPurpose::doubleReward: doubleReward = true; break;
    case RewardPurpose::characterSelectionReward: characterSelectionReward = true; break;
    case RewardPurpose::mainMenuReward: mainMenuReward = true; break;
    case RewardPurpose::levelSelectionReward: levelSelectionReward = true; break;
    case RewardPurpose::gunSelectionReward: gunSelectionReward = true; break;
    default: break;  // no purpose: nothing to grant
  }
}

// ---------------------------------------------------------------- network A

void AdsManager::RequestNetworkARewardedVideo() {
  // The previous object is not released here: if it is playing, the network keeps it until it closes.
  rewardedVideoAd = NetworkAVideo::Create(gameObject(), networkAAndroidRewardVideo);
  // Each request makes a new object, so its handlers are assigned once and need no removal by key
  // as on network C.
  eng::Ref<AdsManager> self(this);
  auto relay = [self](void (AdsManager::*handler)(NetworkAVideo&)) {
    return [self, handler](NetworkAVideo& sender) {
      if (self) (self.get()->*handler)(sender);
    };
  };
  rewardedVideoAd->OnAdLoaded = relay(&AdsManager::HandleNetworkARewardedVideoLoaded);
  rewardedVideoAd->OnAdFailedToLoad = [self](NetworkAVideo& sender, const std::string& error) {
    if (self) self->HandleNetworkARewardedVideoFailedToLoad(sender, error);
  };
  rewardedVideoAd->OnAdLoggedImpression = relay(&AdsManager::HandleNetworkARewardedVideoImpression);
  rewardedVideoAd->OnAdClicked = relay(&AdsManager::HandleNetworkARewardedVideoClicked);
  rewardedVideoAd->OnRewardValidated = relay(&AdsManager::HandleNetworkARewardValidated);
  rewardedVideoAd->OnRewardNotValidated = relay(&AdsManager::HandleNetworkARewardNotValidated);
  rewardedVideoAd->OnAdClosed = relay(&AdsManager::HandleNetworkARewardedVideoClosed);
  rewardedVideoAd->OnActivityDestroyed = relay(&AdsManager::HandleNetworkARewardedVideoActivityDestroyed);
  // Loading starts last, when every handler is in place.
  rewardedVideoAd->LoadAd();
}

void AdsManager::ShowNetworkARewardedVideo(int purpose) {
  if (isNetworkARewardedVideoLoaded && rewardedVideoAd) {
    // Stored before Show because the close handler reads it to pick the flag.
    networkARewardPurpose = purpose;
    rewardedVideoAd->Show();
    // A loaded video is used up by one showing. The flag goes up again when the next object
    // reports that it has loaded.
    isNetworkARewardedVideoLoaded = false;
  }
  // Runs whether or not a video was shown, so a call with nothing loaded still leads to a new
  // request.
  invoke("RequestNetworkARewardedVideo", 3);
}

void AdsManager::HandleNetworkARewardedVideoLoaded(NetworkAVideo&) {
  Log("RewardedVideo ad loaded.");
  // ShowRewardedVideo tests this flag before it chooses network A.
  isNetworkARewardedVideoLoaded = true;
  didNetworkARewardedVideoClosed = false;
}

void AdsManager::HandleNetworkARewardedVideoFailedToLoad(NetworkAVideo&, const std::string& error) {
  // The loaded flag is not raised here, so ShowRewardedVideo passes over network A and goes on to
  // B or C.
  Log("RewardedVideo ad failed to load with error: " + error);
}

void AdsManager::HandleNetworkARewardedVideoImpression(NetworkAVideo&) { Log("RewardedVideo ad logged impression."); }
void AdsManager::HandleNetworkARewardedVideoClicked(NetworkAVideo&) { Log("RewardedVideo ad clicked."); }
void AdsManager::HandleNetworkARewardValidated(NetworkAVideo&) { Log("Rewarded video ad validated by server"); }
void AdsManager::HandleNetworkARewardNotValidated(NetworkAVideo&) {
  Log("Rewarded video ad not validated, or no response from server");
}

// The request scheduled by ShowNetworkARewardedVideo can replace rewardedVideoAd while the earlier
// video is still playing, so the sender and the member may be different objects.
void AdsManager::HandleNetworkARewardedVideoClosed(NetworkAVideo& sender) {
  Log("Rewarded video ad did close.");
  didNetworkARewardedVideoClosed = true;
  RaiseRewardFlag(networkARewardPurpose);
  // A newer object requested meanwhile stays; only the one that closed is let go.
  if (rewardedVideoAd.get() == &sender) rewardedVideoAd.reset();
}

void AdsManager::HandleNetworkARewardedVideoActivityDestroyed(NetworkAVideo&) {
  // After a normal close the flag is already set, and the destroyed activity needs no message.
  if (didNetworkARewardedVideoClosed) return;
  Log("Rewarded video activity destroyed without being closed first.");
  Log("Game should resume. User should not get a reward.");
}

// ---------------------------------------------------------------- network B

void AdsManager::ShowNetworkB(void (AdsManager::*handler)(ShowResult)) {
  // When the placement is not ready the call ends silently: no video, no handler and no result for
  // the waiting screen.
  if (!VideoNetworkB::IsReady(kNetworkBPlacement)) return;
  eng::Ref<AdsManager> self(this);
  // The purpose travels in the handler pointer, so unlike on networks A and C no purpose number is
  // stored between show and result.
  VideoNetworkB::Show(kNetworkBPlacement, {[self, handler](ShowResult result) {
                        if (self) (self.get()->*handler)(result);
                      }});
}

// These six wrappers each bind one result handler. They share one signature without parameters
// because networkBShow returns them as member pointers of a single type.
void AdsManager::ShowNetworkBRewardedVideoForGameplayCoins() { ShowNetworkB(&AdsManager::AdCallbackhandlerForGameplayCoins); }
void AdsManager::ShowNetworkBRewardedVideoForSkipLevel() { ShowNetworkB(&AdsManager::AdCallbackhandlerForSkipLevel); }
void AdsManager::ShowNetworkBRewardedVideoForDoubleReward() { ShowNetworkB(&AdsManager::AdCallbackhandlerForDoubleReward); }
void AdsManager::ShowNetworkBRewardedVideoForCharacterSelectCoins() {
  ShowNetworkB(&AdsManager::AdCallbackhandlerForCharacterSelectCoins);
}
void AdsManager::ShowNetworkBRewardedVideoForMainMenu() { ShowNetworkB(&AdsManager::AdCallbackhandlerForMainMenu); }
void AdsManager::ShowNetworkBRewardedVideoForLevelSelection() { ShowNetworkB(&AdsManager::AdCallbackhandlerForLevelSelection); }

// Failed and skipped are treated alike; the handler's log line follows a finished video only.
void AdsManager::AdCallbackhandlerForGameplayCoins(ShowResult result) {
  // Returning the void call delivers the failure and leaves in one step, so the lines below run
  // for a finished video only.
  if (result != ShowResult::Finished) return toLevelController(engine(), &GameStateManager::RewardedVideoFailed);
  toLevelController(engine(), &GameStateManager::DoubleTheReward);
  Log("Gameplay Coins Handler");
}

void AdsManager::AdCallbackhandlerForSkipLevel(ShowResult result) {
  if (result != ShowResult::Finished) return toLevelController(engine(), &GameStateManager::RewardedVideoFailed);
  toLevelController(engine(), &GameStateManager::SkipTheLevel);
  Log("Skip Level Handler");
}

void AdsManager::AdCallbackhandlerForDoubleReward(ShowResult result) {
  // Picks the operation first and delivers once. It ends in the same two controller operations as
  // the gameplay-coins handler, but writes no log line.
  toLevelController(engine(), result == ShowResult::Finished ? &GameStateManager::DoubleTheReward
                                                             : &GameStateManager::RewardedVideoFailed);
}

void AdsManager::AdCallbackhandlerForCharacterSelectCoins(ShowResult result) {
  // The last argument tells the registered screen whether to run its finished or its failed
  // operation; deliver logs a warning if no screen takes it.
  if (result != ShowResult::Finished) return RewardScreens::deliver(engine(), RewardPurpose::characterSelectionReward, false);
  RewardScreens::deliver(engine(), RewardPurpose::characterSelectionReward, true);
  Log("Character Select Handler");
}

void AdsManager::AdCallbackhandlerForMainMenu(ShowResult result) {
  if (result != ShowResult::Finished) return RewardScreens::deliver(engine(), RewardPurpose::mainMenuReward, false);
  RewardScreens::deliver(engine(), RewardPurpose::mainMenuReward, true);
  Log("Main Menu Handler");
}

void AdsManager::AdCallbackhandlerForLevelSelection(ShowResult result) {
  if (result != ShowResult::Finished) return RewardScreens::deliver(engine(), RewardPurpose::levelSelectionReward, false);
  RewardScreens::deliver(engine(), RewardPurpose::levelSelectionReward, true);
  Log("Level Selection Handler");
}

// ---------------------------------------------------------------- network C

void AdsManager::RequestNetworkCRewardedVideo() {
  // Null until onStart has fetched the shared object, and for good in a second mediator.
  if (!rewardBasedVideo) return;
  rewardBasedVideo->LoadAd(CreateAdRequest(), testMode ? VideoNetworkC::kSampleRewardedAdUnitId : androidRewardVideo);
}

void AdsManager::ShowNetworkCRewardedVideo(int purpose) {
  // This test also covers a null object, so the Show call below needs no check of its own.
  if (IsNetworkCRewardedVideoLoaded()) {
    networkCRewardPurpose = purpose;
    rewardBasedVideo->Show();
  } else {
    Log("Reward based video ad is not ready yet");
  }
  // Runs on both paths: after a showing it asks for the next video, and when none was ready it
  // serves as the retry.
  RequestNetworkCRewardedVideo();
}

VideoNetworkC::AdRequest AdsManager::CreateAdRequest() const {
  // Built anew for each request, so the "npa" extra carries the GDPR value stored at that moment,
  // turned into text.
  return VideoNetworkC::AdRequest::Builder()
      .AddTestDevice(VideoNetworkC::kTestDeviceSimulator)
      .AddTestDevice(networkCTestDeviceId)
      .AddKeyword("game")
      .SetGender(VideoNetworkC::Gender::Male)
      .SetBirthday({1985, 1, 1})
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .AddExtra("npa", std::to_string(PrefsManager::GetGDPRValue()))
      .Build();
}

// Only logs, because the loaded state is asked of the network object through IsLoaded instead of
// being kept in a flag as for network A.
void AdsManager::HandleRewardBasedVideoLoaded(NetworkCVideo&) { Log("HandleRewardBasedVideoLoaded event received"); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(NetworkCVideo&, const std::string& message) {
  Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened(NetworkCVideo&) { Log("HandleRewardBasedVideoOpened event received"); }
void AdsManager::HandleRewardBasedVideoStarted(NetworkCVideo&) { Log("HandleRewardBasedVideoStarted event received"); }

// Raises no flag: on network C the reward comes from the rewarded event alone, so a video closed
// without it grants nothing.
void AdsManager::HandleRewardBasedVideoClosed(NetworkCVideo&) {
  Log("HandleRewardBasedVideoClosed event received");
  Log("Closed Or Something else");
}

void AdsManager::HandleRewardBasedVideoRewarded(NetworkCVideo&, const VideoNetworkC::Reward& reward) {
  // The network's amount and type appear only in this message; what is granted depends on the
  // purpose stored by the show call.
  Log("HandleRewardBasedVideoRewarded event received for " + numberText(reward.Amount) + " " + reward.Type);
  RaiseRewardFlag(networkCRewardPurpose);
}

void AdsManager::HandleRewardBasedVideoLeftApplication(NetworkCVideo&) {
  Log("HandleRewardBasedVideoLeftApplication event received");
}

// ---------------------------------------------------------------- network D

void AdsManager::MyStart() {
  // With the placeholder still in place, network D is left unstarted. Otherwise the key is set
  // before Start.
  if (SDK_KEY == kSdkKeyPlaceholder) return;
  VideoNetworkD::SetSdkKey(SDK_KEY);
  VideoNetworkD::Start();
  VideoNetworkD::SetEventReceiver(kNetworkDReceiver);
  VideoNetworkD::SetRewardedUserName(kNetworkDUserName);
}

// Showing may take two calls: the first finds nothing ready and starts a load, and a later one
// shows the video once it is ready. A finished load does not start the showing by itself.
void AdsManager::PreloadOrShowRewardedInterstitial() {
  if (VideoNetworkD::IsRewardedInterstitialReady()) {
    Log("Showing rewarded ad...");
    IsPreloadingRewardedVideo = false;
    VideoNetworkD::ShowRewardedInterstitial();
  } else {
    Log("Preloading rewarded ad...");
    // Raised before the load call, so a result event that arrives during that call can still lower
    // it.
    IsPreloadingRewardedVideo = true;
    VideoNetworkD::LoadRewardedInterstitial();
  }
}

void AdsManager::onNetworkDEventReceived(const std::string& ev) {
  Log(ev);
  if (contains(ev, "REWARD")) {
    // Other texts containing "REWARD" have been logged above and need nothing more. Both reward
    // paths return before the preload test at the end.
    if (!contains(ev, "REWARDAPPROVEDINFO")) return;
    // "REWARDAPPROVEDINFO|amount|currency"; the text comes from outside and may be short or garbled.
    std::vector<std::string> fields = splitFields(ev, '|');
    double amount = 0;
    // The count is tested first, so fields[1] exists when it is parsed.
    // "REWARDAPPROVEDINFO|5|coins" gives three fields and the amount 5, while
    // "REWARDAPPROVEDINFO|5" gives two and is refused.
    if (fields.size() < 3 || !parseAmount(fields[1], amount)) {
      log().warning("AdsManager: network D reward text without a usable amount and currency; nothing granted");
      return;
    }
    Log("Rewarded " + numberText(amount) + " " + fields[2]);
    return;
  }
  // Compares the whole text, so only these two exact events end the preloading state, whether the
  // load worked or failed.
  if (IsPreloadingRewardedVideo && (ev == "LOADED" || ev == "LOADFAILED")) IsPreloadingRewardedVideo = false;
}

// Progress messages go out at info level through here, while dropped results and unusable reward
// texts are written directly as warnings.
void AdsManager::Log(const std::string& message) { log().info(message); }

// ---------------------------------------------------------------- registration

void registerAdsManagerType(eng::TypeRegistry& reg) {
  using A = AdsManager;
  // Only the settings are registered as fields. The reward flags, stored purposes and video
  // objects are run-time state and stay out, as does testMode, which onCreate derives from adMode.
  reg.add<A>("AdsManager")
      .field("adMode", &A::adMode)
      .field("androidRewardVideo", &A::androidRewardVideo)
      .field("networkAAndroidRewardVideo", &A::networkAAndroidRewardVideo)
      .field("SDK_KEY", &A::SDK_KEY)
      .field("networkCTestDeviceId", &A::networkCTestDeviceId)
      .method("RequestNetworkARewardedVideo", &A::RequestNetworkARewardedVideo)
      .method("ShowNetworkARewardedVideo", &A::ShowNetworkARewardedVideo)
      .method("ShowNetworkBRewardedVideoForGameplayCoins", &A::ShowNetworkBRewardedVideoForGameplayCoins)
      .method("ShowNetworkBRewardedVideoForSkipLevel", &A::ShowNetworkBRewardedVideoForSkipLevel)
      .method("ShowNetworkBRewardedVideoForDoubleReward", &A::ShowNetworkBRewardedVideoForDoubleReward)
      .method("ShowNetworkBRewardedVideoForCharacterSelectCoins", &A::ShowNetworkBRewardedVideoForCharacterSelectCoins)
      .method("ShowNetworkBRewardedVideoForMainMenu", &A::ShowNetworkBRewardedVideoForMainMenu)
      .method("ShowNetworkBRewardedVideoForLevelSelection", &A::ShowNetworkBRewardedVideoForLevelSelection)
      .method("RequestNetworkCRewardedVideo", &A::RequestNetworkCRewardedVideo)
      .method("ShowNetworkCRewardedVideo", &A::ShowNetworkCRewardedVideo)
      .method("MyStart", &A::MyStart)
      .method("PreloadOrShowRewardedInterstitial", &A::PreloadOrShowRewardedInterstitial)
      .method("onNetworkDEventReceived", &A::onNetworkDEventReceived)
      .method("Log", &A::Log);
}

}  // namespace game
