// Main menu, name entry, rate dialog and privacy panel.
#include "game/menus/main_menu.h"

#include <cctype>

#include "engine/fields.h"
#include "engine/world.h"
#include "game/menus/click.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/settings.h"
#include "game/menus/top_bar.h"
#include "game/profile/prefs_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/rewarded_video.h"
#include "kits/typing/type_text.h"

namespace game {

namespace {

// Percent-encodes everything but the unreserved characters, so that an identifier cannot add
// query keys or change the page.
std::string escapeQueryValue(const std::string& v) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 127 in a signed char would be negative, which
  // std::isalnum does not accept and which would give a negative index into hex.
  for (unsigned char c : v) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: a space, 0x20,
      // becomes %20 and an ampersand, 0x26, becomes %26. A UTF-8 character of several bytes is
      // written as several such groups.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

constexpr const char* kNoVideo = "No video found! Try again later.";
constexpr const char* kReceived = "You received 100 coins";

}  // namespace

std::string storePageUrl(const std::string& scheme, const std::string& host, const std::string& path,
                         const std::string& id) {
  // Only the id is escaped. The scheme, host and path are joined as they stand, so the path must
  // bring its own leading slash.
  return scheme + "://" + host + path + "?id=" + escapeQueryValue(id);
}

// ---------------------------------------------------------------- main menu

void MainMenu::onEnable() {
  // The value 3 is a one-time request to go straight to level selection. It is reset to 0 first,
  // so the next time the menu is shown it stays on screen. The rest of the method still runs after
  // the switch.
  if (PrefsManager::GetNext() == 3) {
    PrefsManager::SetNext(0);
    if (mainMenuScreen) mainMenuScreen->setActive(false);
    if (levelSelection) levelSelection->setActive(true);
  }
  if (topBar) topBar->Initialization();
  if (exitButton) exitButton->setActive(true);
  if (settings) settings->Initialization();
}

// Replaces whatever object the scene set for mainMenuScreen with the one this component sits on.
void MainMenu::onStart() { mainMenuScreen = gameObject(); }

void MainMenu::onUpdate() {
  if (input().keyDown("escape")) Exit();
  AdsManager* ads = AdsManager::instance.get();
  // Clearing the flag before paying keeps one video from being rewarded again on each following
  // frame.
  if (ads && ads->mainMenuReward) {
    ads->mainMenuReward = false;
    RewardPlayer();
  }
}

// If no video could be started, the same handler that RewardScreens holds for a failure shows the
// message at once.
void MainMenu::GetFreeCoins() {
  playClick(buttonAudioSource);
  if (!ShowRewardedVideo(RewardPurpose::mainMenuReward)) NoMainMenuReward();
}

void MainMenu::RewardPlayer() {
  PrefsManager::SetCash(100);
  if (infoDialoge) infoDialoge->ShowInformation(kReceived);
  if (topBar) topBar->Initialization();
}

void MainMenu::NoMainMenuReward() {
  if (infoDialoge) infoDialoge->ShowInformation(kNoVideo);
}

void MainMenu::CharacterSelection() {
  if (mainMenuScreen) mainMenuScreen->setActive(false);
}

void MainMenu::Exit() {
  playClick(buttonAudioSource);
  app().quit();
}

// Shared end of the store, social and plain address buttons: the click is played first, then the
// address is handed on unchanged.
void MainMenu::open(const std::string& address) {
  playClick(buttonAudioSource);
  app().openUrl(address);
}

void MainMenu::RateUs() { open(storePageUrl(storeScheme, storeHost, kStoreDetailsPath, app().identifier)); }

void MainMenu::Promotion(const std::string& applicationIdentifier) {
  open(storePageUrl(storeScheme, storeHost, kStoreDetailsPath, applicationIdentifier));
}

// The developer page takes its name in the same id key as the application page, so a name with
// spaces is escaped on the way: "My Games" is sent as My%20Games.
void MainMenu::MoreGames() { open(storePageUrl(storeScheme, storeHost, kStoreDeveloperPath, developerName)); }

void MainMenu::OpenSocialPage() { open(socialPage); }

void MainMenu::OpenURL(const std::string& address) { open(address); }

void MainMenu::ToggleObject(eng::GameObject* target) {
  playClick(buttonAudioSource);
  // Flips the target's own active flag, so two presses restore the first state.
  if (target) target->setActive(!target->activeSelf());
}

// ---------------------------------------------------------------- name entry

void NameManager::Initialization() {
  // The panel asks only while the profile holds no name of the player's own.
  if (PrefsManager::GetIsPlayerNameSet() == 3) {
    if (namePanel) namePanel->setActive(false);
    return;
  }
  // The old text is emptied here so that nothing stands in the label before EnterNameMethod starts
  // typing the prompt.
  if (nameText) {
    nameText->gameObject()->setActive(true);
    if (auto* t = nameText->getComponent<eng::Text>()) t->text.clear();
  }
  if (placeholderText)
    if (auto* t = placeholderText->getComponent<eng::Text>()) t->text = PrefsManager::GetPlayerName();
  // The input and the OK button stay hidden until ActiveButtons shows them, so the prompt begins
  // first. The required notice stays hidden until SetName meets an empty input.
  for (auto* o : {&nameInput, &okButton, &required})
    if (*o) (*o)->setActive(false);
  // Both strings must match the method names registered at the end of this file. The delays keep
  // the order: the prompt begins at 0.1 and the controls follow at 2.
  invoke("EnterNameMethod", 0.1f);
  invoke("ActiveButtons", 2);
}

void NameManager::EnterNameMethod() {
  if (nameText) nameText->Begin(kPrompt, 0);
}

void NameManager::ActiveButtons() {
  if (nameInput) nameInput->setActive(true);
  if (okButton) okButton->setActive(true);
}

void NameManager::SetName() {
  playClick(buttonAudioSource);
  auto* input = nameInput ? nameInput->getComponent<eng::InputField>() : nullptr;
  // A missing input object, a missing InputField and an empty text all end here, with nothing
  // stored and the panel still open. Only a zero-length text is refused; a single space passes.
  if (!input || input->text.empty()) {
    app().vibrate();
    if (required) required->setActive(true);
    return;
  }
  name = input->text;
  PrefsManager::SetPlayerName(name);
  // The mark 3 is what Initialization tests to keep the panel closed. It is written after the
  // name, so the profile is not marked before it holds one.
  PrefsManager::SetIsPlayerNameSet(3);
  if (namePanel) namePanel->setActive(false);
  if (required) required->setActive(false);
  // Comes after the name is stored, so the top bars are refreshed with the new value already in
  // the profile.
  TopBarScript::RefreshAll(engine());
}

// ---------------------------------------------------------------- rate dialog and privacy

void RateUs::onEnable() {
  // Both panels are set on every show, so the dialog starts from the like question even if it was
  // last left on the rate panel.
  if (likeScreen) likeScreen->setActive(true);
  if (rateScreen) rateScreen->setActive(false);
}

void RateUs::RateUsButton() {
  // Pressing the button is enough to set the mark, whatever the player then does in the store. It
  // is written before the page opens, since the player may not come back to the game.
  PrefsManager::SetRateGame(3);
  app().openUrl(storePageUrl(storeScheme, storeHost, kStoreDetailsPath, app().identifier));
  gameObject()->setActive(false);
}

// Sets the same mark as RateUsButton without opening the store or closing the dialog.
void RateUs::SetRatePref() { PrefsManager::SetRateGame(3); }

void PrivacyPolicy::onEnable() {
  // The label is overwritten on each show, so the wording belongs in AgrementText and not in the
  // label.
  if (m_Text_privacyPolicy) m_Text_privacyPolicy->text = AgrementText;
}

// ---------------------------------------------------------------- registration

void registerMainMenuTypes(eng::TypeRegistry& reg) {
  using M = MainMenu;
  reg.add<M>("MainMenu")
      .field("buttonAudioSource", &M::buttonAudioSource)
      .field("mainMenuScreen", &M::mainMenuScreen)
      .field("levelSelection", &M::levelSelection)
      .field("topBar", &M::topBar)
      .field("settings", &M::settings)
      .field("exitButton", &M::exitButton)
      .field("infoDialoge", &M::infoDialoge)
      .field("storeScheme", &M::storeScheme)
      .field("storeHost", &M::storeHost)
      .field("developerName", &M::developerName)
      .field("socialPage", &M::socialPage)
      .method("GetFreeCoins", &M::GetFreeCoins)
      .method("YesMainMenuReward", &M::YesMainMenuReward)
      .method("NoMainMenuReward", &M::NoMainMenuReward)
      .method("CharacterSelection", &M::CharacterSelection)
      .method("Exit", &M::Exit)
      .method("RateUs", &M::RateUs)
      .method("Promotion", &M::Promotion)
      .method("MoreGames", &M::MoreGames)
      .method("OpenSocialPage", &M::OpenSocialPage)
      .method("ToggleObject", &M::ToggleObject)
      .method("OpenURL", &M::OpenURL)
      .method("ShowAchievements", &M::ShowAchievements)
      .method("ShowLeaderboard", &M::ShowLeaderboard)
      .method("InitializeName", &M::InitializeName);
  // Ties this purpose to the pair of handlers for a reward and for no video. GetFreeCoins asks for
  // a video with the same purpose, so the two must agree.
  RewardScreens::add<M>(RewardPurpose::mainMenuReward, &M::YesMainMenuReward, &M::NoMainMenuReward);
  using N = NameManager;
  reg.add<N>("NameManager")
      .field("namePanel", &N::namePanel)
      .field("nameText", &N::nameText)
      .field("nameInput", &N::nameInput)
      .field("okButton", &N::okButton)
      .field("placeholderText", &N::placeholderText)
      .field("required", &N::required)
      .field("name", &N::name)
      .field("buttonAudioSource", &N::buttonAudioSource)
      .method("SetName", &N::SetName)
      .method("EnterNameMethod", &N::EnterNameMethod)
      .method("ActiveButtons", &N::ActiveButtons);
  // This string is the type's registered name; the method of the same name on MainMenu is a
  // separate entry.
  reg.add<game::RateUs>("RateUs")
      .field("likeScreen", &game::RateUs::likeScreen)
      .field("rateScreen", &game::RateUs::rateScreen)
      .field("storeScheme", &game::RateUs::storeScheme)
      .field("storeHost", &game::RateUs::storeHost)
      .method("RateUsButton", &game::RateUs::RateUsButton)
      .method("SetRatePref", &game::RateUs::SetRatePref);
  reg.add<PrivacyPolicy>("PrivacyPolicy")
      .field("m_Text_privacyPolicy", &PrivacyPolicy::m_Text_privacyPolicy)
      .field("AgrementText", &PrivacyPolicy::AgrementText);
}

}  // namespace game
