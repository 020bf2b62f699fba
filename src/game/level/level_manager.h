// A level's definition: clock, cut scene, minimap, player type and spawn points. It hands itself to
// the level controller once the loader has shown its level object.
#pragma once
#include <vector>

#include "engine/object.h"
#include "game/profile/level_type.h"

namespace game {

class LevelTask;

class LevelManager : public eng::Behaviour {
 public:
  bool useTime = true;
  float seconds = 59;
  float minutes = 0;
  bool haveCutScene = false;
  bool mustWatchCutScene = false;
  std::vector<eng::Ref<eng::GameObject>> cutSceneObjects;
  int skipTime = 4;
  bool useMinimap = false;
  LevelType levelType = LevelType::WarriorWithoutHorse;
  eng::Ref<eng::GameObject> playerInsPosition;
  eng::Ref<eng::GameObject> companionInsPosition;
  std::vector<eng::Ref<eng::GameObject>> horseInsPositions;
  // This level's final task, handed to the roster when the level starts: one scene carries every
  // level, and each gated or task level has its own task object.
  eng::Ref<LevelTask> lastTask;

  void onStart() override;
  void CutSceneCompleted();
};

}  // namespace game
