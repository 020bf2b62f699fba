// The menu screens' top bar (cash and name), timed tutorial pages, the loading screens' tips and
// the show/hide button target.
#pragma once
#include <vector>

#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

class TopBarScript : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Text> cashText;

  void onEnable() override { Initialization(); }
  // Shows what the profile holds now; the screens call it whenever cash or name change.
  void Initialization();
  // Every active top bar in the loaded scenes, after a new name.
  static void RefreshAll(eng::World world);
};

enum class WhichTutorial { MainMenu = 0, WeaponSelection = 1, LevelSelection = 2, GamePlay = 3 };

class Tutorial : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> tutorials;
  float waitForNextTut = 2;
  WhichTutorial type = WhichTutorial::MainMenu;

  void onEnable() override;
  void ShowTutorial(int index);
  eng::Routine StartTutorial();
};

// A loading screen's line: the next of its tips each time it shows, so that loads in a row teach
// different things; a single blank when it has none.
class Tips : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> text;
  std::vector<std::string> tips;
  // Tips shown so far in this run, by every loading screen: the scenes' tips go on where the last
  // loading screen left off.
  static inline unsigned shown = 0;

  void onEnable() override { ShowTip(); }
  void ShowTip();
};

class OnOffManager : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> buttonAudioSource;

  void SetFasle(eng::GameObject* g);
  void SetActive(eng::GameObject* g);
};

void registerTopBarTypes(eng::TypeRegistry& reg);

}  // namespace game
