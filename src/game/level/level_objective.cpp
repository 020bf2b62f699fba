// The preview reads the same tables as the level controller, by story-one index.
#include "game/level/level_objective.h"

#include "game/level/tables.h"
#include "kits/typing/type_text.h"

namespace game {

void LevelObjective::SetObjectiveIndex(int index) {
  counter = index;
  if (!gameData) return;
  if (missionCounterText) missionCounterText->text = "Mission No. " + tableEntry(gameData->levelName, index);
  if (objectiveText) objectiveText->Begin(tableEntry(gameData->levelObjectives, index), 0.1f);
  if (expText) expText->text = "Exp +" + std::to_string(tableEntry(gameData->levelExperience, index));
  if (levelCashText) levelCashText->text = "Reward " + std::to_string(tableEntry(gameData->levelCash, index));
}

void LevelObjective::StopTexting() {
  if (objectiveText) objectiveText->Stop();
}

}  // namespace game
