// The level-selection panel (pages of level buttons, story switch, preview, play behind a loading
// panel, free coins) and the reset of its page after a story change.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace game {

// Declares the level panel and the small component that shows its page again after a story change.
// The two counters in LevelSelect carry the state between calls: one picks the page, the other the
// level that PlayLevel stores. LevelReseter holds no page state of its own and calls back into the
// panel.
class CharacterSelection;
using SniperScreen = CharacterSelection;  // the class also has an operation of that name
class LevelObjective;
class TopBarScript;
class InfoDialoge;

class LevelSelect : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> levelSelectionScreen;
  eng::Ref<eng::GameObject> selectButton;
  eng::Ref<SniperScreen> gearSelection;
  eng::Ref<LevelObjective> lvlObjective;
  std::vector<eng::Ref<eng::GameObject>> levelsPage;
  std::vector<eng::Ref<eng::GameObject>> levelsOfStoryOne;
  // Zero-based page index; showPage clamps it for display without writing it back.
  int levelPageCounter = 0;
  // A zero-based level index once LoadLevel has run in story one; InitializeLevels briefly puts
  // the count of open levels here.
  int levelCounter = 0;
  std::string selectedImg;
  std::string defaultImg;
  eng::Ref<eng::Text> mapText;
  eng::Ref<TopBarScript> topBar;
  eng::Ref<eng::AudioSource> buttonAudioSource;
  std::string storySceneName_One = "StoryOne_Levels";
  std::string storySceneName_Two = "StoryTwo_Levels";
  std::string storySceneName_Three = "StoryThree_Levels";
  // Load handle passed to LoadTheLevel; it is not registered as a field.
  std::shared_ptr<eng::AsyncLoad> ao;
  eng::Ref<eng::GameObject> Loading;
  eng::Ref<eng::Image> loadingRadial;
  eng::Ref<eng::Text> loadingText;
  eng::Ref<InfoDialoge> infoDialoge;

  void onEnable() override;
  void onStart() override { levelSelectionScreen = gameObject(); }
  void onUpdate() override;

  void LoadLevel(int id);
  void PlayLevel();
  void NextButton();
  void PreviousButton();
  void SetMap(int story);
  void GetFreeCoins();
  void CharacterSelection();
  void CheckLocks();
  void UnLockAllLevels();
  void InitializeLevelsPage();
  void InitializeLevels();
  void YesLevelSelectReward() { RewardPlayer(); }
  void NoLevelSelectReward();

 private:
  void RewardPlayer();
  void showPage();
};

class LevelReseter : public eng::Behaviour {
 public:
  // Static, so the noted story outlives the component and its scene.
  static int mapCheckerStatic;
  eng::Ref<LevelSelect> levelSel;

  void onEnable() override;
  void onDisable() override;
};

void registerLevelSelectTypes(eng::TypeRegistry& reg);

}  // namespace game
