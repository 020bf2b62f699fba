// The sniper screen: browse the snipers with their stats and preview camera, choose a skin, select,
// earn coins by video. Each sniper model switches its own skin variants.
#pragma once
#include <vector>

#include "engine/assets.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace game {

class TopBarScript;
class InfoDialoge;

// The skin variants of one sniper model; exactly one is shown.
class GunSkins : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> guns;

  void onEnable() override { ActiveGun(0); }
  void ActiveGun(int index);

 private:
  void HideAll();
};

class CharacterSelection : public eng::Behaviour {
 public:
  eng::TemplateRef gunCamera;
  eng::Ref<eng::GameObject> gunCameraIns;
  eng::Ref<eng::GameObject> cam;
  std::vector<eng::Ref<GunSkins>> guns;
  std::vector<eng::Ref<eng::GameObject>> gunSkinsButtons;
  eng::Ref<eng::GameObject> gesture;
  eng::Ref<eng::GameObject> selectCharacterButton;
  eng::Ref<eng::Text> damageImg, accuracyImg, rangeImg, ammoImg;
  eng::Ref<TopBarScript> topBar;
  eng::Ref<eng::AudioSource> buttonAudioSource;
  eng::Ref<eng::GameObject> previousScreen;
  eng::Ref<eng::GameObject> characterSelectionScreen;
  eng::Ref<eng::GameObject> needCashDialoge;
  eng::Ref<InfoDialoge> infoDialoge;

  void onEnable() override;
  void onStart() override { characterSelectionScreen = gameObject(); }
  void onUpdate() override;

  void NextCharacter();
  void PreviousCharacter();
  void SelectCharacterByIndex(int i);
  void SelectSkin(int j);
  void SelectCharacter();
  void GetFreeCoins();
  void TakeMyReference(eng::GameObject* reference) { previousScreen = reference; }
  void GoToPreviousScreen();
  void YesCharacterSelectionReward() { RewardPlayer(); }
  void NoCharacterSelectionReward();
  void SetCharacterStats(int gunID);
  void UnLockAllCharacters();
  void CheckForLocks();
  void HideGesture();
  int current() const { return currentCharacterIndex; }

 private:
  void HideAllCharacters();
  void CharacterInitialization();
  void RewardPlayer();
  void showCharacter(bool on);
  void makePreviewCamera();
  // The steps every browse control shares; `change` moves the index.
  template <class F> void browse(F change);
  int currentCharacterIndex = 0;
};

void registerCharacterSelectionTypes(eng::TypeRegistry& reg);

}  // namespace game
