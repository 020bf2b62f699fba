// The main menu panel, the player-name panel, the rate dialog and the privacy panel.
#pragma once
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace kits { class TypeText; }

namespace game {

class TopBarScript;
class Settings;
class InfoDialoge;

// An app-store page for `id` (an application identifier or a developer name), the value escaped.
std::string storePageUrl(const std::string& scheme, const std::string& host, const std::string& path,
                         const std::string& id);
// On the details page the id is an application identifier; on the developer page below it is the
// developer name.
inline constexpr const char* kStoreDetailsPath = "/store/apps/details";
inline constexpr const char* kStoreDeveloperPath = "/store/apps/developer";

// The menu's buttons call its public methods by their registered names, and the reward can reach
// RewardPlayer by two ways: the flag polled in onUpdate or YesMainMenuReward.
class MainMenu : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> buttonAudioSource;
  // Overwritten with the component's own object in onStart.
  eng::Ref<eng::GameObject> mainMenuScreen;
  eng::Ref<eng::GameObject> levelSelection;
  eng::Ref<TopBarScript> topBar;
  eng::Ref<Settings> settings;
  eng::Ref<eng::GameObject> exitButton;
  eng::Ref<InfoDialoge> infoDialoge;
  // Where the store and social pages live: configuration set in the scene.
  std::string storeScheme = "https";
  // Unlike storeScheme this has no default here, so the scene has to supply it before a store page
  // can be built.
  std::string storeHost;
  std::string developerName;
  std::string socialPage;

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;

  void GetFreeCoins();
  void YesMainMenuReward() { RewardPlayer(); }
  void NoMainMenuReward();
  void CharacterSelection();
  void Exit();
  void RateUs();
  void Promotion(const std::string& applicationIdentifier);
  void MoreGames();
  void OpenSocialPage();
  void ToggleObject(eng::GameObject* target);
  void OpenURL(const std::string& address);
  void ShowAchievements() {}
  void ShowLeaderboard() {}
  void InitializeName() {}

 private:
  void RewardPlayer();
  void open(const std::string& address);
};

// Asks for the player's name until one is stored. Each time it is shown it runs Initialization,
// which either closes the panel or schedules the prompt and then the controls; SetName ends the
// exchange.
class NameManager : public eng::Behaviour {
 public:
  static constexpr const char* kPrompt = "Enter your name......!";

  eng::Ref<eng::GameObject> namePanel;
  // Its object is expected to carry an eng::Text as well, which is cleared before typing.
  eng::Ref<kits::TypeText> nameText;
  eng::Ref<eng::GameObject> nameInput;
  eng::Ref<eng::GameObject> okButton;
  // Shows the name the profile currently holds while the player has not chosen one.
  eng::Ref<eng::GameObject> placeholderText;
  // Notice shown when SetName finds no text; hidden again once a name is accepted.
  eng::Ref<eng::GameObject> required;
  std::string name;
  eng::Ref<eng::AudioSource> buttonAudioSource;

  void onEnable() override { Initialization(); }
  void Initialization();
  void EnterNameMethod();
  void ActiveButtons();
  void SetName();
};

// Two panels in one dialog, with its own store settings separate from those of MainMenu.
class RateUs : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> likeScreen;
  eng::Ref<eng::GameObject> rateScreen;
  std::string storeScheme = "https";
  std::string storeHost;

  void onEnable() override;
  void RateUsButton();
  void SetRatePref();
};

class PrivacyPolicy : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> m_Text_privacyPolicy;
  std::string AgrementText;

  void onEnable() override;
};

void registerMainMenuTypes(eng::TypeRegistry& reg);

}  // namespace game
