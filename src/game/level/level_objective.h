// The mission preview of the level screen: label, objective typed out, experience and reward.
#pragma once
#include "engine/assets.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "game/profile/game_data.h"

namespace kits { class TypeText; }

namespace game {

class LevelObjective : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> missionCounterText;
  eng::Ref<kits::TypeText> objectiveText;
  eng::Ref<eng::Text> expText;
  eng::Ref<eng::Text> levelCashText;
  eng::DataRef<GameData> gameData;
  int counter = 0;

  void SetObjectiveIndex(int index);
  void StopTexting();
};

}  // namespace game
