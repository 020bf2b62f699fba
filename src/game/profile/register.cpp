// GameData's fields in declared order, read by the engine's field codecs, then checked whole.
#include "game/profile/register.h"

#include "engine/fields.h"
#include "game/profile/game_data.h"

namespace game {

// Binds GameData's members to text names in the type registry and hands over checkGameData as the
// check on the whole object. The names are plain strings, not derived from the members, so
// renaming or adding a member means editing its line here by hand.
void registerProfileTypes(eng::TypeRegistry& reg) {
  reg.add<GameData>("GameData")
      .field("levelObjectives", &GameData::levelObjectives)
      .field("levelHints", &GameData::levelHints)
      .field("levelName", &GameData::levelName)
      .field("levelCash", &GameData::levelCash)
      .field("levelExperience", &GameData::levelExperience)
      .field("warriorWithHorse", &GameData::warriorWithHorse)
      .field("warriorWithoutHorse", &GameData::warriorWithoutHorse)
      .field("cameraWarriorWithHorse", &GameData::cameraWarriorWithHorse)
      .field("cameraWarriorWithoutHorse", &GameData::cameraWarriorWithoutHorse)
      .field("horseTemplates", &GameData::horseTemplates)
      .validate(checkGameData);
}

}  // namespace game
