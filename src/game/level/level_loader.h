// Shows the level object of the profile's current level and reports the level start.
#pragma once
#include <vector>

#include "engine/object.h"

namespace game {

class LevelLoader : public eng::Behaviour {
 public:
  int levelToLoad = 0;
  std::vector<eng::Ref<eng::GameObject>> levels;
  bool testingGame = false;
  int levelNumber = 1;  // 1-based, test mode only

  void onCreate() override;
  void onStart() override;
  void HideAllLevels();

 private:
  void ShowLevel(int index);
};

}  // namespace game
