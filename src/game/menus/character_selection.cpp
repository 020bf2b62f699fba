// Sniper screen and skins. Every sniper and skin is open; the choice reaches the game through the
// profile only.
#include "game/menus/character_selection.h"

#include "engine/fields.h"
#include "engine/world.h"
#include "game/menus/click.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/top_bar.h"
#include "game/profile/prefs_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/rewarded_video.h"
#include "kits/orbit/orbit_camera.h"

namespace game {

namespace {

// An index below zero or past the end gives null, just as an emptied reference does, so callers
// need a single test.
template <class T>
T* entry(const std::vector<eng::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// Ready-made display texts: nothing here computes with them.
struct Stats {
  const char *damage, *accuracy, *range, *ammo;
};
// The row is the sniper's index in guns. Index 2 shows damage 60 %, accuracy 65 %, range 70 % and
// ammo 55 %. A sixth sniper needs a sixth row, or its texts stay those of the one shown before.
constexpr Stats kStats[] = {{"50 %", "55 %", "60 %", "45 %"},
                            {"55 %", "60 %", "65 %", "50 %"},
                            {"60 %", "65 %", "70 %", "55 %"},
                            {"65 %", "75 %", "75 %", "65 %"},
                            {"70 %", "75 %", "80 %", "67 %"}};

}  // namespace

// ---------------------------------------------------------------- skins

void GunSkins::HideAll() {
  for (auto& g : guns)
    if (g) g->setActive(false);
}

// Hiding all first leaves at most one skin visible. The index is saved before it is checked, so
// one outside the list is stored while no skin is shown.
void GunSkins::ActiveGun(int index) {
  HideAll();
  PrefsManager::SetCurrentlySelectedSkinPref(index);
  if (auto* variant = entry(guns, index)) variant->setActive(true);
}

// ---------------------------------------------------------------- sniper screen

void CharacterSelection::onEnable() {
  // Everything is hidden first because CharacterInitialization() shows only the saved sniper and
  // hides no other.
  HideAllCharacters();
  CharacterInitialization();
  if (topBar) topBar->Initialization();
  UnLockAllCharacters();
  if (gesture) {
    gesture->setActive(true);
    // The method is named by a string, so renaming it means changing this call and the
    // registration below.
    invoke("HideGesture", 3);
  }
}

void CharacterSelection::HideAllCharacters() {
  for (auto& g : guns)
    if (g) g->gameObject()->setActive(false);
  for (auto& b : gunSkinsButtons)
    if (b) b->setActive(false);
}

// The model and its skin buttons share one index, so the two lists must be kept in the same order.
void CharacterSelection::showCharacter(bool on) {
  if (GunSkins* model = entry(guns, currentCharacterIndex)) model->gameObject()->setActive(on);
  if (eng::GameObject* group = entry(gunSkinsButtons, currentCharacterIndex)) group->setActive(on);
}

// The old camera is destroyed before a new one is made, so browsing does not pile them up. Without
// a camera to copy, the screen is left with none.
void CharacterSelection::makePreviewCamera() {
  if (cam) world().destroy(cam.get());
  cam.reset();
  if (!gunCamera) return;
  eng::Vec3 pos, rot;
  if (gunCameraIns) {
    pos = gunCameraIns->worldPosition();
    rot = gunCameraIns->worldRotation();
  }
  cam = world().instantiate(gunCamera, pos, rot);
  if (!cam) return;
  if (auto* orbit = cam->getComponent<kits::OrbitCamera>()) {
    GunSkins* model = entry(guns, currentCharacterIndex);
    // An index with no sniper behind it clears the look target.
    orbit->SetLookTarget(model ? model->gameObject() : nullptr);
  }
}

void CharacterSelection::CharacterInitialization() {
  currentCharacterIndex = PrefsManager::GetCurrentlySelectedPlayer();
  SetCharacterStats(currentCharacterIndex);
  showCharacter(true);
  makePreviewCamera();
}

// The value 3 written here is the one CheckForLocks() compares with, so the two must change
// together.
void CharacterSelection::UnLockAllCharacters() {
  for (int i = 0; i < static_cast<int>(guns.size()); ++i) PrefsManager::SetUnlockPlayer(i, 3);
  CheckForLocks();
}

void CharacterSelection::CheckForLocks() {
  if (selectCharacterButton) selectCharacterButton->setActive(PrefsManager::GetUnlockPlayer(currentCharacterIndex) == 3);
}

void CharacterSelection::HideGesture() {
  if (gesture) gesture->setActive(false);
}

// The order matters: showCharacter(false) must still see the old index and showCharacter(true) the
// new one, or the previous sniper would stay visible. Camera, texts and select button then follow
// the new index.
template <class F>
void CharacterSelection::browse(F change) {
  playClick(buttonAudioSource);
  showCharacter(false);
  change();
  showCharacter(true);
  makePreviewCamera();
  SetCharacterStats(currentCharacterIndex);
  CheckForLocks();
}

void CharacterSelection::NextCharacter() {
  browse([this] {
    // The list does not wrap: with five snipers, index 4 stays 4. The cast keeps an empty list
    // right, as its size minus one is then -1 instead of a huge unsigned number.
    if (currentCharacterIndex < static_cast<int>(guns.size()) - 1) ++currentCharacterIndex;
  });
}

void CharacterSelection::PreviousCharacter() {
  browse([this] {
    if (currentCharacterIndex > 0) --currentCharacterIndex;
  });
}

void CharacterSelection::SelectCharacterByIndex(int i) {
  // The index is taken as given. One outside the list shows no model, and the lookups by entry()
  // simply find nothing.
  browse([this, i] { currentCharacterIndex = i; });
}

// A skin is saved as soon as it is picked, whereas the sniper itself is saved only by
// SelectCharacter().
void CharacterSelection::SelectSkin(int j) {
  if (GunSkins* model = entry(guns, currentCharacterIndex)) model->ActiveGun(j);
}

void CharacterSelection::SelectCharacter() {
  playClick(buttonAudioSource);
  PrefsManager::SetCurrentlySelectedPlayer(currentCharacterIndex);
}

void CharacterSelection::SetCharacterStats(int gunID) {
  if (gunID < 0 || gunID >= static_cast<int>(std::size(kStats))) return;
  const Stats& s = kStats[gunID];
  if (damageImg) damageImg->text = s.damage;
  if (accuracyImg) accuracyImg->text = s.accuracy;
  if (rangeImg) rangeImg->text = s.range;
  if (ammoImg) ammoImg->text = s.ammo;
}

// The reward arrives as a flag on the ads manager, polled each update. It is lowered before the
// payout so that one raised flag pays once.
void CharacterSelection::onUpdate() {
  AdsManager* ads = AdsManager::instance.get();
  if (ads && ads->characterSelectionReward) {
    ads->characterSelectionReward = false;
    RewardPlayer();
  }
}

void CharacterSelection::GetFreeCoins() {
  playClick(buttonAudioSource);
  // A false result means no video was started, so the player is told at once.
  if (!ShowRewardedVideo(RewardPurpose::characterSelectionReward)) NoCharacterSelectionReward();
}

void CharacterSelection::RewardPlayer() {
  PrefsManager::SetCash(100);
  if (needCashDialoge) needCashDialoge->setActive(false);
  if (infoDialoge) infoDialoge->ShowInformation("You received 100 coins");
  // The top bar is set up again after the cash has been written, not before.
  if (topBar) topBar->Initialization();
}

void CharacterSelection::NoCharacterSelectionReward() {
  if (needCashDialoge) needCashDialoge->setActive(false);
  if (infoDialoge) infoDialoge->ShowInformation("No video found! Try again later.");
}

void CharacterSelection::GoToPreviousScreen() {
  if (characterSelectionScreen) characterSelectionScreen->setActive(false);
  if (previousScreen) previousScreen->setActive(true);
}

// ---------------------------------------------------------------- registration

void registerCharacterSelectionTypes(eng::TypeRegistry& reg) {
  // HideAll is not registered, since ActiveGun calls it itself.
  reg.add<GunSkins>("GunSkins").field("guns", &GunSkins::guns).method("ActiveGun", &GunSkins::ActiveGun);
  using C = CharacterSelection;
  reg.add<C>("CharacterSelection")
      .field("gunCamera", &C::gunCamera)
      .field("gunCameraIns", &C::gunCameraIns)
      .field("guns", &C::guns)
      .field("gunSkinsButtons", &C::gunSkinsButtons)
      .field("gesture", &C::gesture)
      .field("selectCharacterButton", &C::selectCharacterButton)
      .field("damageImg", &C::damageImg)
      .field("accuracyImg", &C::accuracyImg)
      .field("rangeImg", &C::rangeImg)
      .field("ammoImg", &C::ammoImg)
      .field("topBar", &C::topBar)
      .field("buttonAudioSource", &C::buttonAudioSource)
      .field("previousScreen", &C::previousScreen)
      .field("characterSelectionScreen", &C::characterSelectionScreen)
      .field("needCashDialoge", &C::needCashDialoge)
      .field("infoDialoge", &C::infoDialoge)
      .method("NextCharacter", &C::NextCharacter)
      .method("PreviousCharacter", &C::PreviousCharacter)
      .method("SelectCharacterByIndex", &C::SelectCharacterByIndex)
      .method("SelectSkin", &C::SelectSkin)
      .method("SelectCharacter", &C::SelectCharacter)
      .method("GetFreeCoins", &C::GetFreeCoins)
      .method("TakeMyReference", &C::TakeMyReference)
      .method("GoToPreviousScreen", &C::GoToPreviousScreen)
      .method("YesCharacterSelectionReward", &C::YesCharacterSelectionReward)
      .method("NoCharacterSelectionReward", &C::NoCharacterSelectionReward)
      .method("SetCharacterStats", &C::SetCharacterStats)
      .method("UnLockAllCharacters", &C::UnLockAllCharacters)
      .method("CheckForLocks", &C::CheckForLocks)
      .method("HideGesture", &C::HideGesture);
  // Ties both outcomes to the same purpose that GetFreeCoins() asks for. If one side changes its
  // purpose, the other has to follow.
  RewardScreens::add<C>(RewardPurpose::characterSelectionReward, &C::YesCharacterSelectionReward,
                        &C::NoCharacterSelectionReward);
}

}  // namespace game
