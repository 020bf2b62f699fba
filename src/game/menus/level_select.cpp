// Level selection: every story-one level is open; the chosen one is stored and its scene loaded.
#include "game/menus/level_select.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/world.h"
#include "game/level/level_objective.h"
#include "game/level/load_the_level.h"
#include "game/menus/character_selection.h"
#include "game/menus/click.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/top_bar.h"
#include "game/profile/prefs_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/rewarded_video.h"

namespace game {

// Keeps the level buttons, the shown page and the stored profile in step. LoadLevel highlights a
// button and, while story one is selected, puts its zero-based index in levelCounter; PlayLevel
// later stores that counter and starts the scene load. Paging changes levelPageCounter and ends in
// showPage. A video reward arrives as a flag that onUpdate polls, or through the handlers given to
// RewardScreens. LevelReseter compares the stored story with this static, which its instances
// share and which starts at 0, outside the story range 1 to 3.
int LevelReseter::mapCheckerStatic = 0;

namespace {
constexpr int kStories = 3;  // the story switch's buttons
}

void LevelSelect::onEnable() {
  if (topBar) topBar->Initialization();
  UnLockAllLevels();
  // A profile that lost its story (recovered from a damaged store, or never given the first-run
  // values) would leave every level button a highlight that previews and plays nothing: it gets
  // story one, as a first run writes it.
  if (int story = PrefsManager::GetMap(); story < 1 || story > kStories) {
    log().warning("LevelSelect: the profile holds no story (\"Map\" = " + std::to_string(story) + "); story 1 is selected");
    SetMap(1);
  }
}

// The flag is cleared before RewardPlayer runs, so one raised flag pays once and not again on the
// next frame. The manager may be absent, in which case there is nothing to poll.
void LevelSelect::onUpdate() {
  AdsManager* ads = AdsManager::instance.get();
  if (ads && ads->levelSelectionReward) {
    ads->levelSelectionReward = false;
    RewardPlayer();
  }
}

// Stores the number of buttons as the number of open levels, so the count follows the scene's
// list. CheckLocks reads that value back, so the store has to come first.
void LevelSelect::UnLockAllLevels() {
  PrefsManager::SetLevelsOfStory_One(static_cast<int>(levelsOfStoryOne.size()));
  CheckLocks();
}

void LevelSelect::CheckLocks() {
  const int n = static_cast<int>(levelsOfStoryOne.size());
  // The stored count may exceed the buttons this scene has. With 30 stored and 20 buttons, open is
  // 20 and every button is unlocked.
  const int open = std::min(PrefsManager::GetLevelsOfStory_One(), n);
  for (int i = 0; i < n; ++i) {
    eng::GameObject* b = levelsOfStoryOne[i].get();
    if (!b) continue;
    // The order of a button's children matters: the first carries the number label, counted from
    // 1, and the second is shown only while the level is locked.
    const auto& kids = b->children();
    if (!kids.empty())
      if (auto* label = kids[0]->getComponent<eng::Text>()) label->text = std::to_string(i + 1);
    if (kids.size() > 1) kids[1]->setActive(i >= open);
    if (auto* button = b->getComponent<eng::Button>()) button->interactable = i < open;
  }
}

void LevelSelect::LoadLevel(int id) {
  playClick(buttonAudioSource);
  const int n = static_cast<int>(levelsOfStoryOne.size());
  if (selectButton) selectButton->setActive(levelCounter <= n);
  // An id outside the list matches no button, so every image falls back to defaultImg.
  for (int i = 0; i < n; ++i)
    if (levelsOfStoryOne[i])
      if (auto* img = levelsOfStoryOne[i]->getComponent<eng::Image>()) img->sprite = i == id ? selectedImg : defaultImg;
  // For the other stories only the highlight changes; levelCounter and the objective keep their
  // earlier values.
  if (PrefsManager::GetMap() == 1) {
    levelCounter = id;
    if (lvlObjective) lvlObjective->SetObjectiveIndex(id);
  }
}

// Stores levelCounter as LoadLevel left it, a zero-based index, before the load starts, so the
// choice is already in the profile when the scene opens. The objective's text is stopped first.
void LevelSelect::PlayLevel() {
  if (lvlObjective) lvlObjective->StopTexting();
  PrefsManager::SetCurrentLevelOfStoryOne(levelCounter);
  // The story-one scene is loaded whatever story is selected.
  startRoutine(LoadTheLevel(*this, ao, storySceneName_One, LoadingScreen{Loading, loadingRadial, loadingText, "%", true}));
}

void LevelSelect::showPage() {
  for (auto& page : levelsPage)
    if (page) page->setActive(false);
  // This return also protects the clamp below: with no pages its upper bound would be -1, under
  // the lower bound 0, which std::clamp does not allow.
  if (levelsPage.empty()) return;
  // A counter past the pages the scene has (the bounds of InitializeLevels reach page 5) shows
  // the last one, so that one page is always shown.
  int shown = std::clamp(levelPageCounter, 0, static_cast<int>(levelsPage.size()) - 1);
  if (levelsPage[shown]) levelsPage[shown]->setActive(true);
}

void LevelSelect::NextButton() {
  playClick(buttonAudioSource);
  levelPageCounter += 1;
  // Stops at the last page instead of wrapping round: with 6 pages, a press on page 5 makes the
  // counter 6 and this line puts it back to 5.
  if (levelPageCounter >= static_cast<int>(levelsPage.size())) levelPageCounter = static_cast<int>(levelsPage.size()) - 1;
  showPage();
}

void LevelSelect::PreviousButton() {
  playClick(buttonAudioSource);
  levelPageCounter = std::max(levelPageCounter - 1, 0);
  showPage();
}

void LevelSelect::InitializeLevelsPage() { showPage(); }

// Selects the last open level and shows its page, five levels to a page. In story one LoadLevel
// lowers levelCounter to the index before the division: with 10 open levels it becomes 9, and 9 /
// 5 gives page 1, which covers indexes 5 to 9. From 30 upwards the page counter is left as it was.
void LevelSelect::InitializeLevels() {
  levelCounter = PrefsManager::GetLevelsOfStory_One();
  LoadLevel(levelCounter - 1);
  if (levelCounter < 30) levelPageCounter = std::max(levelCounter, 0) / 5;
  InitializeLevelsPage();
}

// The label is built from the value read back from the profile, so it shows what was really
// stored. The story is taken as given; the range check is in onEnable.
void LevelSelect::SetMap(int story) {
  PrefsManager::SetSMap(story);
  if (mapText) mapText->text = "Story " + std::to_string(PrefsManager::GetMap());
}

// A false result means no video was started, and the player is told at once. Otherwise the reward
// comes later, through onUpdate or the registered handler.
void LevelSelect::GetFreeCoins() {
  playClick(buttonAudioSource);
  if (!ShowRewardedVideo(RewardPurpose::levelSelectionReward)) NoLevelSelectReward();
}

void LevelSelect::RewardPlayer() {
  PrefsManager::SetCash(100);
  if (infoDialoge) infoDialoge->ShowInformation("You received 100 coins");
  if (topBar) topBar->Initialization();
}

void LevelSelect::NoLevelSelectReward() {
  if (infoDialoge) infoDialoge->ShowInformation("No video found! Try again later.");
}

void LevelSelect::CharacterSelection() {
  if (!gearSelection) return;
  // The way back is set before the sniper screen is activated, so that it is already known when
  // that screen's own hooks run. Without a sniper screen the method has returned above and this
  // panel stays visible.
  gearSelection->previousScreen = levelSelectionScreen;
  if (levelSelectionScreen) levelSelectionScreen->setActive(false);
  gearSelection->gameObject()->setActive(true);
}

// Acts only if the story differs from the one noted at the last disable. It shows the page
// levelPageCounter already names and does not change the counter.
void LevelReseter::onEnable() {
  if (PrefsManager::GetMap() != mapCheckerStatic && levelSel) levelSel->InitializeLevelsPage();
}

void LevelReseter::onDisable() { mapCheckerStatic = PrefsManager::GetMap(); }

void registerLevelSelectTypes(eng::TypeRegistry& reg) {
  using L = LevelSelect;
  // The strings are the names by which fields and methods are looked up, so renaming a C++ member
  // must leave its string alone.
  reg.add<L>("LevelSelect")
      .field("levelSelectionScreen", &L::levelSelectionScreen)
      .field("selectButton", &L::selectButton)
      .field("gearSelection", &L::gearSelection)
      .field("lvlObjective", &L::lvlObjective)
      .field("levelsPage", &L::levelsPage)
      .field("levelsOfStoryOne", &L::levelsOfStoryOne)
      .field("levelPageCounter", &L::levelPageCounter)
      .field("levelCounter", &L::levelCounter)
      .field("selectedImg", &L::selectedImg)
      .field("defaultImg", &L::defaultImg)
      .field("mapText", &L::mapText)
      .field("topBar", &L::topBar)
      .field("buttonAudioSource", &L::buttonAudioSource)
      .field("storySceneName_One", &L::storySceneName_One)
      .field("storySceneName_Two", &L::storySceneName_Two)
      .field("storySceneName_Three", &L::storySceneName_Three)
      .field("Loading", &L::Loading)
      .field("loadingRadial", &L::loadingRadial)
      .field("loadingText", &L::loadingText)
      .field("infoDialoge", &L::infoDialoge)
      .method("LoadLevel", &L::LoadLevel)
      .method("PlayLevel", &L::PlayLevel)
      .method("NextButton", &L::NextButton)
      .method("PreviousButton", &L::PreviousButton)
      .method("SetMap", &L::SetMap)
      .method("GetFreeCoins", &L::GetFreeCoins)
      .method("CharacterSelection", &L::CharacterSelection)
      .method("CheckLocks", &L::CheckLocks)
      .method("UnLockAllLevels", &L::UnLockAllLevels)
      .method("InitializeLevelsPage", &L::InitializeLevelsPage)
      .method("InitializeLevels", &L::InitializeLevels)
      .method("YesLevelSelectReward", &L::YesLevelSelectReward)
      .method("NoLevelSelectReward", &L::NoLevelSelectReward);
  RewardScreens::add<L>(RewardPurpose::levelSelectionReward, &L::YesLevelSelectReward, &L::NoLevelSelectReward);
  reg.add<LevelReseter>("LevelReseter").field("levelSel", &LevelReseter::levelSel);
}

}  // namespace game
